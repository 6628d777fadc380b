// Five-in-a-row detection: the first line of five equal marks in scan order ends the game.
#include "game/rules/board.h"
#include "game/rules/tirrel.h"
#include "game/rules/window_calls.h"

namespace {

struct Direction {
    int32_t dx;
    int32_t dy;
    int32_t longest; // how many cells the run is counted over
};

// The order in which the directions are tried at one cell. Going down, the run is counted
// over six cells and must be exactly five long, so the top cell of a longer vertical run is
// passed over and the run is found where exactly five remain.
constexpr Direction directions[] = {
    {0, 1, 6},  // down
    {1, 1, 5},  // down and right
    {1, -1, 5}, // up and right
    {1, 0, 5},  // right
};

int32_t run_length(const Tirrel& game, int32_t x, int32_t y, const Direction& direction) {
    const int32_t mark = game.BOARD[x][y];
    int32_t count = 0;
    for (int32_t k = 0; k < direction.longest; ++k) {
        const int32_t cx = x + k * direction.dx;
        const int32_t cy = y + k * direction.dy;
        if (cx < 0 || cx > game.MAX_X || cy < 0 || cy > game.MAX_Y) break;
        if (game.BOARD[cx][cy] != mark) break;
        ++count;
    }
    return count;
}

} // namespace

int32_t Tirrel::END_ANALYZE() {
    for (int32_t x = 0; x <= MAX_X; ++x) {
        for (int32_t y = 0; y <= MAX_Y; ++y) {
            if (BOARD[x][y] == board::empty_cell) continue;
            for (const Direction& direction : directions) {
                if (run_length(*this, x, y, direction) != 5) continue;
                for (int32_t k = 0; k < 5; ++k) {
                    window_calls().apply_gadget_colours(
                        board::gadget_of(x + k * direction.dx, y + k * direction.dy, MAX_X), 0,
                        board::five_text, colour_text);
                }
                GAME_OVER = 1;
                return 1;
            }
        }
    }
    return 0;
}
