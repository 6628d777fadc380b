// The game's description in words: every text that the description calls carry, in one
// place, so that each platform shows or speaks the same.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/window/description_calls.h"

// How a move ended the game, if it did.
enum class GameEnding { none, human_five, computer_five, full_board };

// One move pair of a game, by its cells' coordinates; `computer` is empty when the computer
// did not answer (the human's move made five or filled the board).
struct DescribedMove {
    std::string human;
    std::string computer;
};

// "e5, empty", "f6, O, the computer's last move", "g7, X, in the five".
std::string cell_name_text(const std::string& coordinate, CellContent content, bool last_move,
                           bool in_five);

// "New game on the 20 by 20 board against the strong opponent."
std::string new_game_text(int32_t columns, int32_t rows, Opponent opponent);

// "You e5. Computer f6.", followed by how the game ended, if it did.
std::string move_text(const DescribedMove& move, GameEnding ending);

// "No moves yet.", or "Moves so far: 1. You e5, computer f6. 2. You e6."
std::string moves_list_text(const std::vector<DescribedMove>& moves);
