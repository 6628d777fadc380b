// The game as a person meets it: the window, the board, a click answered by the computer,
// fives, a full board, menu choices and closing, through the real loop on the headless display.
#include "game/rules/board.h"
#include "game/rules/tirrel.h"
#include "tests/game/window/live_game.h"
#include "win32/test_support.h"
#include "toolkit/toolkit.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

RECT window_rect(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

std::string window_title(HWND window) {
    char buffer[256] = {};
    GetWindowTextA(window, buffer, sizeof buffer);
    return buffer;
}

TEST(GameWindow, OpensCentredWithAnEmptyCheckerboardAgainstTheStrongOpponent) {
    LiveGame live;
    live.play("");
    EXPECT_EQ(live.output, Lines{"EXIT 0"});

    const RECT rect = window_rect(live.window);
    EXPECT_EQ(rect.right - rect.left, 420);
    EXPECT_EQ(rect.bottom - rect.top, 475);
    // Centred to the pixel: an odd margin leaves one pixel more on one side.
    EXPECT_LE(std::abs(rect.left + rect.right - GetSystemMetrics(SM_CXSCREEN)), 1);
    EXPECT_LE(std::abs(rect.top + rect.bottom - GetSystemMetrics(SM_CYSCREEN)), 1);
    EXPECT_NE(window_title(live.window).find("Tirrel"), std::string::npos);

    EXPECT_EQ(live.size(), 20);
    EXPECT_EQ(GetDlgItem(live.window, 401), nullptr);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            ASSERT_EQ(live.text(x, y), "");
            // A pixel inside the cell, away from where a mark would be drawn.
            const uint32_t pixel = test_support::read_pixel(live.window, board::cell_left(x) + 1,
                                                            board::cell_top(y) + 1);
            ASSERT_EQ(pixel, board::background_of(x, y)) << x << "," << y;
        }
    }
    EXPECT_EQ(live.game.MAX_X, 19);
    EXPECT_EQ(live.game.MAX_Y, 19);
    EXPECT_EQ(live.game.BUILT_MAX, 19);
    EXPECT_EQ(live.game.OPPONENT_MODE, 0);
    EXPECT_EQ(live.game.BASE, 3);
    EXPECT_EQ(live.game.DEFENCE_WEIGHT, 1);
    EXPECT_EQ(GetMenu(live.window), live.game.MENU_BAR);
    EXPECT_NE(live.game.MENU_10, nullptr);
    EXPECT_NE(live.game.MENU_20, nullptr);
}

// In a fresh process the first values of the random sequence decide the answer; every case
// runs in a process of its own.
struct FirstMoveCase {
    const char* name;
    const char* script;
    Lines output;
    int opponent_mode;
    friend void PrintTo(const FirstMoveCase& c, std::ostream* out) { *out << c.name; }
};

class FirstMove : public testing::TestWithParam<FirstMoveCase> {};

