// The game's description as it stands, kept beside the board: what each cell shows, the
// cursor and the moves of the game, published through the description calls as they change.
// The window tells it what it and the rules show; nothing is read back from the screen.
#pragma once

#include <cstdint>
#include <string>

#include "game/rules/tirrel.h"

// A new board has been built for `game`: every cell empty, the cursor where
// reset_board_cursor put it. Announces the new game.
void describe_new_board(const Tirrel& game);

// Cell `gadget` shows `text` ("X" or "O").
void describe_cell_text(int32_t gadget, const std::string& text);

// Cell `gadget` paints its mark in `colour`: the computer's last move in blue, a five in red,
// a former last move in black again.
void describe_cell_text_colour(int32_t gadget, uint32_t colour);

// The cursor is on cell (x, y), shown or hidden.
void describe_cursor(int32_t x, int32_t y, bool shown);

// A move of the human, with the computer's answer if any, has been played to its end.
void describe_move_played();
