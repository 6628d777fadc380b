// The value of a free cell to either side, on positions whose sums can be worked out by hand.
#include "game/rules/tirrel.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

// A mark to place: its board coordinates and its side.
struct Mark {
    int x, y, side;
};

// One positional case. The name becomes the test's suffix. The side and cell are the ones to
// value, and expected is CALCULATE's result.
struct CalculateCase {
    const char* name;
    std::vector<Mark> marks;
    int side, x, y;
    int expected;
};

// Builds a record from a value-initialised one, with last index 19 on both axes and BASE 3. BOARD
// is indexed [x][y].
Tirrel board_20x20(const std::vector<Mark>& marks) {
    Tirrel game{};
    game.MAX_X = game.MAX_Y = 19;
    game.BASE = 3;
    for (const Mark& m : marks)
        game.BOARD[m.x][m.y] = m.side;
    return game;
}

// Both ends are included, so row(5, 8, 5, 2) places four side-2 marks from (5, 5) to (8, 5).
std::vector<Mark> row(int from_x, int to_x, int y, int side) {
    std::vector<Mark> marks;
    for (int x = from_x; x <= to_x; ++x)
        marks.push_back({x, y, side});
    return marks;
}

class Calculate : public testing::TestWithParam<CalculateCase> {};

TEST_P(Calculate, ValuesTheCellAndLeavesTheBoardAsItWas) {
    const CalculateCase& c = GetParam();
    Tirrel game = board_20x20(c.marks);
    Tirrel before;
    // The whole record is copied byte for byte, so the memcmp afterwards catches any write
    // CALCULATE makes anywhere in it.
    std::memcpy(&before, &game, sizeof game);

    // Side 2 values completing its own four far more than side 1 does on the same row: 10399
    // against 1399. Blocking the other side's four is worth only the empty-board value of 60.
    EXPECT_EQ(game.CALCULATE(c.side, c.x, c.y), c.expected);
    EXPECT_EQ(std::memcmp(&before, &game, sizeof game), 0) << "the record changed";
}

INSTANTIATE_TEST_SUITE_P(
    Positions, Calculate,
    testing::Values(CalculateCase{"EmptyCentre", {}, 1, 10, 10, 60},
                    CalculateCase{"EmptyCentreComputer", {}, 2, 10, 10, 60},
                    CalculateCase{"EmptyTopLeftCorner", {}, 1, 0, 0, 9},
                    CalculateCase{"EmptyBottomLeftCorner", {}, 2, 0, 19, 9},
                    CalculateCase{"EmptyBottomRightCorner", {}, 1, 19, 19, 9},
                    CalculateCase{"BesideOwnX", {{10, 10, 1}}, 1, 11, 10, 156},
                    CalculateCase{"BesideOtherSidesX", {{10, 10, 1}}, 2, 11, 10, 60},
                    CalculateCase{"TwoAwayFromOwnX", {{10, 10, 1}}, 1, 12, 10, 132},
                    CalculateCase{"CompletesFourO", row(5, 8, 5, 2), 2, 9, 5, 10399},
                    CalculateCase{"CompletesFourOFromTheLeft", row(5, 8, 5, 2), 2, 4, 5, 10399},
                    CalculateCase{"CompletesFourX", row(5, 8, 5, 1), 1, 9, 5, 1399},
                    CalculateCase{"BlocksFourX", row(5, 8, 5, 1), 2, 9, 5, 60}),
    [](const testing::TestParamInfo<CalculateCase>& info) { return info.param.name; });

// Valuing a cell must read only indices up to MAX_X and MAX_Y, even though BOARD still holds cells
// beyond them.
TEST(CalculateBoard, UsesOnlyThePartInUseOfASmallerBoard) {
    // A 10 x 10 game after a 20 x 20 one: old marks beyond the board must not count.
    Tirrel game{};
    game.MAX_X = game.MAX_Y = 9;
    game.BASE = 3;
    // Fills the row at y 9 beyond x 9 and the column at x 9 beyond y 9. These are the cells just
    // outside the corner (9, 9) of the 10 by 10 board.
    for (int i = 10; i < 20; ++i)
        game.BOARD[i][9] = game.BOARD[9][i] = 2;
    // The corner is worth 9, the same as an empty corner on the 20 by 20 board, and (5, 5) is
    // worth the empty-centre 60. This shows the old marks are not counted.
    EXPECT_EQ(game.CALCULATE(1, 9, 9), 9);
    EXPECT_EQ(game.CALCULATE(1, 5, 5), 60);
}

} // namespace