TEST_P(FirstMove, CentreIsAnsweredDiagonallyBelowLeft) {
    const FirstMoveCase& c = GetParam();
    LiveGame live;
    live.play(c.script);
    EXPECT_EQ(live.output, c.output);
    EXPECT_EQ(live.game.OPPONENT_MODE, c.opponent_mode);
    EXPECT_EQ(live.game.BOARD[10][10], 1);
    EXPECT_EQ(live.game.BOARD[9][11], 2);
    EXPECT_EQ(live.game.LAST_X, 9);
    EXPECT_EQ(live.game.LAST_Y, 11);
    EXPECT_EQ(live.shown(10, 10), 'X');
    EXPECT_EQ(live.shown(9, 11), '*');
    // The average opponent's scaled score of its move, alone at the top: no tie was drawn.
    if (c.opponent_mode == 1) {
        EXPECT_EQ(live.game.SCORE[9][11], 211.26914978027344f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    FreshProcess, FirstMove,
    testing::Values(FirstMoveCase{"Strong", "click 10 10\n", {"X 10 10", "O 9 11", "EXIT 0"}, 0},
                    FirstMoveCase{"AverageChosenFirst",
                                  "menu 3\nclick 10 10\n",
                                  {"BOARD 20", "X 10 10", "O 9 11", "EXIT 0"},
                                  1}),
    [](const testing::TestParamInfo<FirstMoveCase>& info) { return info.param.name; });

TEST(GameLoop, HighlightFollowsTheComputersLatestMove) {
    LiveGame live;
    live.play("click 10 10\nclick 3 3\n");
    ASSERT_EQ(live.output.size(), 5u);
    EXPECT_EQ(live.shown(9, 11), 'O'); // black again
    const int last_x = live.game.LAST_X, last_y = live.game.LAST_Y;
    EXPECT_EQ(live.output[3], "O " + std::to_string(last_x) + " " + std::to_string(last_y));
    EXPECT_EQ(live.shown(last_x, last_y), '*');
    EXPECT_EQ(live.shown(3, 3), 'X');
}

// A sequence in which the human, starting first in a fresh process, makes five with the
// click on (8, 9): the computer's answers follow from the fixed random sequence.
const char* const human_five =
    "click 6 6\nclick 6 7\nclick 4 6\nclick 5 5\nclick 6 4\nclick 6 5\nclick 7 3\n"
    "click 7 5\nclick 8 5\nclick 8 6\nclick 7 6\nclick 9 6\nclick 8 7\nclick 8 8\n"
    "click 8 9\n";

TEST(GameLoop, HumansFiveTurnsRedBeepsAndEndsTheGame) {
    LiveGame live;
    live.play(std::string(human_five) + "click 0 0\nclick 12 12\n");
    const Lines& out = live.output;
    ASSERT_GE(out.size(), 4u);
    // The last lines: the winning "X", the beep, no answer; the later clicks change nothing.
    EXPECT_EQ(out[out.size() - 3], "X 8 9");
    EXPECT_EQ(out[out.size() - 2], "BEEP 1000 250");
    EXPECT_EQ(out.back(), "EXIT 0");
    EXPECT_EQ(live.game.GAME_OVER, 1);
    for (int y = 5; y <= 9; ++y) EXPECT_EQ(live.shown(8, y), 'x') << y;
    EXPECT_EQ(live.shown(8, 4), '*'); // the computer's last move keeps its highlight
    EXPECT_EQ(live.text(0, 0), "");
    EXPECT_EQ(live.game.BOARD[0][0], 0);
    EXPECT_EQ(live.text(12, 12), "");
}

// The human plays far apart; the computer builds its five down column 4.
TEST(GameLoop, ComputersFiveTurnsRedAndBeeps) {
    LiveGame live;
    live.play("click 0 0\nclick 19 0\nclick 0 19\nclick 19 19\nclick 2 1\nclick 7 7\n");
    const Lines expected_end = {"X 2 1", "O 4 3", "BEEP 1000 250", "EXIT 0"};
    ASSERT_GE(live.output.size(), 4u);
    EXPECT_EQ(Lines(live.output.end() - 4, live.output.end()), expected_end);
    EXPECT_EQ(live.game.GAME_OVER, 1);
    for (int y = 3; y <= 7; ++y) EXPECT_EQ(live.shown(4, y), 'o') << y;
    EXPECT_EQ(live.text(7, 7), "");
}

// Six "X" down a column, the last one filling the gap: the lowest five turn red.
TEST(GameLoop, SixInAColumnColoursItsLowestFive) {
    LiveGame live;
    live.play("click 3 4\nshow\n", [](LiveGame& game) {
        for (int y : {2, 3, 5, 6, 7}) place_mark(game, 3, y, 1);
        for (int x : {10, 12, 14, 16, 18}) place_mark(game, x, 15, 2);
    });
    EXPECT_EQ(live.output[0], "X 3 4");
    EXPECT_EQ(live.output[1], "BEEP 1000 250");
    EXPECT_EQ(live.shown(3, 2), 'X');
    for (int y = 3; y <= 7; ++y) EXPECT_EQ(live.shown(3, y), 'x') << y;
    EXPECT_EQ(live.game.GAME_OVER, 1);
}

bool has_five(const Tirrel& game) {
    const int steps[4][2] = {{0, 1}, {1, 1}, {1, -1}, {1, 0}};
    for (int x = 0; x <= game.MAX_X; ++x) {
        for (int y = 0; y <= game.MAX_Y; ++y) {
            for (const auto& step : steps) {
                int run = 0;
                for (int k = 0; k < 5; ++k) {
                    const int cx = x + k * step[0], cy = y + k * step[1];
                    if (cx < 0 || cy < 0 || cx > game.MAX_X || cy > game.MAX_Y) break;
                    if (game.BOARD[cx][cy] == 0 || game.BOARD[cx][cy] != game.BOARD[x][y]) break;
                    ++run;
                }
                if (run == 5) return true;
            }
        }
    }
    return false;
}

// A 10 x 10 board filled in stripes that hold no five, but for one cell: the human's click
// there fills the board and leaves the computer without a move.
TEST(GameLoop, LastFreeCellLeavesTheComputerWithoutAMove) {
    LiveGame live;
    live.play("click 9 9\nclick 9 9\nclick 0 0\n", [](LiveGame& game) {
        game.game.MAX_X = game.game.MAX_Y = 9; // as the menu's "10x10", "The strong opponent"
        game.game.NEWGAME();
        for (int x = 0; x < 10; ++x)
            for (int y = 0; y < 10; ++y)
                if (x != 9 || y != 9) place_mark(game, x, y, (x / 2 + y) % 2 + 1);
    });
    EXPECT_EQ(live.output, (Lines{"X 9 9", "EXIT 0"}));
    ASSERT_FALSE(has_five(live.game));
    EXPECT_EQ(live.game.GAME_OVER, 0);
    EXPECT_EQ(live.shown(9, 9), 'X');
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 10; ++y)
            EXPECT_EQ(live.game.BOARD[x][y], x == 9 && y == 9 ? 1 : (x / 2 + y) % 2 + 1);
}

// The cells' numbers and the menu bar are all the toolkit holds as gadgets.
void expect_registry_holds_the_board(const LiveGame& live, int size) {
    ASSERT_NE(gadget_list, nullptr);
    EXPECT_EQ(gadget_list->node_count, static_cast<size_t>(2 * (size * size + 1)));
    for (int gadget = 1; gadget <= size * size; ++gadget)
        ASSERT_EQ(gadget_handle(gadget), GetDlgItem(live.window, gadget)) << gadget;
    EXPECT_EQ(gadget_handle(key_of(live.game.MENU_BAR)), live.window);
}

TEST(GameLoop, MenuChoicesStartNewGamesOfTheirSizeAndStrength) {
    LiveGame live;
    RECT before{};
    // Commands of no entry of the menu are ignored: posted as the platform posts a chosen
    // entry's command, before the script starts.
    live.play("click 10 10\nmenu 1\nclick 2 2\nmenu 1\n", [&before](LiveGame& game) {
        before = window_rect(game.window);
        for (const WORD identifier : {0, 5, 0xFFFF})
            PostMessageA(game.window, WM_COMMAND, MAKEWPARAM(identifier, 0), 0);
    });
    ASSERT_EQ(live.output.size(), 7u);
    EXPECT_EQ(live.output[2], "BOARD 10");
    EXPECT_EQ(live.output[3], "X 2 2");
    EXPECT_EQ(live.output[5], "BOARD 10"); // the same size again is a new board too
    EXPECT_EQ(live.output[6], "EXIT 0");

    const RECT after = window_rect(live.window);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(after.right - after.left, 220);
    EXPECT_EQ(after.bottom - after.top, 275);
    EXPECT_EQ(live.size(), 10);
    EXPECT_EQ(GetDlgItem(live.window, 101), nullptr);
    EXPECT_EQ(live.game.OPPONENT_MODE, 1);
    EXPECT_EQ(live.game.BUILT_MAX, 9);
    EXPECT_EQ(live.game.GAME_OVER, 0);
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 10; ++y) EXPECT_EQ(live.game.BOARD[x][y], 0);
    expect_registry_holds_the_board(live, 10);
}

TEST(GameLoop, CloseInTheMiddleOfAGameEndsTheLoop) {
    LiveGame live;
    live.play("click 10 10\nclose\nclick 1 1\n");
    EXPECT_EQ(live.output, (Lines{"X 10 10", "O 9 11", "EXIT 0"}));
    EXPECT_EQ(live.text(1, 1), "");
    expect_registry_holds_the_board(live, 20);
}

TEST(GameLoop, ClicksOffTheBoardAndOnTakenCellsChangeNothing) {
    LiveGame live;
    live.play("click 10 10\nclick 10 10\nclick 9 11\nclick -1 5\nclick 20 3\nclick 5 20\n"
              "click -100 -100\nclick 300 300\n");
    EXPECT_EQ(live.output, (Lines{"X 10 10", "O 9 11", "EXIT 0"}));
}

} // namespace
