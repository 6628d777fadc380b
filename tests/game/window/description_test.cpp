// What the game publishes for players who cannot see the board, recorded by a double of the
// description calls while the real loop plays: announcements, cells' names and the cursor.
#include "game/window/description_calls.h"
#include "tests/game/window/live_game.h"
#include "tests/support/scenarios/scenarios.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// What the double heard. Process-wide because the calls are plain functions.
struct Heard {
    // Each entry is one call describing the whole board: its columns, its rows and the opponent.
    Lines boards;        // "20 x 20 strong"
    Lines announcements; // "move_pair: You k10. Computer j9."
    Lines cursors;       // "10 10 shown"
    Lines move_lists;
    std::map<std::string, std::string> cell_names; // the latest name of each cell, by "x,y"
    // Counts every cell call, repeats included, while cell_names keeps only one entry per cell.
    int cell_calls = 0;
};
// play_heard resets it before each game, so one test's calls never show up in the next.
Heard heard;

// Gives the prefix that recorded announcements carry, as in "move_pair: ...". "?" is returned only
// for a value outside the three enumerators, which the switch lets fall through.
const char* kind_name(AnnouncementKind kind) {
    switch (kind) {
    case AnnouncementKind::new_game:
        return "new_game";
    case AnnouncementKind::move_pair:
        return "move_pair";
    case AnnouncementKind::game_end:
        return "game_end";
    }
    return "?";
}

// Captureless lambdas in the order of DescriptionCalls's members: the board, each cell, the
// cursor, an announcement and the list of moves. Each one writes into heard.
const DescriptionCalls recording = {
    [](int32_t columns, int32_t rows, Opponent opponent) {
        // For example, 20, 20 and the strong opponent give "20 x 20 strong". Any opponent other
        // than average is written as strong.
        heard.boards.push_back(std::to_string(columns) + " x " + std::to_string(rows) +
                               (opponent == Opponent::average ? " average" : " strong"));
    },
    [](int32_t x, int32_t y, CellContent, bool, bool, const char* name) {
        // The content and both flags are ignored. A later call overwrites the cell's earlier name,
        // so "10,10" goes from "k10, empty" to "k10, X".
        heard.cell_names[std::to_string(x) + "," + std::to_string(y)] = name;
        ++heard.cell_calls;
    },
    [](int32_t x, int32_t y, bool shown) {
        // Appended rather than replaced, so the list holds the cursor's whole history in order.
        heard.cursors.push_back(std::to_string(x) + " " + std::to_string(y) +
                                (shown ? " shown" : " hidden"));
    },
    [](AnnouncementKind kind, const char* text) {
        heard.announcements.push_back(std::string(kind_name(kind)) + ": " + text);
    },
    [](const char* text) { heard.move_lists.push_back(text); },
};

// The first announcement of a fresh loop, which starts on the 20 by 20 board against the strong
// opponent.
const std::string new_large_game =
    "new_game: New game on the 20 by 20 board against the strong opponent.";

Heard play_heard(const std::string& script) {
    heard = Heard{};
    // Installed before LiveGame is built, so the calls for the first board are heard too.
    set_description_calls(recording);
    LiveGame live;
    live.play(script);
    // Put back before returning, so no later game in this process writes into heard.
    set_description_calls(no_description);
    EXPECT_EQ(live.errors, "");
    return heard;
}

std::string script_of(const std::string& scenario) {
    const Scenario loaded = load_scenario(scenario);
    // An empty script is taken to mean that the scenario could not be found.
    EXPECT_FALSE(loaded.script.empty()) << "no scenario " << scenario;
    return loaded.script;
}

TEST(Description, StartsWithTheFirstBoardItsCellsTheCursorAndTheNewGame) {
    const Heard start = play_heard("");
    EXPECT_EQ(start.boards, Lines{"20 x 20 strong"});
    // One call for each of the 20 x 20 cells.
    EXPECT_EQ(start.cell_calls, 400);
    // Column letters count x from a, and rows count down from the board's size: (4, 15) is e and
    // 20 - 15, that is e5.
    EXPECT_EQ(start.cell_names.at("0,0"), "a20, empty");
    EXPECT_EQ(start.cell_names.at("19,19"), "t1, empty");
    EXPECT_EQ(start.cell_names.at("4,15"), "e5, empty");
    EXPECT_EQ(start.cursors, Lines{"10 10 hidden"});
    EXPECT_EQ(start.announcements, Lines{new_large_game});
    EXPECT_EQ(start.move_lists, Lines{"No moves yet."});
}

