// Finding five in a row: which line is reported, which cells turn red, and when none is.
#include "game/rules/board.h"
#include "game/rules/tirrel.h"
#include "game/rules/window_calls.h"
#include "tests/game/rules/engine_doubles.h"
#include "tests/game/rules/engine_positions.h"

#include <gtest/gtest.h>

namespace {

using engine_doubles::Call;

// One case: the board's last index, the marks to place, and the cells expected to turn red in the
// order they are coloured.
struct FiveCase {
    const char* name;
    int max;
    std::vector<Mark> marks;
    std::vector<Mark> red; // the cells coloured, in order; empty when no five is found
};

class EndAnalyze : public testing::TestWithParam<FiveCase> {
  protected:
    // The log is cleared before each case, so only END_ANALYZE's own calls are compared.
    void SetUp() override { engine_doubles::reset(); }
};

TEST_P(EndAnalyze, ReportsTheFirstFiveInScanOrderAndColoursItRed) {
    const FiveCase& c = GetParam();
    Tirrel game = game_with(c.max, c.marks);
    // A copy of the record, used to check that finding a five never changes a mark.
    const Tirrel before = game;

    const int32_t result = game.END_ANALYZE();

    std::vector<Call> expected;
    // Each red cell is expected as one colours call with background 0, five_text and colour_text.
    // No text or beep call may appear, because the move makes the beep, not END_ANALYZE.
    for (const Mark& cell : c.red)
        expected.push_back({Call::Kind::colours,
                            board::gadget_of(cell.x, cell.y, c.max),
                            0,
                            board::five_text,
                            colour_text,
                            {}});
    EXPECT_EQ(engine_doubles::calls, expected);
    // The result and GAME_OVER are both 1 exactly when a five is coloured, and 0 otherwise.
    EXPECT_EQ(result, c.red.empty() ? 0 : 1);
    EXPECT_EQ(game.GAME_OVER, c.red.empty() ? 0 : 1);
    for (int x = 0; x < 20; ++x)
        for (int y = 0; y < 20; ++y)
            ASSERT_EQ(game.BOARD[x][y], before.BOARD[x][y]);
}

// The expected red lines show the scan order. Each five is reported from its cell with the
// smallest x, and for a vertical line from its lowest (largest-y) five. Columns are scanned before
// rows, and at a shared cell a vertical line beats a horizontal one. On a board with last index 9,
// marks past index 9 are not read even when they complete a five in the array.
INSTANTIATE_TEST_SUITE_P(
    Positions, EndAnalyze,
    testing::Values(
        FiveCase{"EmptyBoard", 19, {}, {}},
        FiveCase{"FoursEverywhere",
                 19,
                 line(0, 0, 1, 0, 4, 1) + line(10, 3, 0, 1, 4, 2) + line(5, 10, 1, 1, 4, 1) +
                     line(15, 15, 1, -1, 4, 2),
                 {}},
        FiveCase{"FourAndAnOtherMark", 19, line(3, 3, 1, 0, 4, 1) + line(7, 3, 1, 0, 1, 2), {}},
        FiveCase{"AcrossTopRow", 19, line(0, 0, 1, 0, 5, 1), line(0, 0, 1, 0, 5, 1)},
        FiveCase{"DownLastColumn", 19, line(19, 15, 0, 1, 5, 2), line(19, 15, 0, 1, 5, 2)},
        FiveCase{"AcrossLastRow", 19, line(15, 19, 1, 0, 5, 1), line(15, 19, 1, 0, 5, 1)},
        FiveCase{"DiagonalIntoLastCorner", 19, line(15, 15, 1, 1, 5, 2), line(15, 15, 1, 1, 5, 2)},
        FiveCase{"DiagonalIntoLastCornerSmallBoard", 9, line(5, 5, 1, 1, 5, 1),
                 line(5, 5, 1, 1, 5, 1)},
        FiveCase{"DownLastColumnSmallBoard", 9, line(9, 5, 0, 1, 5, 2), line(9, 5, 0, 1, 5, 2)},
        FiveCase{"UpRightFoundAtItsLowerEnd", 19, line(4, 0, -1, 1, 5, 1), line(0, 4, 1, -1, 5, 1)},
        FiveCase{"SixDownColoursTheLowestFive", 19, line(3, 2, 0, 1, 6, 2), line(3, 3, 0, 1, 5, 2)},
        FiveCase{"SixAcrossColoursTheFirstFive", 19, line(2, 5, 1, 0, 6, 1),
                 line(2, 5, 1, 0, 5, 1)},
        FiveCase{"SixDiagonalColoursTheFirstFive", 19, line(4, 4, 1, 1, 6, 2),
                 line(4, 4, 1, 1, 5, 2)},
        FiveCase{"DownBeatsAcrossAtTheSameCell", 19,
                 line(5, 5, 0, 1, 5, 1) + line(6, 5, 1, 0, 4, 1), line(5, 5, 0, 1, 5, 1)},
        FiveCase{"EarlierColumnWins", 19, line(8, 2, 0, 1, 5, 1) + line(3, 12, 1, 0, 5, 2),
                 line(3, 12, 1, 0, 5, 2)},
        FiveCase{"MarksLeftBeyondASmallBoardAreNotRead",
                 9,
                 line(7, 0, 1, 0, 5, 1) + line(0, 8, 0, 1, 5, 2),
                 {}}),
    [](const testing::TestParamInfo<FiveCase>& info) { return info.param.name; });

// A second call on a finished game colours the same cells in the same order and leaves GAME_OVER
// at 1.
TEST(EndAnalyzeAgain, FindsTheSameLineOnAFinishedGame) {
    engine_doubles::reset();
    Tirrel game = game_with(19, line(2, 2, 1, 1, 5, 1));
    ASSERT_EQ(game.END_ANALYZE(), 1);
    const std::vector<Call> first = engine_doubles::calls;
    engine_doubles::reset();
    EXPECT_EQ(game.END_ANALYZE(), 1);
    EXPECT_EQ(engine_doubles::calls, first);
    EXPECT_EQ(game.GAME_OVER, 1);
}

} // namespace
