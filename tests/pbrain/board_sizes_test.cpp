// The game's evaluation on every board the brain accepts, 5 x 5 to 20 x 20: the whole-board
// values the computer move uses must be CALCULATE's, cell by cell, on each of them, and the
// move must stay on the board in use.
#include "game/rules/cell_values.h"
#include "game/rules/computer_choice.h"
#include "game/rules/tirrel.h"

#include <gtest/gtest.h>
#include <random>

namespace {

Tirrel empty_game(int size) {
    Tirrel game{};
    game.MAX_X = game.MAX_Y = size - 1;
    game.DEFENCE_WEIGHT = 1;
    game.BASE = 3;
    return game;
}

class EveryBoardSize : public testing::TestWithParam<int> {};

TEST_P(EveryBoardSize, WholeBoardValuesAreCalculatesOnRandomPositions) {
    const int size = GetParam();
    std::mt19937 generator(static_cast<unsigned>(size));
    for (int density : {0, 10, 30, 60, 90}) {
        Tirrel game = empty_game(size);
        // Stones outside the board in use, left from a larger one, must not count.
        for (auto& column : game.BOARD)
            for (int32_t& cell : column)
                cell = 1;
        for (int x = 0; x < size; ++x)
            for (int y = 0; y < size; ++y)
                game.BOARD[x][y] = static_cast<int>(generator() % 100) < density
                                       ? static_cast<int32_t>(1 + generator() % 2)
                                       : 0;
        CellValues values;
        value_all_cells(game, values);
        for (int x = 0; x < size; ++x) {
            for (int y = 0; y < size; ++y) {
                if (game.BOARD[x][y] != 0) continue;
                ASSERT_EQ(values.computer[x][y], game.CALCULATE(2, x, y))
                    << size << "x" << size << " density " << density << " at " << x << "," << y;
                ASSERT_EQ(values.human[x][y], game.CALCULATE(1, x, y))
                    << size << "x" << size << " density " << density << " at " << x << "," << y;
            }
        }
    }
}

TEST_P(EveryBoardSize, MovesStayOnTheBoardUntilItIsFull) {
    const int size = GetParam();
    Tirrel game = empty_game(size);
    for (auto& column : game.BOARD)
        for (int32_t& cell : column)
            cell = 1;
    for (int x = 0; x < size; ++x)
        for (int y = 0; y < size; ++y)
            game.BOARD[x][y] = 0;
    for (int placed = 0; placed < size * size; ++placed) {
        const std::optional<board::Cell> move = choose_computer_move(game);
        ASSERT_TRUE(move.has_value()) << "with " << placed << " stones";
        ASSERT_LT(move->x, size);
        ASSERT_LT(move->y, size);
        ASSERT_EQ(game.BOARD[move->x][move->y], 0);
        game.BOARD[move->x][move->y] = placed % 2 == 0 ? 1 : 2;
    }
    EXPECT_FALSE(choose_computer_move(game).has_value());
}

INSTANTIATE_TEST_SUITE_P(Sizes, EveryBoardSize, testing::Range(5, 21));

// The centre of the 5 x 5 board lies in one window each way; a corner in three.
TEST(SmallestBoard, CellIsWorthTheWindowsOfFiveThroughIt) {
    Tirrel game = empty_game(5);
    EXPECT_EQ(game.CALCULATE(2, 2, 2), 4 * 3);
    EXPECT_EQ(game.CALCULATE(1, 0, 0), 3 * 3);
    EXPECT_EQ(game.CALCULATE(2, 1, 0), 2 * 3);
}

} // namespace
