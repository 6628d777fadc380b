// The computer player: scores every free cell for both sides, takes the best, breaking ties
// with the random source, shows its "O" highlighted and checks for a five.
#include "game/rules/board.h"
#include "game/rules/cell_values.h"
#include "game/rules/rounding.h"
#include "game/rules/tirrel.h"
#include "game/rules/window_calls.h"
#include "random/random_draw.h"

namespace {

// Which of `ties` + 1 equally best cells to take, from one random draw. The pick is not
// uniform: the last best cell gets only the draws left over by the integer division.
int32_t pick_index(int32_t ties) {
    const int32_t t = static_cast<int32_t>(round_half_even(random_draw(1.0f) * 32767.0));
    return t / (32767 / ties);
}

} // namespace

void Tirrel::II() {
    // The values are those CALCULATE(2, x, y) and CALCULATE(1, x, y) give each free cell,
    // computed for the whole board at once.
    CellValues values;
    value_all_cells(*this, values);

    float best_score = -1.0f;
    board::Cell best{0, 0};
    int32_t ties = 0;
    for (int32_t x = 0; x <= MAX_X; ++x) {
        for (int32_t y = 0; y <= MAX_Y; ++y) {
            if (BOARD[x][y] != board::empty_cell) continue;
            const int64_t attack = values.computer[x][y];
            const int64_t defence = values.human[x][y];
            float score = static_cast<float>(attack + defence * DEFENCE_WEIGHT);
            if (OPPONENT_MODE == 1) {
                // Exact in a double: the draw has 32 bits after the point, the score fewer than 21.
                score = static_cast<float>((1.0 + random_draw(1.0f)) * static_cast<double>(score) / 2.0);
            }
            SCORE[x][y] = score;
            if (score == best_score) ++ties;
            if (score > best_score) {
                best_score = score;
                best = {x, y};
                ties = 0;
            }
        }
    }
    if (best_score == -1.0f) return; // no free cell

    board::Cell move = best;
    if (ties > 0) {
        const int32_t pick = pick_index(ties);
        // The pick can lie beyond the last best cell (with 194 or more ties); the last best
        // cell in scan order is then taken, so that every human move is answered.
        int32_t number = 0;
        for (int32_t x = 0; x <= MAX_X && number <= pick; ++x) {
            for (int32_t y = 0; y <= MAX_Y && number <= pick; ++y) {
                if (BOARD[x][y] != board::empty_cell || SCORE[x][y] != best_score) continue;
                move = {x, y};
                ++number;
            }
        }
    }

    BOARD[move.x][move.y] = board::computer_side;
    apply_gadget_colours(board::gadget_of(LAST_X, LAST_Y, MAX_X), 0, board::plain_text, 2);
    LAST_X = move.x;
    LAST_Y = move.y;
    const int32_t gadget = board::gadget_of(move.x, move.y, MAX_X);
    write_gadget_text(gadget, "O");
    apply_gadget_colours(gadget, 0, board::last_move_text, 2);
    if (END_ANALYZE() == 1) sound_five_beep();
}
