// A fresh board: the previous board's cells are released and a new checkerboard of empty
// cells is built for the current size.
#include "game/rules/board.h"
#include "game/rules/tirrel.h"
#include "game/window/board_description.h"
#include "game/window/board_geometry.h"
#include "game/window/board_keys.h"
#include "game/window/game_window.h"
#include "toolkit/toolkit.h"

namespace {

// Static text, centred, that tells its parent when it is clicked.
constexpr uint32_t cell_style = SS_CENTER | SS_NOTIFY;

} // namespace

void Tirrel::NEWGAME() {
    // Before the first board BUILT_MAX is 0, so only gadget 1 is named, which does not exist.
    const int32_t old_cells = board::cell_count(BUILT_MAX);
    for (int32_t gadget = 1; gadget <= old_cells; ++gadget)
        release_gadget(gadget);

    // The toggle flips after every cell and once more after every row; with an even number
    // of cells per row this gives the checkerboard whose cell (0, 0) is light grey.
    int32_t toggle = 0;
    int32_t gadget = 1;
    for (int32_t y = 0; y <= MAX_Y; ++y) {
        for (int32_t x = 0; x <= MAX_X; ++x) {
            create_text_gadget(gadget, board::cell_left(x), board::cell_top(y), board::cell_size,
                               board::cell_size, "", cell_style);
            apply_gadget_colours(gadget,
                                 toggle == 1 ? board::odd_background : board::even_background,
                                 board::plain_text, colour_background);
            toggle ^= 1;
            BOARD[x][y] = board::empty_cell;
            SCORE[x][y] = 0.0f;
            ++gadget;
        }
        toggle ^= 1;
    }

    // The height is taken from the columns too: every board is square.
    move_and_size_window(GAME_WINDOW, keep_value, keep_value, board::window_width(MAX_X),
                         board::window_height(MAX_X));
    BUILT_MAX = MAX_X;
    GAME_OVER = 0;
    DEFENCE_WEIGHT = 1;
    BASE = 3;
    reset_board_cursor(*this);
    describe_new_board(*this);
}
