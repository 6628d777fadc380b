// The computer player's choice of cell, apart from showing it: what the game and the
// tournament brain both play.
#pragma once

#include <optional>

#include "game/rules/board.h"
#include "game/rules/tirrel.h"

// Scores every free cell for both sides into SCORE, draws from the random source as the
// opponent's strength and any tie require, and returns the cell to take; nothing when no
// cell is free. Writes nothing but SCORE: the caller places the mark.
std::optional<board::Cell> choose_computer_move(Tirrel& game);
