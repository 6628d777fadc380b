// The computer player's move in the game: places the chosen "O", shows it highlighted and
// checks for a five.
#include "game/rules/board.h"
#include "game/rules/computer_choice.h"
#include "game/rules/tirrel.h"
#include "game/rules/window_calls.h"

void Tirrel::II() {
    const std::optional<board::Cell> choice = choose_computer_move(*this);
    if (!choice) return; // no free cell
    const board::Cell move = *choice;

    const WindowCalls& window = window_calls();
    BOARD[move.x][move.y] = board::computer_side;
    window.apply_gadget_colours(board::gadget_of(LAST_X, LAST_Y, MAX_X), 0, board::plain_text,
                                colour_text);
    LAST_X = move.x;
    LAST_Y = move.y;
    const int32_t gadget = board::gadget_of(move.x, move.y, MAX_X);
    window.write_gadget_text(gadget, "O");
    window.apply_gadget_colours(gadget, 0, board::last_move_text, colour_text);
    if (END_ANALYZE() == 1) window.sound_five_beep();
}
