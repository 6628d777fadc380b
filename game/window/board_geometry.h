// Where the board sits in the game's window: the cells' size and place in the client area,
// and the window's outer size for a board. Whatever clicks cells or reads them back off the
// screen (the replay, tests, benchmarks) takes the positions from here.
#pragma once

#include <cstdint>

namespace board {

constexpr int32_t cell_size = 20;  // pixels, both ways
constexpr int32_t origin_left = 2; // client position of cell (0, 0)
constexpr int32_t origin_top = 8;

constexpr int32_t cell_left(int32_t x) {
    return x * cell_size + origin_left;
}
constexpr int32_t cell_top(int32_t y) {
    return y * cell_size + origin_top;
}

// The window's outer size for a board whose last column is max_x and last row max_y: frame,
// caption and menu bar take 40 across and 95 down beside the cells.
constexpr int32_t window_width(int32_t max_x) {
    return max_x * cell_size + 40;
}
constexpr int32_t window_height(int32_t max_y) {
    return max_y * cell_size + 95;
}

} // namespace board
