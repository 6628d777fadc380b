// The game engine alone: the evaluation behind one computer move.
#include "bench/positions.h"

#include <benchmark/benchmark.h>

namespace {

// Both sides' values of every free cell of a half-filled 20 x 20 board: the evaluation
// work of one computer move.
void BM_EvaluateHalfFullBoard(benchmark::State& state) {
    Tirrel game = filled_board_20x20(200);
    for (auto _ : state) {
        int64_t total = 0;
        for (int x = 0; x <= game.MAX_X; ++x)
            for (int y = 0; y <= game.MAX_Y; ++y)
                if (game.BOARD[x][y] == 0) total += game.CALCULATE(2, x, y) + game.CALCULATE(1, x, y);
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_EvaluateHalfFullBoard);

} // namespace
