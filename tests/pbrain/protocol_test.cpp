// The brain's side of the managers' protocol, in the process: sessions of commands and the
// answers they must get, line for line. Each test runs in a process of its own (see
// tests/CMakeLists.txt), so the random source starts afresh and the moves below are the ones
// the game itself would play from the start of a run.
#include "pbrain/protocol.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

using pbrain::Strength;
using Lines = std::vector<std::string>;

Lines lines_of(const std::string& text) {
    Lines lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

std::string joined(const Lines& lines, const std::string& end) {
    std::string text;
    for (const std::string& line : lines)
        text += line + end;
    return text;
}

// A BOARD command with every cell of a size x size board but `free_x`,`free_y` and the
// cells after it in scan order (x outer), owners mixed so that no five can form.
std::string crowded_board(int size, int free_x, int free_y) {
    std::string text = "BOARD\n";
    for (int x = 0; x < size; ++x) {
        for (int y = 0; y < size; ++y) {
            if (x * size + y >= free_x * size + free_y) break;
            const int who = (x + 2 * y) % 4 < 2 ? 1 : 2;
            text += std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(who) + "\n";
        }
    }
    return text + "DONE\n";
}

// Four own stones across row 7 and four stones of the continuous game (owner 3) across row 5,
// on a 20 x 20 board. Taken as the opponent's, the 3s lose to the brain's own five at (4, 7);
// taken as the brain's own, they would tie with it and (4, 5) would come first.
const std::string own_four_and_fours_of_three = "BOARD\n5,7,1\n6,7,1\n7,7,1\n8,7,1\n"
                                                "5,5,3\n6,5,3\n7,5,3\n8,5,3\nDONE\n";

const std::string about =
    "name=\"Tirrel strong\", version=\"" TIRREL_VERSION "\", author=\"The Tirrel developers\"";
const std::string about_average =
    "name=\"Tirrel average\", version=\"" TIRREL_VERSION "\", author=\"The Tirrel developers\"";
const std::string unknown = "UNKNOWN command not supported by this brain";
const std::string rule_message(const char* rule) {
    return std::string("MESSAGE rule ") + rule +
           " is not played by this brain; it plays on by its own rule, five or more in a row win";
}
const std::string no_board = "ERROR no board yet: START comes first";
const std::string unsupported_21 =
    "ERROR unsupported board 21x21: Tirrel plays square boards of 5 to 20";

struct Session {
    const char* name;
    std::string input;
    Lines answers;
    Strength strength = Strength::strong;
    friend void PrintTo(const Session& session, std::ostream* out) { *out << session.name; }
};

const Session sessions[] = {
    // The first move after "X" at (10, 10) in a fresh run is the game's (9, 11), for either
    // strength: one tie draw for the strong one, a draw per free cell for the average one.
    {"TurnWithLineFeeds", "START 20\nTURN 10,10\nEND\n", {"OK", "9,11"}},
    {"TurnWithCarriageReturns", "START 20\r\nTURN 10,10\r\nEND\r\n", {"OK", "9,11"}},
    {"LowerCase", "start 20\nturn 10,10\nabout\nend\n", {"OK", "9,11", about}},
    {"AverageOpponent", "START 20\nTURN 10,10\n", {"OK", "9,11"}, Strength::average},
    {"BlanksAroundNumbers", "START 20\nTURN  10 , 10 \n", {"OK", "9,11"}},
    // 49 equal cells on the empty 15 x 15 board; the first draw picks the sixteenth.
    {"BeginOnEmptyBoard", "START 15\nBEGIN\n", {"OK", "6,5"}},
    {"About", "ABOUT\n", {about}},
    {"AboutNamesTheAverageOpponent", "ABOUT\n", {about_average}, Strength::average},
    {"BoardSizes",
     "START 5\nSTART 15\nSTART 20\nSTART 21\nSTART 4\nSTART 0\nSTART -3\nSTART 1234567890\n",
     {"OK", "OK", "OK", unsupported_21,
      "ERROR unsupported board 4x4: Tirrel plays square boards of 5 to 20",
      "ERROR unsupported board 0x0: Tirrel plays square boards of 5 to 20",
      "ERROR unsupported board -3x-3: Tirrel plays square boards of 5 to 20",
      "ERROR unsupported board 1234567890x1234567890: Tirrel plays square boards of 5 to 20"}},
    // Numbers are read by value: leading zeros change nothing, and one beyond 64 bits is
    // still a size too large.
    {"SizesByValue",
     "START 0000000015\nSTART 000000000000000000000000020\nSTART -0005\nSTART -0\n"
     "START 9223372036854775807\nSTART 9223372036854775808\nSTART 99999999999999999999\n"
     "RECTSTART 0015,015\nRECTSTART 15,99999999999999999999\n",
     {"OK", "OK", "ERROR unsupported board -5x-5: Tirrel plays square boards of 5 to 20",
      "ERROR unsupported board 0x0: Tirrel plays square boards of 5 to 20",
      "ERROR unsupported board 9223372036854775807x9223372036854775807: Tirrel plays square "
      "boards of 5 to 20",
      "ERROR unsupported board 9223372036854775808x9223372036854775808: Tirrel plays square "
      "boards of 5 to 20",
      "ERROR unsupported board 99999999999999999999x99999999999999999999: Tirrel plays "
      "square boards of 5 to 20",
      "OK",
      "ERROR unsupported board 15x99999999999999999999: Tirrel plays square boards of 5 to 20"}},
    {"CellsByValue",
     "START 15\nTURN 007,0007\nTAKEBACK 06,08\nTURN 18446744073709551616,1\n"
     "BOARD\n00,000,01\nDONE\nBOARD\n1,1,-9223372036854775809\nDONE\n",
     {"OK", "6,8", "OK", "ERROR 18446744073709551616,1 is off the board", "4,4",
      "ERROR bad owner -9223372036854775809 at 1,1: 1 own, 2 opponent, 3 as opponent"}},
    {"BadSizes", "START\nSTART x\nSTART 15x\nSTART 1.5\nSTART 15 15\nSTART -\nSTART +15\n",
     Lines(7, "ERROR START needs a board size, a whole number")},
    {"RectangularStart",
     "RECTSTART 15,15\nRECTSTART 20,15\nRECTSTART 21,21\nRECTSTART 15\nRECTSTART a,b\n",
     {"OK", "ERROR unsupported board 20x15: Tirrel plays square boards of 5 to 20", unsupported_21,
      "ERROR RECTSTART needs width,height, whole numbers",
      "ERROR RECTSTART needs width,height, whole numbers"}},
    {"SizeRefusedKeepsTheBoard",
     "START 5\nSTART 21\nTURN 4,4\nTURN 5,5\n",
     {"OK", unsupported_21, "2,2", "ERROR 5,5 is off the board"}},
    {"CommandsBeforeStart",
     "TURN 1,1\nBEGIN\nRESTART\nTAKEBACK 1,1\nBOARD\n1,1,1\nDONE\n",
     {no_board, no_board, no_board, no_board, "ERROR no board yet: START comes first"}},
    {"BadCoordinates",
     "START 15\nTURN 15,0\nTURN 0,15\nTURN -1,3\nTURN 3\nTURN a,b\nTURN 1,2,3\nTURN\n"
     "TURN 9999999999,1\nTURN 1;2\n",
     {"OK", "ERROR 15,0 is off the board", "ERROR 0,15 is off the board",
      "ERROR -1,3 is off the board", "ERROR TURN needs x,y, whole numbers",
      "ERROR TURN needs x,y, whole numbers", "ERROR TURN needs x,y, whole numbers",
      "ERROR TURN needs x,y, whole numbers", "ERROR 9999999999,1 is off the board",
      "ERROR TURN needs x,y, whole numbers"}},
    {"OccupiedCells",
     "START 15\nTURN 7,7\nTURN 7,7\nTURN 6,8\n",
     {"OK", "6,8", "ERROR 7,7 is taken", "ERROR 6,8 is taken"}},
    {"Takeback",
     "START 15\nTURN 7,7\nTAKEBACK 6,8\nTAKEBACK 6,8\nTAKEBACK 15,1\nTAKEBACK x\nTURN 6,8\n",
     {"OK", "6,8", "OK", "ERROR 6,8 is empty", "ERROR 15,1 is off the board",
      "ERROR TAKEBACK needs x,y, whole numbers", "5,9"}},
    {"RestartEmptiesTheBoard",
     "START 15\nTURN 7,7\nRESTART\nTURN 7,7\nTURN 15,15\n",
     {"OK", "6,8", "OK", "6,8", "ERROR 15,15 is off the board"}},
    {"RestartKeepsTheSize",
     "START 5\nRESTART\nTURN 5,0\n",
     {"OK", "OK", "ERROR 5,0 is off the board"}},
    {"BoardTakesItsFive",
     "START 20\nBOARD\n5,5,1\n6,5,1\n7,5,1\n8,5,1\n5,7,2\n6,7,2\n7,7,2\n8,7,2\n2,2,2\nDONE\n",
     {"OK", "4,5"}},
    {"BoardCountsThreeAsOpponent", "START 20\n" + own_four_and_fours_of_three, {"OK", "4,7"}},
    {"BoardReplacesThePosition",
     "START 15\nTURN 7,7\nBOARD\n0,0,2\nDONE\nTURN 7,7\n",
     {"OK", "6,8", "4,4", "5,4"}},
    {"BoardFaults",
     "START 15\nTURN 7,7\n"
     "BOARD\n0,0,1\n0,0,2\nDONE\n"
     "BOARD\n15,0,1\nDONE\n"
     "BOARD\n1,1,4\nDONE\n"
     "BOARD\n1,1,0\nDONE\n"
     "BOARD\n1,1\nDONE\n"
     "BOARD\n1,x,1\nDONE\n"
     "TURN 7,7\n",
     {"OK", "6,8", "ERROR 0,0 is given twice", "ERROR 15,0 is off the board",
      "ERROR bad owner 4 at 1,1: 1 own, 2 opponent, 3 as opponent",
      "ERROR bad owner 0 at 1,1: 1 own, 2 opponent, 3 as opponent",
      "ERROR bad BOARD line, expected x,y,who with whole numbers",
      "ERROR bad BOARD line, expected x,y,who with whole numbers", "ERROR 7,7 is taken"}},
    {"BoardWithoutDone",
     "START 20\nBOARD\n10,10,2\nTURN 10,10\nDONE\n",
     {"OK", "ERROR BOARD was not ended by DONE", "9,11", "ERROR DONE without BOARD"}},
    {"BoardWithInfoInside",
     "START 20\nBOARD\n10,10,2\nINFO time_left 1000\nDONE\n",
     {"OK", "9,11"}},
    {"BoardWithBlankLines", "START 20\nBOARD\n\n10,10,2\n\r\nDONE\n", {"OK", "9,11"}},
    {"FullBoard",
     "START 5\n" + crowded_board(5, 4, 4) + "TURN 0,0\nTAKEBACK 4,4\nTURN 4,4\nTAKEBACK 4,4\n",
     {"OK", "4,4", "ERROR 0,0 is taken", "OK", "ERROR the board is full", "OK"}},
    {"BoardAlreadyFull",
     "START 5\n" + crowded_board(5, 5, 0) + "BEGIN\n",
     {"OK", "ERROR the board is full", "ERROR the board is full"}},
    {"InfoIsNeverAnswered",
     "INFO timeout_turn 1000\nINFO timeout_match 100000\nINFO time_left 99000\n"
     "INFO max_memory 83886080\nINFO game_type 1\nINFO rule 1\nINFO folder C:\\tmp\n"
     "INFO evaluate 1,1\nINFO\nINFO rule x\nABOUT\n",
     {rule_message("1"), about}}, // rule 1 is not played, and told at the next command
    // Lines that begin with no letter are no command and open no block.
    {"UnknownCommands", "\x01\xff\n#\nFOO\nPLAY 1,1\nSWAP2BOARD\nSTART15\n", Lines(6, unknown)},
    // An unknown command's block is read to its DONE with one answer, as managers send
    // SWAP2BOARD, an overlong line in it too; settings inside it are kept, any other command
    // ends it.
    {"UnknownBlocks",
     "START 15\nSWAP2BOARD\nDONE\nSWAP2BOARD\n7,7\n7,8\n8,8\nDONE\nTURN 7,7\n"
     "FOO\n1,1\n" +
         std::string(5000, '2') +
         "\nINFO rule 0\nDONE\nDONE\n"
         "BAR\nABOUT\nDONE\nBAZ\nBOARD\n7,7,2\nDONE\nQUX\nEND\nABOUT\n",
     {"OK", unknown, unknown, "6,8", unknown, "ERROR DONE without BOARD", unknown, about,
      "ERROR DONE without BOARD", unknown, "6,8", unknown}},
    // A rule the brain does not play is told once, at the next command that is not INFO,
    // and the brain plays on: here the move the renju rule forbids black.
    {"UnplayedRuleIsTold",
     "START 15\nINFO rule 4\nINFO timeout_turn 1000\nBOARD\n7,7,1\n7,8,2\n8,6,1\n8,8,2\n"
     "7,9,1\n8,5,2\n8,10,1\n8,11,2\nDONE\nABOUT\n",
     {"OK", rule_message("4"), "6,8", about}},
    {"PlayedRulesAreNotTold",
     "INFO rule 0\nABOUT\nINFO rule 2\nABOUT\nINFO rule 1\nINFO rule 0\nABOUT\n",
     {about, about, about}},
    {"EachUnplayedRuleIsTold",
     "INFO rule 1\nFOO\nINFO rule 9\nINFO rule 8\nSTART 15\nINFO rule 16\nEND\n",
     {rule_message("1"), unknown, rule_message("8"), "OK"}},
    // CR LF is one line end; a lone CR is one too, so CR CR LF is an empty line and an end.
    {"LineEnds",
     "START 15\rTURN 7,7\r\r\nABOUT\r\n\r\nTAKEBACK 7,7\n\rABOUT\r\rEND\r",
     {"OK", "6,8", about, "OK", about}},
    {"DoneAlone", "DONE\n", {"ERROR DONE without BOARD"}},
    {"BlankLinesAreSkipped", "\n\r\n   \nABOUT\n", {about}},
    {"NothingAfterEnd", "START 15\nEND\nABOUT\nTURN 1,1\n", {"OK"}},
    {"EndInsideBoard", "START 15\nBOARD\n1,1,1\nEND\nABOUT\n", {"OK"}},
    {"EndInLowerCaseWithCarriageReturn", "end\r\nABOUT\n", {}},
    {"EndOfInputWithoutEnd", "START 15\nABOUT", {"OK", about}},
    {"EndOfInputInsideBoard", "START 15\nBOARD\n1,1,1\n", {"OK"}},
    {"NoInput", "", {}},
    {"OverlongLines",
     std::string(5000, 'A') + "\nABOUT\n" + std::string(4097, 'B') + "\r\n" +
         std::string(4096, 'C') + "\r\nABOUT\n" + std::string(1 << 20, 'D'),
     {"ERROR line longer than 4096 bytes", about, "ERROR line longer than 4096 bytes",
      "UNKNOWN command not supported by this brain", about, "ERROR line longer than 4096 bytes"}},
    {"OverlongLineInsideBoard",
     "START 15\nBOARD\n" + std::string(5000, '1') + "\nDONE\n",
     {"OK", "ERROR line longer than 4096 bytes"}},
};

class ProtocolSession : public testing::TestWithParam<Session> {};

TEST_P(ProtocolSession, AnswersLineForLine) {
    const Session& session = GetParam();
    std::istringstream in(session.input);
    std::ostringstream out;
    EXPECT_EQ(pbrain::run_session(in, out, session.strength), 0);
    EXPECT_EQ(lines_of(out.str()), session.answers);
    // Every answer ends with a line feed alone.
    EXPECT_EQ(out.str(), joined(session.answers, "\n"));
}

INSTANTIATE_TEST_SUITE_P(Sessions, ProtocolSession, testing::ValuesIn(sessions),
                         [](const testing::TestParamInfo<Session>& info) {
                             return std::string(info.param.name);
                         });

// Counts the lines complete at each flush: a manager waits for each answer before it sends
// the next command, so an answer left in a buffer stalls the game.
class FlushCounter : public std::stringbuf {
  public:
    std::vector<std::size_t> lines_at_flush;

  protected:
    int sync() override {
        const std::string text = str();
        lines_at_flush.push_back(
            static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')));
        return 0;
    }
};

TEST(Protocol, FlushesEachAnswerAtOnce) {
    pbrain::Protocol protocol(Strength::strong);
    FlushCounter buffer;
    std::ostream out(&buffer);
    const char* const commands[] = {"START 15", "INFO rule 1", "TURN 7,7",
                                    "ABOUT",    "FOO",         "TURN 99,1"};
    // Rule 1 is not played: its message comes before the move.
    const std::size_t lines_after[] = {1, 1, 3, 4, 5, 6};
    for (std::size_t i = 0; i < std::size(commands); ++i) {
        protocol.handle_line(commands[i], out);
        ASSERT_FALSE(buffer.lines_at_flush.empty()) << commands[i];
        EXPECT_EQ(buffer.lines_at_flush.back(), lines_after[i]) << commands[i];
    }
}

TEST(Protocol, KeepsTheManagersSettings) {
    pbrain::Protocol protocol(Strength::strong);
    std::ostringstream out;
    for (const char* line :
         {"INFO timeout_turn 5000", "info TIMEOUT_MATCH 180000", "INFO time_left 170000",
          "INFO max_memory 83886080", "INFO game_type 1", "INFO rule 1", "INFO rule many",
          "INFO rule 99999999999999999999", "INFO folder /tmp/brain files", "INFO colour blue"})
        protocol.handle_line(line, out);
    EXPECT_EQ(out.str(), "");
    const pbrain::Settings& settings = protocol.settings();
    EXPECT_EQ(settings.timeout_turn, 5000);
    EXPECT_EQ(settings.timeout_match, 180000);
    EXPECT_EQ(settings.time_left, 170000);
    EXPECT_EQ(settings.max_memory, 83886080);
    EXPECT_EQ(settings.game_type, 1);
    EXPECT_EQ(settings.rule, 1); // "many" is no number, nor one beyond 64 bits
    EXPECT_EQ(settings.folder, "/tmp/brain files");
}

// The protocol's "no limit" and memory of a gibibyte or more are kept by value.
TEST(Protocol, KeepsSettingsUpTo64Bits) {
    pbrain::Protocol protocol(Strength::strong);
    std::ostringstream out;
    for (const char* line :
         {"INFO time_left 2147483647", "INFO max_memory 1073741824",
          "INFO timeout_match 0009223372036854775807", "INFO timeout_turn -9223372036854775808",
          "INFO game_type 0000000000001"})
        protocol.handle_line(line, out);
    EXPECT_EQ(out.str(), "");
    const pbrain::Settings& settings = protocol.settings();
    EXPECT_EQ(settings.time_left, 2147483647);
    EXPECT_EQ(settings.max_memory, int64_t{1} << 30);
    EXPECT_EQ(settings.timeout_match, std::numeric_limits<int64_t>::max());
    EXPECT_EQ(settings.timeout_turn, std::numeric_limits<int64_t>::min());
    EXPECT_EQ(settings.game_type, 1);
}

// Accepts a given number of bytes, then fails every write, as a full disk does.
class FillingBuffer : public std::stringbuf {
  public:
    explicit FillingBuffer(std::size_t room) : room_(room) {}

  protected:
    std::streamsize xsputn(const char* text, std::streamsize count) override {
        const auto taken = std::min(static_cast<std::size_t>(count), room_);
        room_ -= taken;
        std::stringbuf::xsputn(text, static_cast<std::streamsize>(taken));
        return static_cast<std::streamsize>(taken);
    }
    int_type overflow(int_type c) override {
        if (room_ == 0) return traits_type::eof();
        --room_;
        return std::stringbuf::overflow(c);
    }

  private:
    std::size_t room_;
};

// An answer that cannot be written ends the session at once: nothing after it is read.
TEST(Protocol, FailedWriteEndsTheSessionAtOnce) {
    for (const std::size_t room : {std::size_t{0}, std::size_t{3}, std::size_t{5}}) {
        std::istringstream in("START 15\nTURN 7,7\nABOUT\n");
        FillingBuffer buffer(room);
        std::ostream out(&buffer);
        EXPECT_EQ(pbrain::run_session(in, out, Strength::strong), pbrain::write_failed) << room;
        std::string rest;
        std::getline(in, rest, '\0');
        // "OK\n" takes three bytes; the failed answer is the last command read.
        EXPECT_EQ(rest, room < 3 ? "TURN 7,7\nABOUT\n" : "ABOUT\n") << room;
    }
}

TEST(Protocol, EndStopsReadingAtOnce) {
    std::istringstream in("START 15\nEND\nABOUT\n");
    std::ostringstream out;
    EXPECT_EQ(pbrain::run_session(in, out, Strength::strong), 0);
    std::string rest;
    std::getline(in, rest);
    EXPECT_EQ(rest, "ABOUT");
}

} // namespace
