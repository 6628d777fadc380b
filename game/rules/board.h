// The board's conventions in one place: cell codes, gadget numbering and the colours a cell
// is painted in. Where the cells sit in the window: game/window/board_geometry.h.
#pragma once

#include <cstdint>

namespace board {

constexpr int32_t empty_cell = 0;
constexpr int32_t human_side = 1;    // shows "X"
constexpr int32_t computer_side = 2; // shows "O"

// Colours are COLORREF values, 0x00BBGGRR.
constexpr uint32_t even_background = 0xF1F1F1; // x + y even: light grey
constexpr uint32_t odd_background = 0xFFFFFF;  // x + y odd: white
constexpr uint32_t plain_text = 0x000000;      // black
constexpr uint32_t last_move_text = 0xFF0000;  // blue: the computer's latest "O"
constexpr uint32_t five_text = 0x0000FF;       // red: a winning five

struct Cell {
    int32_t x;
    int32_t y;
    friend bool operator==(Cell, Cell) = default;
};

// Cells are numbered row by row from 1; the numbers are the cells' gadget numbers.
constexpr int32_t gadget_of(int32_t x, int32_t y, int32_t max_x) {
    return x + y * (max_x + 1) + 1;
}

constexpr Cell cell_of(int32_t gadget, int32_t max_x) {
    return {(gadget - 1) % (max_x + 1), (gadget - 1) / (max_x + 1)};
}

constexpr int32_t cell_count(int32_t max_x) {
    return (max_x + 1) * (max_x + 1);
}

} // namespace board
