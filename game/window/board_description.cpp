// The description's copy of the board, and what changes in it are published as.
#include "game/window/board_description.h"

#include <vector>

#include "game/rules/board.h"
#include "game/window/board_keys.h"
#include "game/window/description_calls.h"
#include "game/window/description_words.h"

namespace {

// What the description knows of one cell: its mark, whether it is the computer's latest move, and
// whether it belongs to a five.
struct DescribedCell {
    CellContent content = CellContent::empty;
    bool last_move = false;
    bool in_five = false;
};

// Process-wide like the board it describes: one window, one game.
struct Description {
    // Zero until describe_new_board copies the game's size; cell_count(0) is 1, so before then
    // only gadget 1 maps to a cell.
    int32_t max_x = 0;
    int32_t max_y = 0;
    DescribedCell cells[20][20]; // [x][y]
    // One entry per describe_move_played, in the order played; published whole as the moves list.
    std::vector<DescribedMove> moves;
    // The move being played: the marks written since the last one ended, and whose five.
    DescribedMove pending;
    // Whose mark was last painted in the five colour; only describe_new_board clears it.
    CellContent five_of = CellContent::empty;
};
Description description;

// The cell a gadget number names on the board described, or null for a number off it.
DescribedCell* cell_of(int32_t gadget, board::Cell* where) {
    // Valid gadgets run from 1 to (max_x + 1)²: with max_x 9 that is 1 to 100, and gadget 100
    // gives cell (9, 9).
    if (gadget < 1 || gadget > board::cell_count(description.max_x)) return nullptr;
    *where = board::cell_of(gadget, description.max_x);
    return &description.cells[where->x][where->y];
}

std::string coordinate(board::Cell cell) {
    return cell_coordinate(cell.x, cell.y, description.max_y);
}

// The desktop builds publish to no one: their texts are not even composed.
bool heard() {
    // Compares addresses, so only a calls table other than the no_description object itself counts
    // as a listener.
    return &description_calls() != &no_description;
}

void publish_cell(board::Cell where) {
    if (!heard()) return;
    const DescribedCell& cell = description.cells[where.x][where.y];
    const std::string name =
        cell_name_text(coordinate(where), cell.content, cell.last_move, cell.in_five);
    description_calls().cell_changed(where.x, where.y, cell.content, cell.last_move, cell.in_five,
                                     name.c_str());
}

void publish_moves() {
    if (!heard()) return;
    description_calls().moves_changed(moves_list_text(description.moves).c_str());
}

// Only the board in use is scanned, not the full 20 by 20 array.
bool board_full() {
    for (int32_t x = 0; x <= description.max_x; ++x)
        for (int32_t y = 0; y <= description.max_y; ++y)
            if (description.cells[x][y].content == CellContent::empty) return false;
    return true;
}

// How the move just played ended the game: by whose five, or by filling the board.
GameEnding ending_of_move() {
    // A five is checked before the board is checked for being full, so a last move that both makes
    // a five and fills the board is reported as that five.
    if (description.five_of == CellContent::cross) return GameEnding::human_five;
    if (description.five_of == CellContent::nought) return GameEnding::computer_five;
    return board_full() ? GameEnding::full_board : GameEnding::none;
}

} // namespace

void describe_new_board(const Tirrel& game) {
    // Also clears the moves, the pending move and five_of left over from the previous game.
    description = Description{};
    description.max_x = game.MAX_X;
    description.max_y = game.MAX_Y;
    const DescriptionCalls& calls = description_calls();
    const Opponent opponent = game.OPPONENT_MODE == 1 ? Opponent::average : Opponent::strong;
    calls.new_board(game.MAX_X + 1, game.MAX_Y + 1, opponent);
    // Cells are published row by row, with x varying fastest within each row.
    for (int32_t y = 0; y <= game.MAX_Y; ++y)
        for (int32_t x = 0; x <= game.MAX_X; ++x)
            publish_cell({x, y});
    // Sent even with no listener; it relies on reset_board_cursor having already centred and
    // hidden the cursor.
    const BoardCursor cursor = board_cursor();
    calls.cursor_changed(cursor.x, cursor.y, cursor.shown);
    if (heard()) {
        calls.announce(AnnouncementKind::new_game,
                       new_game_text(game.MAX_X + 1, game.MAX_Y + 1, opponent).c_str());
    }
    publish_moves();
}

void describe_cell_text(int32_t gadget, const std::string& text) {
    board::Cell where{};
    DescribedCell* cell = cell_of(gadget, &where);
    if (cell == nullptr) return;
    // Any text other than "X" or "O" empties the cell.
    const CellContent content = text == "X"   ? CellContent::cross
                                : text == "O" ? CellContent::nought
                                              : CellContent::empty;
    // Writing the same mark again changes nothing: the pending move is not overwritten and the
    // cell is not republished.
    if (content == cell->content) return;
    cell->content = content;
    if (content == CellContent::cross) description.pending.human = coordinate(where);
    if (content == CellContent::nought) description.pending.computer = coordinate(where);
    publish_cell(where);
}

void describe_cell_text_colour(int32_t gadget, uint32_t colour) {
    board::Cell where{};
    DescribedCell* cell = cell_of(gadget, &where);
    if (cell == nullptr) return;
    // Works on a copy so that the cell is republished only when a flag actually changes; five_of
    // is still set even when the flags stay the same.
    DescribedCell changed = *cell;
    // The black plain_text clears last_move but leaves in_five; any other colour leaves both flags
    // unchanged.
    if (colour == board::last_move_text) changed.last_move = true;
    if (colour == board::plain_text) changed.last_move = false;
    if (colour == board::five_text) {
        changed.in_five = true;
        description.five_of = cell->content;
    }
    if (changed.last_move == cell->last_move && changed.in_five == cell->in_five) return;
    *cell = changed;
    publish_cell(where);
}

void describe_cursor(int32_t x, int32_t y, bool shown) {
    description_calls().cursor_changed(x, y, shown);
}

void describe_move_played() {
    // Computed before the pending move is added to the list, so the ending belongs to this move.
    const GameEnding ending = ending_of_move();
    if (heard()) {
        const std::string text = move_text(description.pending, ending);
        description_calls().announce(ending == GameEnding::none ? AnnouncementKind::move_pair
                                                                : AnnouncementKind::game_end,
                                     text.c_str());
    }
    description.moves.push_back(description.pending);
    // Empties the pending move for the marks of the next move.
    description.pending = DescribedMove{};
    publish_moves();
}
