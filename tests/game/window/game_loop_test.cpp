// The game as a person meets it: the window, the board, a click answered by the computer,
// fives, a full board, menu choices and closing, through the real loop on the headless display.
#include "game/rules/board.h"
#include "game/rules/tirrel.h"
#include "game/window/board_geometry.h"
#include "tests/game/board_pattern.h"
#include "tests/game/window/live_game.h"
#include "tests/support/scenarios/scenarios.h"
#include "toolkit/toolkit.h"
#include "win32/test_support.h"

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <string>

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
    EXPECT_EQ(window_title(live.window), "Tirrel - five in a row - The Tirrel developers");

    EXPECT_EQ(live.size(), 20);
    EXPECT_EQ(GetDlgItem(live.window, 401), nullptr);
    const test_support::ClientPixels shown = test_support::capture_client(live.window);
    ASSERT_GT(shown.width, 0) << "the client area could not be read";
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            ASSERT_EQ(live.text(x, y), "");
            // A pixel inside the cell, away from where a mark would be drawn.
            const uint32_t pixel = shown.at(board::cell_left(x) + 1, board::cell_top(y) + 1);
            ASSERT_EQ(pixel, board_pattern::background_of(x, y)) << x << "," << y;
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

// Plays a shared scenario through the real loop in this process; what it writes must be what
// the replay program writes for it.
LiveGame play_scenario(const std::string& name, const std::function<void(LiveGame&)>& setup = {}) {
    const Scenario scenario = load_scenario(name);
    LiveGame live;
    live.play(scenario.script, setup);
    EXPECT_FALSE(scenario.expected.empty() && scenario.errors.empty()) << "no scenario " << name;
    EXPECT_EQ(live.output, scenario.expected) << name;
    EXPECT_EQ(live.errors, scenario.errors) << name;
    return live;
}

// Every shared scenario, played in the game's own process, writes the lines the replay
// program must write for it. Every case runs in a process of its own, so the random sequence
// starts afresh as in the program.
class SharedScenario : public testing::TestWithParam<std::string> {};

