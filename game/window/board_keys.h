// The board by keyboard: a board cursor that the arrow keys, Home and End move and that
// Return or Space play, for players who do not use a mouse.
#pragma once

#include <cstdint>
#include <optional>

#include "game/rules/tirrel.h"

namespace board {

// The cursor's cell is painted yellow (0x00BBGGRR) in place of its grey or white. Only a
// cell's background can change, so the one colour must keep every mark readable and stand
// out from both board colours. Yellow keeps the marks at least as readable as the board
// itself does (contrast of black "X" 19.6:1, blue "O" 8.0:1, red five 3.7:1, against 18.6,
// 7.6 and 3.5 on the light grey 0xF1F1F1), and it differs from the light grey and the white
// by its strong colour, which no other cell has, rather than by lightness; nor can it be taken
// for the blue of the latest "O" or the red of a five, which colour a mark and not a cell.
// A darker colour that stood out by lightness would leave the red five unreadable on it.
constexpr uint32_t cursor_background = 0x00FFFF;

} // namespace board

// A key pressed while no menu is open: event 256 (WM_KEYDOWN) with its virtual key. The
// first board key only shows the cursor where it is; later ones move it (arrows one cell,
// stopping at the edges; Home and End to the row's ends; with Ctrl to the board's corners).
// Return or Space return the gadget number of the cursor's cell: the caller plays it as a
// click on that cell. Other keys change nothing.
std::optional<int32_t> press_board_key(const Tirrel& game, uint32_t virtual_key);

// A mouse click: the cursor is hidden and keeps its place for the next board key.
void hide_board_cursor(const Tirrel& game);

// A new board: the cursor moves to its centre, hidden. (The board's description, which
// follows, publishes it.)
void reset_board_cursor(const Tirrel& game);

// Where the cursor is, and whether it is shown.
struct BoardCursor {
    int32_t x = 0;
    int32_t y = 0;
    bool shown = false;
    friend bool operator==(const BoardCursor&, const BoardCursor&) = default;
};
BoardCursor board_cursor();
