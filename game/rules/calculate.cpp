// The value of one free cell to one side: the lines of five that could still pass through it.
#include "game/rules/tirrel.h"

namespace {

// A five-cell window starts at (x0, y0) and steps by (dx, dy). Returns its value to `side`,
// counting the cells that hold a mark; the evaluated cell already holds the side's own.
int32_t window_value(const Tirrel& game, int32_t side, int32_t x0, int32_t y0, int32_t dx,
                     int32_t dy) {
    int32_t own = 0;
    for (int32_t k = 0; k < 5; ++k) {
        const int32_t mark = game.BOARD[x0 + k * dx][y0 + k * dy];
        if (mark != 0 && mark != side) {
            own = 0;
            break;
        }
        if (mark != 0) ++own;
    }
    if (own == 1) own = 0;
    if (own == 5) return side == 2 ? 10000 : 1000;
    int32_t value = game.BASE;
    for (int32_t i = 0; i < own; ++i)
        value *= game.BASE;
    return value;
}

} // namespace

int32_t Tirrel::CALCULATE(int32_t side, int32_t x, int32_t y) {
    BOARD[x][y] = side;
    int32_t sum = 0;

    // Horizontal: window i runs from (x + i - 4, y) to (x + i, y).
    for (int32_t i = 0; i < 5; ++i) {
        if (x + i - 4 < 0) continue;
        if (x + i > MAX_X) break;
        sum += window_value(*this, side, x + i - 4, y, 1, 0);
    }
    // Vertical: from (x, y + i - 4) to (x, y + i).
    for (int32_t i = 0; i < 5; ++i) {
        if (y + i - 4 < 0) continue;
        if (y + i > MAX_Y) break;
        sum += window_value(*this, side, x, y + i - 4, 0, 1);
    }
    // Down and right: from (x + i - 4, y + i - 4) to (x + i, y + i).
    for (int32_t i = 0; i < 5; ++i) {
        if (x + i - 4 < 0 || y + i - 4 < 0) continue;
        if (x + i > MAX_X || y + i > MAX_Y) break;
        sum += window_value(*this, side, x + i - 4, y + i - 4, 1, 1);
    }
    // Up and right, walked from its upper-right end: from (x + 4 - i, y + i - 4) to (x - i, y + i).
    for (int32_t i = 0; i < 5; ++i) {
        if (y + i - 4 < 0 || x + 4 - i > MAX_X) continue;
        if (x - i < 0 || y + i > MAX_Y) break;
        sum += window_value(*this, side, x + 4 - i, y + i - 4, -1, 1);
    }

    BOARD[x][y] = 0;
    return sum;
}