// Announcements, the list of moves and the cells' names after whole games or parts of them.
struct AnnouncementCase {
    const char* name;
    std::string script;
    Lines announcements;
    std::string moves; // the latest list of moves; not checked when empty
    std::map<std::string, std::string> cells;
    friend void PrintTo(const AnnouncementCase& c, std::ostream* out) { *out << c.name; }
};

class Announcements : public testing::TestWithParam<AnnouncementCase> {};

TEST_P(Announcements, SayEachMovePairTheEndAndNewGames) {
    const AnnouncementCase& c = GetParam();
    const Heard game = play_heard(c.script);
    const Lines& said = game.announcements;
    // Only the last announcements.size() announcements are compared, so a case can list just the
    // end of a long game. The assertion keeps the subtraction inside the vector.
    ASSERT_GE(said.size(), c.announcements.size());
    EXPECT_EQ(Lines(said.end() - static_cast<ptrdiff_t>(c.announcements.size()), said.end()),
              c.announcements);
    // The list of moves must have been published at least once, even when its text is not checked.
    ASSERT_FALSE(game.move_lists.empty());
    if (!c.moves.empty()) {
        EXPECT_EQ(game.move_lists.back(), c.moves);
    }
    // Only the listed cells are checked. A cell that was never described makes at() throw, which
    // fails the test.
    for (const auto& [cell, name] : c.cells)
        EXPECT_EQ(game.cell_names.at(cell), name) << cell;
}

// (9, 11) on the 20 board is j and 20 - 11, that is j9. (9, 9) on the 10 board is j1.
INSTANTIATE_TEST_SUITE_P(
    Games, Announcements,
    testing::Values(
        AnnouncementCase{
            "TwoMovePairs",
            "click 10 10\nclick 11 10\n",
            {new_large_game, "move_pair: You k10. Computer j9.",
             "move_pair: You l10. Computer j10."},
            "Moves so far: 1. You k10, computer j9. 2. You l10, computer j10.",
            {{"10,10", "k10, X"}, {"9,11", "j9, O"}, {"9,10", "j10, O, the computer's last move"}}},
        AnnouncementCase{"TakenCellSaysNothing",
                         "click 10 10\nclick 9 11\nclick 10 10\n",
                         {new_large_game, "move_pair: You k10. Computer j9."},
                         "Moves so far: 1. You k10, computer j9.",
                         {}},
        AnnouncementCase{"HumansFive",
                         script_of("human_five"),
                         {"game_end: You i11. Five in a row: you win."},
                         "",
                         {{"8,9", "i11, X, in the five"},
                          {"8,5", "i15, X, in the five"},
                          {"8,4", "i16, O, the computer's last move"},
                          {"6,6", "g14, X"}}},
        AnnouncementCase{"ComputersFive",
                         script_of("computer_five"),
                         {"game_end: You c19. Computer e17. Five in a row: the computer wins."},
                         "",
                         {{"4,3", "e17, O, the computer's last move, in the five"},
                          {"4,7", "e13, O, in the five"}}},
        AnnouncementCase{"FullBoard",
                         script_of("full_board_without_five"),
                         {"game_end: You a2. Computer j2. The board is full: a draw."},
                         "",
                         {}},
        AnnouncementCase{"NewGameOfTheMenu",
                         "click 10 10\nmenu 1\n",
                         {"move_pair: You k10. Computer j9.",
                          "new_game: New game on the 10 by 10 board against the average "
                          "opponent."},
                         "No moves yet.",
                         {{"0,0", "a10, empty"}, {"9,9", "j1, empty"}}}),
    [](const testing::TestParamInfo<AnnouncementCase>& info) { return info.param.name; });

// The cursor as board keys, clicks and new games move, show and hide it.
TEST(Description, FollowsTheCursor) {
    // Traced: hidden at 10 10 at the start; the first left only shows it; the second moves it to 9
    // 10; ctrl+home goes to 0 0. The click hides it where it is, not on the clicked cell. Down
    // then only shows it again, and menu 2 centres it hidden on the 10 board at 5 5.
    const Heard game =
        play_heard("key left\nkey left\nkey ctrl+home\nclick 0 5\nkey down\nmenu 2\n");
    EXPECT_EQ(game.cursors, (Lines{"10 10 hidden", "10 10 shown", "9 10 shown", "0 0 shown",
                                   "0 0 hidden", "0 0 shown", "5 5 hidden"}));
}

} // namespace
