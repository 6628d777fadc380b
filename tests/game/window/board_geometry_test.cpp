// Where the game's window puts its cells, and its outer size for each board.
#include "game/window/board_geometry.h"

#include <gtest/gtest.h>

namespace {

TEST(BoardGeometry, CellsSitInTheClientAreaTwentyPixelsApart) {
    EXPECT_EQ(board::cell_left(0), 2);
    EXPECT_EQ(board::cell_top(0), 8);
    EXPECT_EQ(board::cell_left(19), 382);
    EXPECT_EQ(board::cell_top(19), 388);
}

TEST(BoardGeometry, WindowSizeFollowsTheBoard) {
    EXPECT_EQ(board::window_width(19), 420);
    EXPECT_EQ(board::window_height(19), 475);
    EXPECT_EQ(board::window_width(9), 220);
    EXPECT_EQ(board::window_height(9), 275);
}

} // namespace
