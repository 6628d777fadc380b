// The wording of the game's description.
#include "game/window/description_words.h"

// Appends comma-separated parts to the coordinate in a fixed order, content then last move then
// five; with both flags set, cell ("f6", nought) reads "f6, O, the computer's last move, in the
// five".
std::string cell_name_text(const std::string& coordinate, CellContent content, bool last_move,
                           bool in_five) {
    std::string name = coordinate;
    switch (content) {
    case CellContent::empty:
        name += ", empty";
        break;
    case CellContent::cross:
        name += ", X";
        break;
    case CellContent::nought:
        name += ", O";
        break;
    }
    if (last_move) name += ", the computer's last move";
    if (in_five) name += ", in the five";
    return name;
}

std::string new_game_text(int32_t columns, int32_t rows, Opponent opponent) {
    // Any opponent other than average is named strong.
    return "New game on the " + std::to_string(columns) + " by " + std::to_string(rows) +
           " board against the " + (opponent == Opponent::average ? "average" : "strong") +
           " opponent.";
}

std::string move_text(const DescribedMove& move, GameEnding ending) {
    std::string text = "You " + move.human + ".";
    // An empty computer coordinate leaves only the human's sentence, so a winning move with
    // human_five gives "You e6. Five in a row: you win."
    if (!move.computer.empty()) text += " Computer " + move.computer + ".";
    switch (ending) {
    case GameEnding::none:
        break;
    case GameEnding::human_five:
        text += " Five in a row: you win.";
        break;
    case GameEnding::computer_five:
        text += " Five in a row: the computer wins.";
        break;
    case GameEnding::full_board:
        text += " The board is full: a draw.";
        break;
    }
    return text;
}

std::string moves_list_text(const std::vector<DescribedMove>& moves) {
    // This is checked first, so an empty list never shows the "Moves so far:" heading.
    if (moves.empty()) return "No moves yet.";
    std::string text = "Moves so far:";
    for (size_t index = 0; index < moves.size(); ++index) {
        // Pairs are numbered from 1: index 0 gives " 1. You e5".
        text += " " + std::to_string(index + 1) + ". You " + moves[index].human;
        if (!moves[index].computer.empty()) text += ", computer " + moves[index].computer;
        text += ".";
    }
    return text;
}
