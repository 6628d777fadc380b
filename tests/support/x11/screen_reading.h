// Reads the game's board, its marks and its menus from a screenshot, as a person would see them.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "game/window/board_geometry.h"
#include "tests/support/x11/desktop_session.h"

namespace desktop {

constexpr int cell_size = board::cell_size;
constexpr uint32_t board_grey = 0xF1F1F1; // 0x00RRGGBB, as screenshots hold them
constexpr uint32_t board_white = 0xFFFFFF;
constexpr uint32_t cursor_yellow = 0xFFFF00; // the board cursor's cell

// Where the board is: the top-left pixel of cell (0, 0), and how many cells a side has.
struct BoardView {
    int left = 0;
    int top = 0;
    int cells = 0;

    // The middle of cell (x, y), in the screenshot's coordinates.
    int centre_x(int x) const { return left + x * cell_size + cell_size / 2; }
    int centre_y(int y) const { return top + y * cell_size + cell_size / 2; }
    Rect cell(int x, int y) const {
        return {left + x * cell_size, top + y * cell_size, left + (x + 1) * cell_size,
                top + (y + 1) * cell_size};
    }
};

// The whole checkerboard, every cell showing its background colour (grey where x + y is
// even, white elsewhere); nothing when no complete board is shown.
std::optional<BoardView> find_board(const Image& image);

// Whether cell (x, y) shows the board cursor: its corners, where no mark reaches, are yellow.
bool cell_shows_cursor(const Image& image, const BoardView& board, int x, int y);
// Whether every pixel of cell (x, y) is `colour`.
bool cell_all_of(const Image& image, const BoardView& board, int x, int y, uint32_t colour);

enum class InkColour { none, black, blue, red, other };

// What is written in a cell: the colour of its darkest marks, and whether the middle of the
// marks is inked (an "X" crosses there, an "O" is hollow).
struct CellInk {
    int pixels = 0;
    InkColour colour = InkColour::none;
    bool centre_inked = false;
};
CellInk read_cell(const Image& image, const BoardView& board, int x, int y);

// How many cells of the board hold a mark of any colour.
int marks_on(const Image& image, const BoardView& board);

// Pixels that differ between two screenshots of the same size, inside `area`, leaving out
// `excluded`; their bounding box, empty when nothing changed.
Rect changed_area(const Image& before, const Image& after, Rect area, Rect excluded = {});

// The vertical middles of the lines of text inside `area` (menu entries, one per line).
std::vector<int> text_lines(const Image& image, Rect area);

// The box around the dark text inside `area`; empty when there is none.
Rect text_box(const Image& image, Rect area);

// Screenshots of `window` every `interval_ms` until `wanted` holds, or `patience_ms` runs
// out; the last one.
Image wait_for(XClient& client, unsigned long window, int patience_ms,
               const std::function<bool(const Image&)>& wanted, int interval_ms = 20);

// The first screenshot where `wanted` holds and that shows the same as the one before it
// (painting has finished), or the last one when patience runs out.
Image wait_for_settled(XClient& client, unsigned long window, int patience_ms,
                       const std::function<bool(const Image&)>& wanted, int interval_ms = 20);

// The first screenshot that differs from `before` inside `area` (outside `excluded`) and then
// stays the same for one more look.
Image wait_for_change(XClient& client, unsigned long window, int patience_ms, const Image& before,
                      Rect area, Rect excluded = {}, int interval_ms = 20);

} // namespace desktop
