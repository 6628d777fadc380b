// tirrel-replay as its users run it: a script on standard input, what changed on standard
// output, errors on standard error, and the exit code.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "tests/support/scenarios/scenarios.h"

namespace {

using Lines = std::vector<std::string>;

struct Replay {
    Lines output;
    std::string errors;
    int exit_code = -1;
};

std::string read_file(const std::string& path) {
    std::ifstream file(path);
    std::stringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

Replay run_replay(const std::string& script) {
    const std::string base = testing::TempDir() + "replay_" + std::to_string(getpid());
    std::ofstream(base + ".in") << script;
    const std::string command = std::string("'") + TIRREL_REPLAY_PATH + "' < '" + base +
                                ".in' > '" + base + ".out' 2> '" + base + ".err'";
    const int status = std::system(command.c_str());
    Replay replay;
    replay.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream lines(read_file(base + ".out"));
    for (std::string line; std::getline(lines, line);) replay.output.push_back(line);
    replay.errors = read_file(base + ".err");
    for (const char* suffix : {".in", ".out", ".err"}) std::remove((base + suffix).c_str());
    return replay;
}

// The script's own lines, beside the game's scenarios (tests/replay/scripts/, which every
// build replays): input with nothing to perform.
struct ScriptCase {
    const char* name;
    std::string script;
    Lines output;
    friend void PrintTo(const ScriptCase& c, std::ostream* out) { *out << c.name; }
};

class ReplayScript : public testing::TestWithParam<ScriptCase> {};

TEST_P(ReplayScript, WritesWhatChangedOnTheScreen) {
    const ScriptCase& c = GetParam();
    const Replay replay = run_replay(c.script);
    EXPECT_EQ(replay.output, c.output);
    EXPECT_EQ(replay.errors, "");
    EXPECT_EQ(replay.exit_code, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, ReplayScript,
    testing::Values(ScriptCase{"NothingToDo", "", {"EXIT 0"}},
                    ScriptCase{"CommentsAndBlankLines", "# a comment\n\n   \n#click 1 1\n", {"EXIT 0"}},
                    // Cells whose centres lie on the menu bar, the caption (its close button
                    // too) and the frame are clicked beside the window.
                    ScriptCase{"ClicksOnTheWindowsEdges",
                               "click 1 -1\nclick 19 -2\nclick 19 -3\nclick -1 10\nclick 20 20\nclick 10 10\n",
                               {"X 10 10", "O 9 11", "EXIT 0"}}),
    [](const testing::TestParamInfo<ScriptCase>& info) { return info.param.name; });

// Runs a shared scenario through the program; it must write exactly the expected lines.
Replay replay_scenario(const std::string& name) {
    const Scenario scenario = load_scenario(name);
    const Replay replay = run_replay(scenario.script);
    EXPECT_FALSE(scenario.expected.empty()) << "no scenario " << name;
    EXPECT_EQ(replay.output, scenario.expected) << name;
    EXPECT_EQ(replay.errors, "");
    EXPECT_EQ(replay.exit_code, 0);
    return replay;
}

// On the 10 x 10 board a click on (10, 10) lies off the board and does nothing.
TEST(ReplayMenus, NewGameAfterAMenuChoiceIsPlayedOnTheNewBoard) {
    const Replay replay = replay_scenario("new_game_after_menu");
    ASSERT_EQ(replay.output.size(), 5u + 10u + 1u);
    EXPECT_EQ(replay.output[2], "BOARD 10");
    EXPECT_EQ(replay.output[3], "X 9 9");
    EXPECT_EQ(replay.output[4], "O 5 5");
    EXPECT_EQ(replay.output[5].size(), 10u);
    EXPECT_EQ(replay.output[10][5], '*');
    EXPECT_EQ(replay.output[14][9], 'X');
}

// From a fresh start the human makes five with the click on (8, 9).
TEST(ReplayFives, HumansFiveIsRedWithABeepAndLaterClicksAreIgnored) {
    const Replay replay = replay_scenario("human_five");
    const Lines& out = replay.output;
    ASSERT_EQ(out.size(), 28u + 2u + 20u + 1u);
    EXPECT_EQ(out[28], "X 8 9");
    EXPECT_EQ(out[29], "BEEP 1000 250");
    const Lines board(out.begin() + 30, out.begin() + 50);
    for (int y = 5; y <= 9; ++y) EXPECT_EQ(board[static_cast<size_t>(y)][8], 'x') << y;
    EXPECT_EQ(board[0][0], '.');
    EXPECT_EQ(board[12][12], '.');
    EXPECT_EQ(out.back(), "EXIT 0");
}

TEST(ReplayFives, ComputersFiveIsRedWithABeep) {
    const Replay replay = replay_scenario("computer_five");
    const Lines& out = replay.output;
    ASSERT_EQ(out.size(), 10u + 1u + 20u + 1u);
    EXPECT_EQ(out[9], "O 4 3");
    EXPECT_EQ(out[10], "BEEP 1000 250");
    for (int y = 3; y <= 7; ++y) EXPECT_EQ(out[static_cast<size_t>(11 + y)][4], 'o') << y;
    EXPECT_EQ(out.back(), "EXIT 0");
}

// A whole 10 x 10 game against the strong opponent that fills the board without a five.
TEST(ReplayFullBoard, TenByTenFillsWithoutAFive) {
    const Replay replay = replay_scenario("full_board_without_five");
    const Lines& out = replay.output;
    ASSERT_EQ(out.size(), 1u + 100u + 10u + 1u);
    for (const std::string& line : out) EXPECT_EQ(line.find("BEEP"), std::string::npos);
    for (size_t row = 101; row < 111; ++row) {
        EXPECT_EQ(out[row].size(), 10u);
        EXPECT_EQ(out[row].find('.'), std::string::npos) << out[row];
    }
}

struct MalformedCase {
    const char* name;
    std::string bad_line;
    friend void PrintTo(const MalformedCase& c, std::ostream* out) { *out << c.name; }
};

class ReplayMalformed : public testing::TestWithParam<MalformedCase> {};

// The error names the line; the lines before it were performed and nothing after it is.
TEST_P(ReplayMalformed, StopsWithAnErrorNamingTheLine) {
    const MalformedCase& c = GetParam();
    const Replay replay = run_replay("# start\nclick 10 10\n\n" + c.bad_line + "\nclick 0 0\nclose\n");
    EXPECT_EQ(replay.exit_code, 2);
    EXPECT_EQ(replay.output, (Lines{"X 10 10", "O 9 11"}));
    EXPECT_NE(replay.errors.find("line 4"), std::string::npos) << replay.errors;
    EXPECT_NE(replay.errors.find(c.bad_line), std::string::npos) << replay.errors;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ReplayMalformed,
    testing::Values(MalformedCase{"UnknownWord", "jump 1 2"}, MalformedCase{"ClickOneNumber", "click 5"},
                    MalformedCase{"ClickThreeNumbers", "click 1 2 3"},
                    MalformedCase{"ClickNotANumber", "click a 2"},
                    MalformedCase{"ClickFraction", "click 1.5 2"},
                    MalformedCase{"ClickTooFar", "click 99999999999 0"},
                    MalformedCase{"ClickPixelBeyondRange", "click 200000000 0"},
                    MalformedCase{"MenuWithoutNumber", "menu"}, MalformedCase{"MenuTwoNumbers", "menu 1 2"},
                    MalformedCase{"CloseWithArgument", "close now"}, MalformedCase{"ShowWithArgument", "show 1"},
                    MalformedCase{"UpperCase", "CLICK 1 2"}, MalformedCase{"IndentedComment", "  # note"}),
    [](const testing::TestParamInfo<MalformedCase>& info) { return info.param.name; });

// The five operations of the game record are in the program's dynamic symbol table.
TEST(ReplayProgram, ExportsTheGamesFiveOperations) {
    const std::string listing_path = testing::TempDir() + "replay_symbols_" + std::to_string(getpid());
    const std::string command =
        std::string("nm -D --defined-only '") + TIRREL_REPLAY_PATH + "' > '" + listing_path + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string listing = read_file(listing_path);
    std::remove(listing_path.c_str());
    for (const char* symbol : {"_ZN6Tirrel7NEWGAMEEv", "_ZN6Tirrel3GUIEv", "_ZN6Tirrel11END_ANALYZEEv",
                               "_ZN6Tirrel9CALCULATEEiii", "_ZN6Tirrel2IIEv"})
        EXPECT_NE(listing.find(std::string(" T ") + symbol + "\n"), std::string::npos) << symbol;
    EXPECT_EQ(listing.find("_Z12run_main_procedurev"), std::string::npos)
        << "only the five operations are exported";
}

} // namespace
