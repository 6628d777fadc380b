// The board cursor and the keys that move and play it. The cursor shows as the cell's
// background, the one colour of a cell that the game does not otherwise change during a
// game, so that it never touches a mark, the blue latest "O" or a red five.
#include "game/window/board_keys.h"

#include <algorithm>

#include "game/rules/board.h"
#include "game/window/board_description.h"
#include "toolkit/toolkit.h"

namespace {

// Process-wide like the game window: one board, one cursor.
struct CursorState {
    BoardCursor cursor;
    uint32_t hidden_background = 0; // what the cursor's cell showed before the cursor came
};
CursorState state;

int32_t gadget_of(const BoardCursor& cursor, const Tirrel& game) {
    return board::gadget_of(cursor.x, cursor.y, game.MAX_X);
}

void paint_cursor(const Tirrel& game) {
    const int32_t gadget = gadget_of(state.cursor, game);
    state.hidden_background = query_gadget_colour(gadget, colour_background);
    apply_gadget_colours(gadget, board::cursor_background, board::plain_text, colour_background);
}

void unpaint_cursor(const Tirrel& game) {
    apply_gadget_colours(gadget_of(state.cursor, game), state.hidden_background, board::plain_text,
                         colour_background);
}

void publish() {
    describe_cursor(state.cursor.x, state.cursor.y, state.cursor.shown);
}

// Where a key takes the cursor, with Ctrl held or not; nothing for a key that does not move it.
std::optional<BoardCursor> moved(const BoardCursor& from, const Tirrel& game, uint32_t key,
                                 bool control) {
    BoardCursor to = from;
    switch (key) {
    case VK_LEFT:
        to.x = std::max(from.x - 1, 0);
        break;
    case VK_RIGHT:
        to.x = std::min(from.x + 1, game.MAX_X);
        break;
    case VK_UP:
        to.y = std::max(from.y - 1, 0);
        break;
    case VK_DOWN:
        to.y = std::min(from.y + 1, game.MAX_Y);
        break;
    case VK_HOME:
        to.x = 0;
        if (control) to.y = 0;
        break;
    case VK_END:
        to.x = game.MAX_X;
        if (control) to.y = game.MAX_Y;
        break;
    default:
        return std::nullopt;
    }
    return to;
}

bool plays(uint32_t key) {
    return key == VK_RETURN || key == VK_SPACE;
}

} // namespace

std::optional<int32_t> press_board_key(const Tirrel& game, uint32_t virtual_key) {
    // Ctrl as Windows programs read it: the state of the key when this key's message was sent.
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const std::optional<BoardCursor> to = moved(state.cursor, game, virtual_key, control);
    if (!to && !plays(virtual_key)) return std::nullopt;

    if (!state.cursor.shown) {
        // The first board key shows where the cursor is, and does nothing else: a key pressed
        // by chance never plays a cell the player has not seen.
        state.cursor.shown = true;
        paint_cursor(game);
        publish();
        return std::nullopt;
    }
    if (plays(virtual_key)) return gadget_of(state.cursor, game);
    if (to->x == state.cursor.x && to->y == state.cursor.y) return std::nullopt;
    unpaint_cursor(game);
    state.cursor.x = to->x;
    state.cursor.y = to->y;
    paint_cursor(game);
    publish();
    return std::nullopt;
}

void hide_board_cursor(const Tirrel& game) {
    if (!state.cursor.shown) return;
    unpaint_cursor(game);
    state.cursor.shown = false;
    publish();
}

void reset_board_cursor(const Tirrel& game) {
    // The cells were built afresh: no cell shows the cursor any more.
    state.cursor = BoardCursor{(game.MAX_X + 1) / 2, (game.MAX_Y + 1) / 2, false};
}

BoardCursor board_cursor() {
    return state.cursor;
}
