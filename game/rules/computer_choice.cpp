// The computer player's choice: scores every free cell for both sides and takes the best,
// breaking ties with the random source. It calls nothing of the toolkit, so programs without
// a window (the tournament brain) link it alone.
#include "game/rules/computer_choice.h"

#include "game/rules/cell_values.h"
#include "game/rules/rounding.h"
#include "random/random_draw.h"

namespace {

// Which of `ties` + 1 equally best cells to take, from one random draw. The pick is not
// uniform: the last best cell gets only the draws left over by the integer division.
int32_t pick_index(int32_t ties) {
    const int32_t t = static_cast<int32_t>(round_half_even(random_draw(1.0f) * 32767.0));
    return t / (32767 / ties);
}

} // namespace

std::optional<board::Cell> choose_computer_move(Tirrel& game) {
    // The values are those CALCULATE(2, x, y) and CALCULATE(1, x, y) give each free cell,
    // computed for the whole board at once.
    CellValues values;
    value_all_cells(game, values);

    float best_score = -1.0f;
    board::Cell best{0, 0};
    int32_t ties = 0;
    for (int32_t x = 0; x <= game.MAX_X; ++x) {
        for (int32_t y = 0; y <= game.MAX_Y; ++y) {
            if (game.BOARD[x][y] != board::empty_cell) continue;
            const int64_t attack = values.computer[x][y];
            const int64_t defence = values.human[x][y];
            float score = static_cast<float>(attack + defence * game.DEFENCE_WEIGHT);
            if (game.OPPONENT_MODE == 1) {
                // Exact in a double: the draw has 32 bits after the point, the score fewer than 21.
                score = static_cast<float>((1.0 + random_draw(1.0f)) * static_cast<double>(score) /
                                           2.0);
            }
            game.SCORE[x][y] = score;
            if (score == best_score) ++ties;
            if (score > best_score) {
                best_score = score;
                best = {x, y};
                ties = 0;
            }
        }
    }
    if (best_score == -1.0f) return std::nullopt; // no free cell

    board::Cell move = best;
    if (ties > 0) {
        const int32_t pick = pick_index(ties);
        // The pick can lie beyond the last best cell (with 194 or more ties); the last best
        // cell in scan order is then taken, so that every human move is answered.
        int32_t number = 0;
        for (int32_t x = 0; x <= game.MAX_X && number <= pick; ++x) {
            for (int32_t y = 0; y <= game.MAX_Y && number <= pick; ++y) {
                if (game.BOARD[x][y] != board::empty_cell || game.SCORE[x][y] != best_score)
                    continue;
                move = {x, y};
                ++number;
            }
        }
    }
    return move;
}