TEST_P(SharedScenario, WritesWhatTheReplayProgramMustWrite) {
    play_scenario(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Scripts, SharedScenario, testing::ValuesIn(scenario_names()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

// In a fresh process the first values of the random sequence decide the answer.
struct FirstMoveCase {
    const char* name;
    const char* scenario;
    int opponent_mode;
    friend void PrintTo(const FirstMoveCase& c, std::ostream* out) { *out << c.name; }
};

class FirstMove : public testing::TestWithParam<FirstMoveCase> {};

TEST_P(FirstMove, CentreIsAnsweredDiagonallyBelowLeft) {
    const FirstMoveCase& c = GetParam();
    const LiveGame live = play_scenario(c.scenario);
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
    testing::Values(FirstMoveCase{"Strong", "first_move_strong", 0},
                    FirstMoveCase{"AverageChosenFirst", "first_move_average", 1}),
    [](const testing::TestParamInfo<FirstMoveCase>& info) { return info.param.name; });

// A new game goes on drawing from the random sequence where the previous one stopped: the
// same first move in the same fresh process is answered differently the second time.
struct NewGameDrawCase {
    const char* name;
    const char* script;
    Lines output;
    friend void PrintTo(const NewGameDrawCase& c, std::ostream* out) { *out << c.name; }
};

class NewGameDraws : public testing::TestWithParam<NewGameDrawCase> {};

TEST_P(NewGameDraws, WithoutRestartingTheRandomSequence) {
    LiveGame live;
    live.play(GetParam().script);
    EXPECT_EQ(live.output, GetParam().output);
}

INSTANTIATE_TEST_SUITE_P(
    FreshProcess, NewGameDraws,
    testing::Values(NewGameDrawCase{"AverageThenAverage",
                                    "menu 3\nclick 10 10\nmenu 3\nclick 10 10\n",
                                    {"BOARD 20", "X 10 10", "O 9 11", "BOARD 20", "X 10 10",
                                     "O 9 9", "EXIT 0"}},
                    NewGameDrawCase{"AverageThenStrong",
                                    "menu 3\nclick 10 10\nmenu 4\nclick 10 10\n",
                                    {"BOARD 20", "X 10 10", "O 9 11", "BOARD 20", "X 10 10",
                                     "O 11 9", "EXIT 0"}}),
    [](const testing::TestParamInfo<NewGameDrawCase>& info) { return info.param.name; });

// A gadget event whose number lies off the board (0, or one past the last cell) changes
// nothing; the cell numbered 1 or last is the control that the event reaches the game.
struct GadgetNumberCase {
    const char* name;
    int32_t max;
    int32_t gadget;
    bool is_cell;
    friend void PrintTo(const GadgetNumberCase& c, std::ostream* out) { *out << c.name; }
};

class GadgetNumbers : public testing::TestWithParam<GadgetNumberCase> {};

TEST_P(GadgetNumbers, OffTheBoardChangeNothing) {
    const GadgetNumberCase& c = GetParam();
    LiveGame live;
    live.play("show\n", [&c](LiveGame& game) {
        if (game.game.MAX_X != c.max) {
            game.game.MAX_X = game.game.MAX_Y = c.max;
            game.game.NEWGAME();
        }
        // What a click on a static control numbered c.gadget would send the window.
        PostMessageA(game.window, WM_COMMAND, MAKEWPARAM(c.gadget, STN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(game.window, 1)));
    });
    ASSERT_EQ(live.size(), c.max + 1);
    int marks = 0;
    for (int x = 0; x < 20; ++x)
        for (int y = 0; y < 20; ++y)
            marks += live.game.BOARD[x][y] != 0 ? 1 : 0;
    if (c.is_cell) {
        const board::Cell cell = board::cell_of(c.gadget, c.max);
        EXPECT_EQ(live.text(cell.x, cell.y), "X");
        EXPECT_EQ(marks, 2) << "the X and the computer's answer";
        return;
    }
    EXPECT_EQ(marks, 0);
    EXPECT_EQ(live.game.LAST_X, 0) << "the computer did not move";
    EXPECT_EQ(live.game.LAST_Y, 0);
    for (int x = 0; x <= c.max; ++x)
        for (int y = 0; y <= c.max; ++y)
            ASSERT_EQ(live.text(x, y), "") << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Numbers, GadgetNumbers,
                         testing::Values(GadgetNumberCase{"ZeroOnTheLargeBoard", 19, 0, false},
                                         GadgetNumberCase{"PastTheLargeBoard", 19, 401, false},
                                         GadgetNumberCase{"LastOfTheLargeBoard", 19, 400, true},
                                         GadgetNumberCase{"ZeroOnTheSmallBoard", 9, 0, false},
                                         GadgetNumberCase{"PastTheSmallBoard", 9, 101, false},
                                         GadgetNumberCase{"FirstOfTheSmallBoard", 9, 1, true}),
                         [](const testing::TestParamInfo<GadgetNumberCase>& info) {
                             return info.param.name;
                         });

// A new, smaller game keeps the opponent, the computer's last move and the marks outside the
// new board. The computer's first move then takes the old highlight off the cell that the old
// position names in the new board's numbering; when that number lies beyond the new board,
// nothing changes but the new move.
struct SmallerGameCase {
    const char* name;
    board::Cell last_move;                // on the large board
    std::vector<board::Cell> highlighted; // blue "O"s put on the new board
    std::vector<char> shown_after;        // what each of them shows after the computer's move
    friend void PrintTo(const SmallerGameCase& c, std::ostream* out) { *out << c.name; }
};

class SmallerGame : public testing::TestWithParam<SmallerGameCase> {};

TEST_P(SmallerGame, KeepsWhatNewGamesDoNotClear) {
    const SmallerGameCase& c = GetParam();
    LiveGame live;
    live.play("click 0 0\n", [&c](LiveGame& game) {
        Tirrel& record = game.game;
        place_mark(game, 15, 15, 2);
        place_mark(game, 12, 3, 1);
        record.OPPONENT_MODE = 1;
        record.LAST_X = c.last_move.x;
        record.LAST_Y = c.last_move.y;
        record.MAX_X = record.MAX_Y = 9;
        record.NEWGAME();
        EXPECT_EQ(record.OPPONENT_MODE, 1);
        EXPECT_EQ(record.LAST_X, c.last_move.x);
        EXPECT_EQ(record.LAST_Y, c.last_move.y);
        for (const board::Cell& cell : c.highlighted) {
            place_mark(game, cell.x, cell.y, 2);
            apply_gadget_colours(board::gadget_of(cell.x, cell.y, 9), 0, board::last_move_text,
                                 colour_text);
        }
    });
    ASSERT_EQ(live.output.size(), 3u);
    EXPECT_EQ(live.output[0], "X 0 0");
    const int32_t x = live.game.LAST_X, y = live.game.LAST_Y;
    EXPECT_EQ(live.output[1], "O " + std::to_string(x) + " " + std::to_string(y));
    EXPECT_EQ(live.shown(x, y), '*');
    for (size_t i = 0; i < c.highlighted.size(); ++i)
        EXPECT_EQ(live.shown(c.highlighted[i].x, c.highlighted[i].y), c.shown_after[i]) << i;
    EXPECT_EQ(live.game.OPPONENT_MODE, 1);
    EXPECT_EQ(live.game.BOARD[15][15], 2) << "cells outside the new board are kept";
    EXPECT_EQ(live.game.BOARD[12][3], 1);
}

INSTANTIATE_TEST_SUITE_P(
    LastMoves, SmallerGame,
    testing::Values(
        // (12, 3) is gadget 43 in the new numbering, cell (2, 4); gadget 73, cell (2, 7), in
        // the old one.
        SmallerGameCase{"InsideTheNewNumbering", {12, 3}, {{2, 4}, {2, 7}}, {'O', '*'}},
        // (15, 15) is gadget 166, beyond the 100 cells; 66 is cell (5, 6).
        SmallerGameCase{"BeyondTheNewBoard", {15, 15}, {{5, 6}, {2, 4}}, {'*', '*'}}),
    [](const testing::TestParamInfo<SmallerGameCase>& info) { return info.param.name; });

TEST(GameLoop, HighlightFollowsTheComputersLatestMove) {
    const LiveGame live = play_scenario("highlight_follows");
    ASSERT_GE(live.output.size(), 5u);
    EXPECT_EQ(live.shown(9, 11), 'O'); // black again
    EXPECT_EQ(live.game.LAST_X, 9);
    EXPECT_EQ(live.game.LAST_Y, 10);
    EXPECT_EQ(live.output[3], "O 9 10");
    EXPECT_EQ(live.shown(9, 10), '*');
    EXPECT_EQ(live.shown(3, 3), 'X');
}

// The human, starting first in a fresh process, makes five with the click on (8, 9): the
// computer's answers follow from the fixed random sequence.
TEST(GameLoop, HumansFiveTurnsRedBeepsAndEndsTheGame) {
    const LiveGame live = play_scenario("human_five");
    const Lines& out = live.output;
    ASSERT_EQ(out.size(), 28u + 2u + 20u + 1u);
    // The winning "X", the beep, no answer; the later clicks change nothing.
    EXPECT_EQ(out[28], "X 8 9");
    EXPECT_EQ(out[29], "BEEP 1000 250");
    EXPECT_EQ(out.back(), "EXIT 0");
    EXPECT_EQ(live.game.GAME_OVER, 1);
    for (int y = 5; y <= 9; ++y)
        EXPECT_EQ(live.shown(8, y), 'x') << y;
    EXPECT_EQ(live.shown(8, 4), '*'); // the computer's last move keeps its highlight
    EXPECT_EQ(live.text(0, 0), "");
    EXPECT_EQ(live.game.BOARD[0][0], 0);
    EXPECT_EQ(live.text(12, 12), "");
}

// The human plays far apart; the computer builds its five down column 4. The click after the
// five changes nothing.
TEST(GameLoop, ComputersFiveTurnsRedAndBeeps) {
    const LiveGame live = play_scenario("computer_five");
    const Lines& out = live.output;
    ASSERT_EQ(out.size(), 11u + 20u + 1u);
    EXPECT_EQ(Lines(out.begin() + 8, out.begin() + 11), (Lines{"X 2 1", "O 4 3", "BEEP 1000 250"}));
    EXPECT_EQ(out.back(), "EXIT 0");
    EXPECT_EQ(live.game.GAME_OVER, 1);
    for (int y = 3; y <= 7; ++y)
        EXPECT_EQ(live.shown(4, y), 'o') << y;
    EXPECT_EQ(live.text(7, 7), "");
}

// Six "X" down a column, the last one filling the gap: the lowest five turn red.
TEST(GameLoop, SixInAColumnColoursItsLowestFive) {
    LiveGame live;
    live.play("click 3 4\nshow\n", [](LiveGame& game) {
        for (int y : {2, 3, 5, 6, 7})
            place_mark(game, 3, y, 1);
        for (int x : {10, 12, 14, 16, 18})
            place_mark(game, x, 15, 2);
    });
    EXPECT_EQ(live.output[0], "X 3 4");
    EXPECT_EQ(live.output[1], "BEEP 1000 250");
    EXPECT_EQ(live.shown(3, 2), 'X');
    for (int y = 3; y <= 7; ++y)
        EXPECT_EQ(live.shown(3, y), 'x') << y;
    EXPECT_EQ(live.game.GAME_OVER, 1);
}

// A 10 x 10 board filled in stripes that hold no five, but for one cell: the human's click
// there fills the board and leaves the computer without a move.
TEST(GameLoop, LastFreeCellLeavesTheComputerWithoutAMove) {
    LiveGame live;
    live.play("click 9 9\nclick 9 9\nclick 0 0\n", [](LiveGame& game) {
        game.game.MAX_X = game.game.MAX_Y = 9; // as the menu's "10х10", "The strong opponent"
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
    RECT before{};
    // Commands of no entry of the menu are ignored: posted as the platform posts a chosen
    // entry's command, before the script starts.
    const LiveGame live = play_scenario("small_board_again", [&before](LiveGame& game) {
        before = window_rect(game.window);
        for (const WORD identifier : {0, 5, 0xFFFF})
            PostMessageA(game.window, WM_COMMAND, MAKEWPARAM(identifier, 0), 0);
    });
    ASSERT_EQ(live.output.size(), 7u);
    EXPECT_EQ(live.output[2], "BOARD 10");
    EXPECT_EQ(live.output[3], "X 2 2");
    EXPECT_EQ(live.output[4], "O 4 2");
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
        for (int y = 0; y < 10; ++y)
            EXPECT_EQ(live.game.BOARD[x][y], 0);
    expect_registry_holds_the_board(live, 10);
}

TEST(GameLoop, CloseInTheMiddleOfAGameEndsTheLoop) {
    const LiveGame live = play_scenario("close_ends_the_script");
    EXPECT_EQ(live.output, (Lines{"X 10 10", "O 9 11", "EXIT 0"}));
    EXPECT_EQ(live.text(0, 0), "");
    EXPECT_EQ(live.game.BOARD[0][0], 0);
    expect_registry_holds_the_board(live, 20);
}

TEST(GameLoop, ClicksOffTheBoardAndOnTakenCellsChangeNothing) {
    const LiveGame live = play_scenario("clicks_off_the_board");
    EXPECT_EQ(live.output, (Lines{"X 10 10", "O 9 11", "EXIT 0"}));
    EXPECT_EQ(live.game.BOARD[10][10], 1);
    EXPECT_EQ(live.game.BOARD[9][11], 2);
    int marks = 0;
    for (int x = 0; x < 20; ++x)
        for (int y = 0; y < 20; ++y)
            marks += live.game.BOARD[x][y] != 0;
    EXPECT_EQ(marks, 2);
}

} // namespace
