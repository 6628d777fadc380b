// What a player who cannot see the board needs of the game, in the game's terms: the board's
// size and opponent, each cell's content, the board cursor and what to announce in words.
// The game publishes it through this table of calls, as the rules reach the window through
// theirs; a platform that can hand it to assistive technology (the page, beside its canvas)
// gives the game its own table before the game starts. The desktop builds publish to no one.
// Every text is the game's own wording (description_words.cpp), ready to be shown or spoken.
#pragma once

#include <cstdint>
#include <string>

// The opponent of a game, by its value of OPPONENT_MODE.
enum class Opponent : int32_t { strong = 0, average = 1 };

// What a cell holds, by its code in BOARD.
enum class CellContent : int32_t { empty = 0, cross = 1, nought = 2 };

// What an announcement tells.
enum class AnnouncementKind : int32_t {
    new_game,  // a new game with its size and opponent
    move_pair, // the human's move and the computer's answer: "You e5. Computer f6."
    game_end,  // the move (or pair) that ended the game, then whose five or a full board
};

// Cells are (x, y) as the game counts them: x the column from 0 at the left, y the row from 0
// at the top. Texts name them as game records do (cell_coordinate). A text passed to a call
// lives only for the call.
struct DescriptionCalls {
    // A new board of `columns` x `rows` empty cells against `opponent`. Each cell's
    // description follows (cell_changed), then the cursor's (cursor_changed), then the
    // new game's announcement.
    void (*new_board)(int32_t columns, int32_t rows, Opponent opponent);
    // Cell (x, y) shows something new: its content, whether it holds the computer's last
    // move (its blue "O"), whether it is in a five (red), and all of it as the cell's name in
    // words ("f6, O, the computer's last move").
    void (*cell_changed)(int32_t x, int32_t y, CellContent content, bool last_move, bool in_five,
                         const char* name);
    // The board cursor is on cell (x, y); `shown` once a board key has shown it, false again
    // after a mouse click and on a new board.
    void (*cursor_changed)(int32_t x, int32_t y, bool shown);
    // Something to say now, politely (after what is being said).
    void (*announce)(AnnouncementKind kind, const char* text);
    // The game's moves so far as one text, a list in playing order ("No moves yet." before
    // the first); published whenever it changes, for a key that reads it out on request.
    void (*moves_changed)(const char* text);
};

// The calls of no platform: everything is published to no one.
extern const DescriptionCalls no_description;

// The table the game publishes through from now on; `calls` must outlive every use. Until
// this is called, no_description.
void set_description_calls(const DescriptionCalls& calls);
const DescriptionCalls& description_calls();

// Cell (x, y) of a board whose last row is `max_y`, as game records write it: its column as
// a letter from the left (a, b, c, ... t; none skipped), its row as a number from the bottom
// (1 for row max_y). Cell (4, 5) of the 10 x 10 board is "e5".
std::string cell_coordinate(int32_t x, int32_t y, int32_t max_y);
