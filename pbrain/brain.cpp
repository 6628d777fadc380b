// The brain's game over the game's record and its computer move.
#include "pbrain/brain.h"

#include "game/rules/computer_choice.h"

namespace pbrain {

Brain::Brain(Strength strength) {
    game_.OPPONENT_MODE = strength == Strength::average ? 1 : 0;
}

void Brain::start(int32_t size) {
    size_ = size;
    game_.MAX_X = game_.MAX_Y = size - 1;
    // What every new game of the desktop program sets.
    game_.DEFENCE_WEIGHT = 1;
    game_.BASE = 3;
    for (auto& column : game_.BOARD)
        for (int32_t& cell : column)
            cell = board::empty_cell;
    for (auto& column : game_.SCORE)
        for (float& score : column)
            score = 0.0f;
}

void Brain::place(board::Cell cell, Side side) {
    game_.BOARD[cell.x][cell.y] = side == Side::own ? board::computer_side : board::human_side;
}

void Brain::remove(board::Cell cell) {
    game_.BOARD[cell.x][cell.y] = board::empty_cell;
}

std::optional<board::Cell> Brain::play() {
    const std::optional<board::Cell> move = choose_computer_move(game_);
    if (move) place(*move, Side::own);
    return move;
}

} // namespace pbrain
