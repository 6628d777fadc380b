// The whole game on the headless display: one click's round trip (the input, the "X", the
// computer's "O" and the repaint), the same move made by Return on the board cursor, and a new
// 20 x 20 game chosen from the menu.
#include "game/rules/board.h"
#include "game/rules/tirrel.h"
#include "game/window/board_geometry.h"
#include "game/window/board_keys.h"
#include "toolkit/toolkit.h"
#include "win32/test_support.h"

#include <benchmark/benchmark.h>
#include <optional>

namespace {

// The human's move in the benchmark: the cell the strong computer would value most for
// itself, so that games run long and few iterations are spent starting new ones.
board::Cell strong_human_move(Tirrel& game) {
    board::Cell best{-1, -1};
    int32_t best_score = -1;
    for (int32_t x = 0; x <= game.MAX_X; ++x) {
        for (int32_t y = 0; y <= game.MAX_Y; ++y) {
            if (game.BOARD[x][y] != 0) continue;
            const int32_t score = game.CALCULATE(1, x, y) + game.CALCULATE(2, x, y);
            if (score > best_score) {
                best_score = score;
                best = {x, y};
            }
        }
    }
    return best;
}

// Each iteration is the time from one idle moment of the game loop to the next: the loop
// has handled the injected input and everything it caused has been painted. Choosing the
// next move and starting a new game when one ends are not timed.
void BM_ClickRoundTrip(benchmark::State& state) {
    Tirrel game{};
    HWND window = nullptr;
    bool paused = false;
    test_support::set_idle_handler([&] {
        if (window == nullptr) window = GetActiveWindow();
        if (paused) {
            state.ResumeTiming();
            paused = false;
        }
        if (!state.KeepRunning()) {
            test_support::request_close(window);
            return;
        }
        state.PauseTiming();
        const board::Cell move = game.GAME_OVER ? board::Cell{-1, -1} : strong_human_move(game);
        if (move.x < 0) {
            PostMessageA(window, WM_COMMAND, 4, 0); // a new 20 x 20 game, strong opponent
            paused = true;
            return;
        }
        state.ResumeTiming();
        test_support::click(window, board::cell_left(move.x) + 10, board::cell_top(move.y) + 10);
    });
    game.GUI();
    test_support::set_idle_handler({});
}
BENCHMARK(BM_ClickRoundTrip)->Unit(benchmark::kMicrosecond);

// The same moves as BM_ClickRoundTrip, made by keys: the arrows take the board cursor to the
// cell untimed, and each iteration is the time from Return to the next idle moment.
void BM_KeyRoundTrip(benchmark::State& state) {
    Tirrel game{};
    HWND window = nullptr;
    bool paused = false;
    std::optional<board::Cell> target;
    // One untimed key towards the target; Return, timed, once the cursor is there.
    auto step_towards_target = [&] {
        const BoardCursor cursor = board_cursor();
        uint32_t key = VK_RETURN;
        if (!cursor.shown || cursor.x < target->x)
            key = VK_RIGHT;
        else if (cursor.x > target->x)
            key = VK_LEFT;
        else if (cursor.y < target->y)
            key = VK_DOWN;
        else if (cursor.y > target->y)
            key = VK_UP;
        if (key == VK_RETURN) {
            target.reset();
            state.ResumeTiming();
        }
        test_support::key_press(window, key);
    };
    test_support::set_idle_handler([&] {
        if (window == nullptr) window = GetActiveWindow();
        if (target) {
            step_towards_target();
            return;
        }
        if (paused) {
            state.ResumeTiming();
            paused = false;
        }
        if (!state.KeepRunning()) {
            test_support::request_close(window);
            return;
        }
        state.PauseTiming();
        const board::Cell move = game.GAME_OVER ? board::Cell{-1, -1} : strong_human_move(game);
        if (move.x < 0) {
            PostMessageA(window, WM_COMMAND, 4, 0); // a new 20 x 20 game, strong opponent
            paused = true;
            return;
        }
        target = move;
        step_towards_target();
    });
    game.GUI();
    test_support::set_idle_handler({});
}
BENCHMARK(BM_KeyRoundTrip)->Unit(benchmark::kMicrosecond);

// A new 20 x 20 game: 400 cells released, 400 made and coloured, the window repainted.
void BM_NewGame(benchmark::State& state) {
    Tirrel game{};
    HWND window = nullptr;
    test_support::set_idle_handler([&] {
        if (window == nullptr) window = GetActiveWindow();
        if (!state.KeepRunning()) {
            test_support::request_close(window);
            return;
        }
        PostMessageA(window, WM_COMMAND, 4, 0);
    });
    game.GUI();
    test_support::set_idle_handler({});
}
BENCHMARK(BM_NewGame)->Unit(benchmark::kMicrosecond);

} // namespace
