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

Lines rows_of_dots(int rows, int width) {
    return Lines(static_cast<size_t>(rows), std::string(static_cast<size_t>(width), '.'));
}

Lines concat(std::initializer_list<Lines> parts) {
    Lines all;
    for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, ReplayScript,
    testing::Values(
        ScriptCase{"NothingToDo", "", {"EXIT 0"}},
        ScriptCase{"CommentsAndBlankLines", "# a comment\n\n   \n#click 1 1\n", {"EXIT 0"}},
        ScriptCase{"FirstMoveAgainstTheStrongOpponent", "click 10 10\n", {"X 10 10", "O 9 11", "EXIT 0"}},
        ScriptCase{"FirstMoveAfterChoosingTheAverageOpponent",
                   "menu 3\nclick 10 10\n",
                   {"BOARD 20", "X 10 10", "O 9 11", "EXIT 0"}},
        ScriptCase{"ShowMarksTheLatestMoveInBlue",
                   "click 10 10\nshow\n",
                   concat({{"X 10 10", "O 9 11"}, rows_of_dots(10, 20), {"..........X........."},
                           {".........*.........."}, rows_of_dots(8, 20), {"EXIT 0"}})},
        ScriptCase{"MenusInTheMiddleOfAGame",
                   "click 10 10\nmenu 2\nshow\nmenu 0\nmenu 7\nmenu 4\nclick 0 0\n",
                   concat({{"X 10 10", "O 9 11", "BOARD 10"}, rows_of_dots(10, 10), {"BOARD 20", "X 0 0",
                           "O 4 4", "EXIT 0"}})},
        ScriptCase{"CloseInTheMiddleOfAGame",
                   "click 10 10\nclose\nclick 0 0\nbad line after the close\n",
                   {"X 10 10", "O 9 11", "EXIT 0"}},
        ScriptCase{"ClicksOffTheBoardAndOnTakenCells",
                   "click 10 10\nclick 10 10\nclick 9 11\nclick -1 0\nclick 0 20\nclick 5000 5000\n",
                   {"X 10 10", "O 9 11", "EXIT 0"}}),
    [](const testing::TestParamInfo<ScriptCase>& info) { return info.param.name; });

// On the 10 x 10 board a click on (10, 10) lies off the board and does nothing.
TEST(ReplayMenus, NewGameAfterAMenuChoiceIsPlayedOnTheNewBoard) {
    const Replay replay = run_replay("click 10 10\nmenu 1\nclick 9 9\nclick 10 10\nshow\n");
    ASSERT_EQ(replay.exit_code, 0);
    ASSERT_EQ(replay.output.size(), 5u + 10u + 1u);
    EXPECT_EQ(replay.output[2], "BOARD 10");
    EXPECT_EQ(replay.output[3], "X 9 9");
    EXPECT_EQ(replay.output[4].substr(0, 2), "O ");
    EXPECT_EQ(replay.output[5].size(), 10u);
}

// From a fresh start the human makes five with the click on (8, 9).
const char* const human_five =
    "click 6 6\nclick 6 7\nclick 4 6\nclick 5 5\nclick 6 4\nclick 6 5\nclick 7 3\n"
    "click 7 5\nclick 8 5\nclick 8 6\nclick 7 6\nclick 9 6\nclick 8 7\nclick 8 8\n"
    "click 8 9\n";

TEST(ReplayFives, HumansFiveIsRedWithABeepAndLaterClicksAreIgnored) {
    const Replay replay = run_replay(std::string(human_five) + "click 0 0\nshow\n");
    ASSERT_EQ(replay.exit_code, 0);
    const Lines& out = replay.output;
    ASSERT_EQ(out.size(), 28u + 2u + 20u + 1u);
    EXPECT_EQ(out[28], "X 8 9");
    EXPECT_EQ(out[29], "BEEP 1000 250");
    const Lines board(out.begin() + 30, out.begin() + 50);
    for (int y = 5; y <= 9; ++y) EXPECT_EQ(board[static_cast<size_t>(y)][8], 'x') << y;
    EXPECT_EQ(board[0][0], '.');
    EXPECT_EQ(out.back(), "EXIT 0");
}

TEST(ReplayFives, ComputersFiveIsRedWithABeep) {
    const Replay replay =
        run_replay("click 0 0\nclick 19 0\nclick 0 19\nclick 19 19\nclick 2 1\nshow\nclick 7 7\n");
    ASSERT_EQ(replay.exit_code, 0);
    const Lines& out = replay.output;
    ASSERT_EQ(out.size(), 10u + 1u + 20u + 1u);
    EXPECT_EQ(out[9], "O 4 3");
    EXPECT_EQ(out[10], "BEEP 1000 250");
    for (int y = 3; y <= 7; ++y) EXPECT_EQ(out[static_cast<size_t>(11 + y)][4], 'o') << y;
    EXPECT_EQ(out.back(), "EXIT 0");
}

// A whole 10 x 10 game against the strong opponent that fills the board without a five.
TEST(ReplayFullBoard, TenByTenFillsWithoutAFive) {
    const char* const moves =
        "5 4|4 5|3 3|4 6|5 3|3 4|4 7|4 1|3 8|3 2|6 6|2 6|6 2|5 8|7 4|8 5|6 7|2 4|7 7|7 3|5 1|"
        "8 3|0 4|2 5|9 5|0 6|9 3|1 5|1 2|6 1|9 7|5 0|1 0|4 9|6 9|1 3|8 7|2 1|7 8|2 9|7 9|2 0|"
        "8 8|7 0|9 9|0 9|0 1|0 0|9 0|0 8";
    std::string script = "menu 2\n";
    std::istringstream words(moves);
    for (std::string move; std::getline(words, move, '|');) script += "click " + move + "\n";
    const Replay replay = run_replay(script + "show\nclick 0 0\n");
    ASSERT_EQ(replay.exit_code, 0);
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
