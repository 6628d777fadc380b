// The tournament brain's answer time: from a TURN line to its answer, in the process, on a
// half-full 20 x 20 board. Each iteration times one TURN alone (the move is taken back
// afterwards, untimed) and the median of all of them is reported as median_us.
#include "bench/positions.h"
#include "pbrain/protocol.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string cell_text(int x, int y) {
    return std::to_string(x) + "," + std::to_string(y);
}

// The answer the last command wrote, alone.
std::string last_answer(std::ostringstream& out) {
    std::string text = out.str();
    out.str("");
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

void BM_TurnToAnswer(benchmark::State& state) {
    const auto strength =
        state.range(0) == 0 ? pbrain::Strength::strong : pbrain::Strength::average;
    pbrain::Protocol protocol(strength);
    std::ostringstream out;
    protocol.handle_line("START 20", out);

    // The benchmarks' half-full position (200 stones), the game's "O" as the brain's own.
    const Tirrel position = filled_board_20x20(200);
    protocol.handle_line("BOARD", out);
    for (int x = 0; x < 20; ++x)
        for (int y = 0; y < 20; ++y)
            if (const int32_t mark = position.BOARD[x][y]; mark != 0)
                protocol.handle_line(cell_text(x, y) + "," + (mark == 2 ? "1" : "2"), out);
    out.str("");
    protocol.handle_line("DONE", out);
    protocol.handle_line("TAKEBACK " + last_answer(out), out);

    // The opponent plays the first free cell from the centre on.
    std::string turn;
    for (int cell = 210; turn.empty(); ++cell)
        if (position.BOARD[cell % 20][cell / 20] == 0)
            turn = "TURN " + cell_text(cell % 20, cell / 20);
    const std::string opponent_takeback = "TAKEBACK " + turn.substr(5);
    out.str("");

    std::vector<double> seconds;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        protocol.handle_line(turn, out);
        const auto end = std::chrono::steady_clock::now();
        const double elapsed = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(elapsed);
        seconds.push_back(elapsed);
        protocol.handle_line("TAKEBACK " + last_answer(out), out);
        protocol.handle_line(opponent_takeback, out);
        out.str("");
    }
    std::nth_element(seconds.begin(),
                     seconds.begin() + static_cast<std::ptrdiff_t>(seconds.size() / 2),
                     seconds.end());
    state.counters["median_us"] = seconds[seconds.size() / 2] * 1e6;
}
BENCHMARK(BM_TurnToAnswer)->Arg(0)->Arg(1)->ArgName("average")->UseManualTime();

} // namespace
