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
    for (std::string line; std::getline(lines, line);)
        replay.output.push_back(line);
    replay.errors = read_file(base + ".err");
    for (const char* suffix : {".in", ".out", ".err"})
        std::remove((base + suffix).c_str());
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

Lines rows_of_dots(int rows, int width) {
    return Lines(static_cast<size_t>(rows), std::string(static_cast<size_t>(width), '.'));
}

Lines concat(std::initializer_list<Lines> parts) {
    Lines all;
    for (const Lines& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, ReplayScript,
    testing::Values(
        ScriptCase{"NothingToDo", "", {"EXIT 0"}},
        ScriptCase{"CommentsAndBlankLines",
                   "# a comment\n\n   \n#click 1 1\n  # indented\n\t#tab\n",
                   {"EXIT 0"}},
        ScriptCase{"ByteOrderMarkCrLfTabsAndNoFinalLineEnd",
                   "\xEF\xBB\xBF# with a mark\r\n\tclick\t10 \t 10 \r\n\r\n  show  ",
                   concat({{"X 10 10", "O 9 11"},
                           rows_of_dots(10, 20),
                           {"..........X........."},
                           {".........*.........."},
                           rows_of_dots(8, 20),
                           {"EXIT 0"}})},
        ScriptCase{"LeadingZerosAndMinusZero", "click 010 -0\n", {"X 10 0", "O 9 0", "EXIT 0"}},
        // Cells whose centres lie on the menu bar, the caption (its close button too) and the
        // frame are clicked beside the window.
        ScriptCase{"ClicksOnTheWindowsEdges",
                   "click 1 -1\nclick 19 -2\nclick 19 -3\nclick -1 10\nclick 20 20\nclick 10 10\n",
                   {"X 10 10", "O 9 11", "EXIT 0"}},
        ScriptCase{"ClicksAtTheEndsOfTheRange",
                   "click 1637 -1639\nclick -1639 1637\nclick 10 10\n",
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
    for (int y = 5; y <= 9; ++y)
        EXPECT_EQ(board[static_cast<size_t>(y)][8], 'x') << y;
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
    for (int y = 3; y <= 7; ++y)
        EXPECT_EQ(out[static_cast<size_t>(11 + y)][4], 'o') << y;
    EXPECT_EQ(out.back(), "EXIT 0");
}

// A whole 10 x 10 game against the strong opponent that fills the board without a five.
TEST(ReplayFullBoard, TenByTenFillsWithoutAFive) {
    const Replay replay = replay_scenario("full_board_without_five");
    const Lines& out = replay.output;
    ASSERT_EQ(out.size(), 1u + 100u + 10u + 1u);
    for (const std::string& line : out)
        EXPECT_EQ(line.find("BEEP"), std::string::npos);
    for (size_t row = 101; row < 111; ++row) {
        EXPECT_EQ(out[row].size(), 10u);
        EXPECT_EQ(out[row].find('.'), std::string::npos) << out[row];
    }
}

struct MalformedCase {
    const char* name;
    std::string bad_line;
    std::string reason; // a part of the message that says why
    std::string quoted; // how the line is quoted in the message
    friend void PrintTo(const MalformedCase& c, std::ostream* out) { *out << c.name; }
};

class ReplayMalformed : public testing::TestWithParam<MalformedCase> {};

// The whole script is checked before anything is played: a malformed line anywhere, even
// after a close, refuses it with a message naming the line, and nothing is written.
TEST_P(ReplayMalformed, RefusesTheScriptNamingTheLine) {
    const MalformedCase& c = GetParam();
    for (const char* before :
         {"# start\nclick 10 10\n\n", "click 10 10\nclose\n#\n", "click 18 -2\nclick 0 -1\n\n"}) {
        const Replay replay = run_replay(before + c.bad_line + "\nclick 0 0\nclose\n");
        EXPECT_EQ(replay.exit_code, 2);
        EXPECT_EQ(replay.output, Lines{});
        const std::string expected =
            "tirrel-replay: line 4: " + c.reason + ": \"" + c.quoted + "\"\n";
        EXPECT_EQ(replay.errors, expected) << before;
    }
}

const std::string range_32 = "a number outside the range -2147483648 to 2147483647";
const std::string beyond_screen = "the cell lies beyond the screen's coordinates -32768 to 32767 "
                                  "(columns -1639 to 1637, rows -1639 to 1637)";
const std::string unknown = "not a replay command (click X Y, menu N, key NAME, close, show)";
const std::string key_names = "(the keys are left, right, up, down, home, end, ctrl+home, "
                              "ctrl+end, return, space, escape, f10, alt)";

INSTANTIATE_TEST_SUITE_P(
    Lines, ReplayMalformed,
    testing::Values(
        MalformedCase{"UnknownWord", "jump 1 2", unknown, "jump 1 2"},
        MalformedCase{"UpperCase", "CLICK 1 2", unknown, "CLICK 1 2"},
        MalformedCase{"ClickOneNumber", "click 5", "click takes two numbers: click X Y", "click 5"},
        MalformedCase{"ClickThreeNumbers", "click 1 2 3", "click takes two numbers: click X Y",
                      "click 1 2 3"},
        MalformedCase{"ClickNotANumber", "click a 2",
                      "\"a\" is not a whole number (decimal digits with an optional minus sign)",
                      "click a 2"},
        MalformedCase{"ClickFraction", "click 1.5 2",
                      "\"1.5\" is not a whole number (decimal digits with an optional minus sign)",
                      "click 1.5 2"},
        MalformedCase{"ClickPlusSign", "click +1 2",
                      "\"+1\" is not a whole number (decimal digits with an optional minus sign)",
                      "click +1 2"},
        MalformedCase{"ClickBeyond32Bits", "click 99999999999 0", range_32, "click 99999999999 0"},
        MalformedCase{"ClickBelow32Bits", "click 0 -2147483649", range_32, "click 0 -2147483649"},
        MalformedCase{"ClickCentreBeyond32Bits", "click 107374182 1", beyond_screen,
                      "click 107374182 1"},
        MalformedCase{"ClickScreenPointBeyond32Bits", "click 107374181 0", beyond_screen,
                      "click 107374181 0"},
        MalformedCase{"ClickJustBeyondTheScreen", "click 1638 0", beyond_screen, "click 1638 0"},
        MalformedCase{"ClickJustAboveTheScreen", "click 0 -1640", beyond_screen, "click 0 -1640"},
        MalformedCase{"MenuWithoutNumber", "menu", "menu takes one number: menu N", "menu"},
        MalformedCase{"MenuTwoNumbers", "menu 1 2", "menu takes one number: menu N", "menu 1 2"},
        MalformedCase{"MenuCutTo16Bits", "menu 65537",
                      "no entry 65537 in the menu (\"New Game\" has the entries 1 to 4)",
                      "menu 65537"},
        MalformedCase{"MenuZero", "menu 0",
                      "no entry 0 in the menu (\"New Game\" has the entries 1 to 4)", "menu 0"},
        MalformedCase{"MenuMinusOne", "menu -1",
                      "no entry -1 in the menu (\"New Game\" has the entries 1 to 4)", "menu -1"},
        MalformedCase{"MenuFive", "menu 5",
                      "no entry 5 in the menu (\"New Game\" has the entries 1 to 4)", "menu 5"},
        MalformedCase{"KeyWithoutName", "key", "key takes one name: key NAME", "key"},
        MalformedCase{"KeyTwoNames", "key left right", "key takes one name: key NAME",
                      "key left right"},
        MalformedCase{"KeyUnknown", "key tab", "no key \"tab\" " + key_names, "key tab"},
        MalformedCase{"KeyUpperCase", "key Left", "no key \"Left\" " + key_names, "key Left"},
        MalformedCase{"KeyCtrlOfAnother", "key ctrl+left", "no key \"ctrl+left\" " + key_names,
                      "key ctrl+left"},
        MalformedCase{"KeyLongNameCut", "key " + std::string(30, 'x'),
                      "no key \"" + std::string(20, 'x') + "...\" " + key_names,
                      "key " + std::string(30, 'x')},
        MalformedCase{"CloseWithArgument", "close now", "close takes nothing after it",
                      "close now"},
        MalformedCase{"ShowWithArgument", "show 1", "show takes nothing after it", "show 1"},
        MalformedCase{"CommentAfterACommand", "click 1 2 # note",
                      "a comment after a command (comments stand on lines of their own)",
                      "click 1 2 # note"},
        MalformedCase{"FormFeedSeparator", "click\f1 2",
                      "the byte \\x0C in a command (fields are separated by spaces and tabs)",
                      "click\\x0C1 2"},
        MalformedCase{"VerticalTabSeparator", "click 1\v2",
                      "the byte \\x0B in a command (fields are separated by spaces and tabs)",
                      "click 1\\x0B2"},
        MalformedCase{"CarriageReturnInside", "click 1\r2",
                      "the byte \\x0D in a command (fields are separated by spaces and tabs)",
                      "click 1\\x0D2"},
        MalformedCase{"NulByte", std::string("show\0", 5),
                      "the byte \\x00 in a command (fields are separated by spaces and tabs)",
                      "show\\x00"},
        MalformedCase{"ByteOrderMarkNotAtTheStart", "\xEF\xBB\xBFshow",
                      "the byte \\xEF in a command (fields are separated by spaces and tabs)",
                      "\\xEF\\xBB\\xBFshow"},
        MalformedCase{"LongBadLineQuotedShortAndEscaped", "jump \x01" + std::string(100, 'a'),
                      "the byte \\x01 in a command (fields are separated by spaces and tabs)",
                      "jump \\x01" + std::string(54, 'a') + "..."},
        MalformedCase{"LineTooLong", "click 1 2" + std::string(4096, ' '), "longer than 4096 bytes",
                      "click 1 2" + std::string(51, ' ') + "..."}),
    [](const testing::TestParamInfo<MalformedCase>& info) { return info.param.name; });

// A line of exactly the longest length is taken; a huge one is refused after reading no more
// than its first bytes, with a short message.
TEST(ReplayLimits, LongestLineIsTakenAndAHugeOneRefusedShortly) {
    const Replay longest = run_replay("show" + std::string(4092, '\t') + "\r\nclose\n");
    EXPECT_EQ(longest.exit_code, 0) << longest.errors;
    const Replay huge = run_replay("click 1 1\n" + std::string(20'000'000, 'x') + "\n");
    EXPECT_EQ(huge.exit_code, 2);
    EXPECT_EQ(huge.output, Lines{});
    EXPECT_LT(huge.errors.size(), 200u) << huge.errors.substr(0, 200);
    EXPECT_NE(huge.errors.find("line 2: longer than 4096 bytes"), std::string::npos);
}

// A script holds at most 1,000,000 commands, comments and blank lines aside: one more refuses
// it whole, naming the line of the first command too many. Commands after a close are read and
// checked but not played, so the million here costs no game.
TEST(ReplayLimits, AMillionCommandsAreTakenAndOneMoreRefused) {
    std::string million = "# a million commands\nclose\n\n";
    million.reserve(million.size() + 5'000'000);
    for (int command = 1; command < 1'000'000; ++command)
        million += "show\n";
    const Replay taken = run_replay(million);
    EXPECT_EQ(taken.exit_code, 0) << taken.errors.substr(0, 200);
    EXPECT_EQ(taken.errors, "");
    const Replay refused = run_replay(million + "show\n");
    EXPECT_EQ(refused.exit_code, 2);
    EXPECT_EQ(refused.output, Lines{});
    EXPECT_EQ(refused.errors,
              "tirrel-replay: line 1000003: more than 1000000 commands: \"show\"\n");
}

// Descriptors closed at start are opened on /dev/null before the game opens any file, so the
// game's files never become the script or the report.
TEST(ReplayStreams, ClosedStandardStreamsReadAndWriteNothing) {
    const std::string program = std::string("'") + TIRREL_REPLAY_PATH + "'";
    const std::string out = testing::TempDir() + "replay_closed_" + std::to_string(getpid());
    const struct {
        std::string redirections;
        std::string output; // standard output, when it is open
    } cases[] = {{"<&- > '" + out + "'", "EXIT 0\n"},
                 {"<&- 2>&- > '" + out + "'", "EXIT 0\n"},
                 {"< /dev/null >&- 2> '" + out + "'", ""}};
    for (const auto& c : cases) {
        const int status = std::system((program + " " + c.redirections).c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.redirections;
        EXPECT_EQ(read_file(out), c.output) << c.redirections;
        std::remove(out.c_str());
    }
}

// A report that cannot be written (a full disk, a reader gone) is told in one line on standard
// error with exit code 3, instead of an exit code 0 for a report nobody has.
TEST(ReplayStreams, FailedWriteIsToldWithExitCode3) {
    const std::string base = testing::TempDir() + "replay_failed_" + std::to_string(getpid());
    std::ofstream(base + ".in") << "click 10 10\nshow\nclick 3 3\n";
    int unread[2];
    ASSERT_EQ(pipe(unread), 0);
    close(unread[0]); // a pipe nobody reads; its writing end is inherited by the program
    const struct {
        std::string output;
        std::string reason;
    } cases[] = {{"/dev/full", "No space left on device"},
                 {"&" + std::to_string(unread[1]), "Broken pipe"}};
    for (const auto& c : cases) {
        const std::string command = std::string("'") + TIRREL_REPLAY_PATH + "' < '" + base +
                                    ".in' >" + c.output + " 2> '" + base + ".err'";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << c.output;
        EXPECT_EQ(read_file(base + ".err"),
                  "tirrel-replay: cannot write the report to standard output (" + c.reason +
                      "); the script was not played to its end\n")
            << c.output;
    }
    close(unread[1]);
    for (const char* suffix : {".in", ".err"})
        std::remove((base + suffix).c_str());
}

// `menu N` chooses its entry whatever menu an earlier click left open.
TEST(ReplayMenus, MenuChoiceWorksWithAMenuLeftOpen) {
    for (const char* opening : {"click 0 -1\n", "click 0 -1\nclick 0 -1\n"}) {
        const Replay replay =
            run_replay(std::string(opening) + "menu 1\nclick 5 5\nmenu 3\nclick 10 10\n");
        EXPECT_EQ(replay.errors, "");
        ASSERT_EQ(replay.exit_code, 0);
        ASSERT_GE(replay.output.size(), 5u) << opening;
        EXPECT_EQ(replay.output[0], "BOARD 10") << opening;
        EXPECT_EQ(replay.output[1], "X 5 5") << opening;
        EXPECT_EQ(replay.output[2].substr(0, 2), "O ") << opening;
        EXPECT_EQ(replay.output[3], "BOARD 20") << opening;
        EXPECT_EQ(replay.output[4], "X 10 10") << opening;
    }
}

// The five operations of the game record are in the program's dynamic symbol table.
TEST(ReplayProgram, ExportsTheGamesFiveOperations) {
    const std::string listing_path =
        testing::TempDir() + "replay_symbols_" + std::to_string(getpid());
    const std::string command =
        std::string("nm -D --defined-only '") + TIRREL_REPLAY_PATH + "' > '" + listing_path + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string listing = read_file(listing_path);
    std::remove(listing_path.c_str());
    for (const char* symbol :
         {"_ZN6Tirrel7NEWGAMEEv", "_ZN6Tirrel3GUIEv", "_ZN6Tirrel11END_ANALYZEEv",
          "_ZN6Tirrel9CALCULATEEiii", "_ZN6Tirrel2IIEv"})
        EXPECT_NE(listing.find(std::string(" T ") + symbol + "\n"), std::string::npos) << symbol;
    EXPECT_EQ(listing.find("_Z12run_main_procedurev"), std::string::npos)
        << "only the five operations are exported";
}

} // namespace
