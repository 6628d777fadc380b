// The game engine alone: one computer move, its evaluation and the five-in-a-row check, on
// no window (the rules' own, whose calls do nothing) so that only the game's own work is timed.
#include "bench/positions.h"

#include <benchmark/benchmark.h>

namespace {

// One computer move on a 20 x 20 board with `marks` cells taken; the move is taken back
// after each iteration so every iteration answers the same position.
void BM_ComputerMove(benchmark::State& state) {
    Tirrel game = filled_board_20x20(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        game.II();
        game.BOARD[game.LAST_X][game.LAST_Y] = 0;
        game.GAME_OVER = 0;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ComputerMove)->Arg(2)->Arg(200)->Arg(390)->ArgName("marks");

// The same move against the average opponent: one random draw per free cell on top.
void BM_ComputerMoveAverage(benchmark::State& state) {
    Tirrel game = filled_board_20x20(static_cast<int>(state.range(0)));
    game.OPPONENT_MODE = 1;
    for (auto _ : state) {
        game.II();
        game.BOARD[game.LAST_X][game.LAST_Y] = 0;
        game.GAME_OVER = 0;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ComputerMoveAverage)->Arg(200)->ArgName("marks");

// Both sides' values of every free cell of a half-filled board, one cell at a time: the
// evaluation as CALCULATE does it, for comparison with the move above.
void BM_CalculateEveryFreeCell(benchmark::State& state) {
    Tirrel game = filled_board_20x20(200);
    for (auto _ : state) {
        int64_t total = 0;
        for (int x = 0; x <= game.MAX_X; ++x)
            for (int y = 0; y <= game.MAX_Y; ++y)
                if (game.BOARD[x][y] == 0)
                    total += game.CALCULATE(2, x, y) + game.CALCULATE(1, x, y);
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_CalculateEveryFreeCell);

// The five-in-a-row scan of a half-filled board without a five.
void BM_EndAnalyze(benchmark::State& state) {
    Tirrel game = filled_board_20x20(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(game.END_ANALYZE());
        game.GAME_OVER = 0;
    }
}
BENCHMARK(BM_EndAnalyze)->Arg(200)->ArgName("marks");

} // namespace
