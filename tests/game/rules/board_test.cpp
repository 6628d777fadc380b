// The board's numbering and colours, and the game's rounding of reals.
#include "game/rules/board.h"
#include "game/rules/rounding.h"
#include "game/rules/tirrel.h"
#include "tests/game/board_pattern.h"

#include <gtest/gtest.h>

namespace {

// Gadget numbers start at 1 in the top-left cell and count along x first. For example, with max_x
// 19 the cell (0, 1) is 1 + 0 + 1 * 20 = 21. cell_of must give back the same cell from the number.
TEST(Board, GadgetNumbersRunRowByRowFromOne) {
    const struct {
        int max_x, x, y, gadget;
    } cases[] = {
        {19, 0, 0, 1},     {19, 19, 0, 20}, {19, 0, 1, 21},
        {19, 19, 19, 400}, {9, 9, 9, 100},  {9, 0, 1, 11},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(board::gadget_of(c.x, c.y, c.max_x), c.gadget);
        EXPECT_EQ(board::cell_of(c.gadget, c.max_x), (board::Cell{c.x, c.y}));
    }
    // cell_count takes the last index, so 19 means a 20 by 20 board of 400 cells.
    EXPECT_EQ(board::cell_count(19), 400);
    EXPECT_EQ(board::cell_count(9), 100);
}

TEST(Board, CheckerboardStartsLightGreyAtTheTopLeft) {
    EXPECT_EQ(board_pattern::background_of(0, 0), 0xF1F1F1u);
    EXPECT_EQ(board_pattern::background_of(1, 0), 0xFFFFFFu);
    EXPECT_EQ(board_pattern::background_of(0, 1), 0xFFFFFFu);
    // 19 + 19 = 38 is even, so the far corner has the same colour as the top-left cell.
    EXPECT_EQ(board_pattern::background_of(19, 19), 0xF1F1F1u);
}

// A value-initialised record has mode 0, which the test names the strong opponent. It also has an
// empty board, zero scores and no menu bar.
TEST(Board, NewRecordIsAStrongOpponentWithAnEmptyBoard) {
    const Tirrel game{};
    EXPECT_EQ(game.OPPONENT_MODE, 0);
    EXPECT_EQ(game.BOARD[10][10], board::empty_cell);
    EXPECT_EQ(game.SCORE[19][19], 0.0f);
    EXPECT_EQ(game.MENU_BAR, nullptr);
}

// Exact halves go to the even neighbour, so 0.5 becomes 0, 2.5 becomes 2 and -1.5 becomes -2.
// Values just off the half round normally. The last case is the product the tie-breaking draw
// forms in the computer move tests, and it lands on 10816.
TEST(Rounding, HalvesGoToTheEvenNeighbour) {
    const struct {
        double value;
        int64_t rounded;
    } cases[] = {
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {-0.5, 0},
        {-1.5, -2},
        {10815.5, 10816},
        {10816.5, 10816},
        {2.4999, 2},
        {2.5001, 3},
        {32766.5, 32766},
        {0.3300995409954339 * 32767, 10816},
    };
    for (const auto& c : cases)
        EXPECT_EQ(round_half_even(c.value), c.rounded) << c.value;
}

} // namespace
