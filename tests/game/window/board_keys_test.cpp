// The board by keyboard through the real loop: the cursor that board keys show and move, what
// it looks like, and Return and Space playing a cell exactly as a click on it does.
#include "game/rules/board.h"
#include "game/window/board_geometry.h"
#include "game/window/board_keys.h"
#include "tests/game/board_pattern.h"
#include "tests/game/window/live_game.h"
#include "tests/support/scenarios/scenarios.h"
#include "win32/test_support.h"

#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Every cell's background, checked at a pixel inside it away from any mark: the cursor's
// yellow on the cursor's cell while it is shown, the checkerboard everywhere else.
void expect_backgrounds(const LiveGame& live, const BoardCursor& cursor) {
    for (int y = 0; y < live.size(); ++y) {
        for (int x = 0; x < live.size(); ++x) {
            const bool on_cursor = cursor.shown && x == cursor.x && y == cursor.y;
            const uint32_t expected =
                on_cursor ? board::cursor_background : board_pattern::background_of(x, y);
            ASSERT_EQ(test_support::read_pixel(live.window, board::cell_left(x) + 1,
                                               board::cell_top(y) + 1),
                      expected)
                << x << "," << y;
        }
    }
}

int marks_on(const Tirrel& game) {
    int marks = 0;
    for (int x = 0; x <= game.MAX_X; ++x)
        for (int y = 0; y <= game.MAX_Y; ++y)
            marks += game.BOARD[x][y] != board::empty_cell ? 1 : 0;
    return marks;
}

struct CursorCase {
    const char* name;
    std::string script;
    BoardCursor cursor; // where the cursor is at the end, and whether it is shown
    int marks;          // on the board at the end
    friend void PrintTo(const CursorCase& c, std::ostream* out) { *out << c.name; }
};

class CursorKeys : public testing::TestWithParam<CursorCase> {};

TEST_P(CursorKeys, MoveTheCursorAndPaintOnlyItsCell) {
    const CursorCase& c = GetParam();
    LiveGame live;
    live.play(c.script);
    EXPECT_EQ(live.errors, "");
    EXPECT_EQ(board_cursor(), c.cursor);
    EXPECT_EQ(marks_on(live.game), c.marks);
    expect_backgrounds(live, c.cursor);
}

std::string repeated(const std::string& line, int times) {
    std::string lines;
    for (int i = 0; i < times; ++i)
        lines += line + "\n";
    return lines;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, CursorKeys,
    testing::Values(
        CursorCase{"NoKeyNoCursor", "", {10, 10, false}, 0},
        CursorCase{"FirstArrowShowsTheCentre", "key left\n", {10, 10, true}, 0},
        CursorCase{"ArrowsMoveOneCell",
                   "key left\nkey left\nkey up\nkey down\nkey down\n",
                   {9, 11, true},
                   0},
        CursorCase{"ArrowsStopAtTheLeftAndTopEdges",
                   "key up\n" + repeated("key left", 12) + repeated("key up", 12),
                   {0, 0, true},
                   0},
        CursorCase{"ArrowsStopAtTheRightAndBottomEdges",
                   "key up\n" + repeated("key right", 12) + repeated("key down", 12),
                   {19, 19, true},
                   0},
        CursorCase{"EndAndHomeKeepTheRow", "key up\nkey up\nkey end\n", {19, 9, true}, 0},
        CursorCase{"HomeAfterEnd", "key up\nkey up\nkey end\nkey home\n", {0, 9, true}, 0},
        CursorCase{"CtrlEndToTheLastCorner", "key up\nkey ctrl+end\n", {19, 19, true}, 0},
        CursorCase{
            "CtrlHomeToTheFirstCorner", "key up\nkey ctrl+end\nkey ctrl+home\n", {0, 0, true}, 0},
        // Whatever the first board key, it only shows the cursor where it is.
        CursorCase{"FirstKeyHomeOnlyShows", "key home\n", {10, 10, true}, 0},
        CursorCase{"FirstKeyReturnOnlyShows", "key return\n", {10, 10, true}, 0},
        CursorCase{"FirstKeySpaceOnlyShows", "key space\n", {10, 10, true}, 0},
        CursorCase{"EscapeIsNoBoardKey", "key escape\n", {10, 10, false}, 0},
        // A click hides the cursor, a move by click or a click beside the board alike; the
        // next board key shows it where it was.
        CursorCase{"ClickOnACellHides", "key up\nkey left\nclick 3 3\n", {9, 10, false}, 2},
        CursorCase{"KeyAfterAClickShowsItWhereItWas",
                   "key up\nkey left\nclick 3 3\nkey down\n",
                   {9, 10, true},
                   2},
        // A new game puts it on the new board's centre, hidden.
        CursorCase{"NewSmallGameCentresIt", "key up\nkey left\nmenu 1\n", {5, 5, false}, 0},
        CursorCase{"SmallBoardsCentre", "menu 2\nkey right\n", {5, 5, true}, 0},
        CursorCase{"SmallBoardsCorner",
                   "menu 2\nkey right\nkey ctrl+end\nkey right\nkey down\n",
                   {9, 9, true},
                   0},
        CursorCase{
            "NewLargeGameCentresIt", "menu 2\nkey right\nkey right\nmenu 3\n", {10, 10, false}, 0},
        // Return plays the cursor's cell, which keeps the cursor with its "X".
        CursorCase{"ReturnPlaysWhereTheCursorIs", "key up\nkey up\nkey return\n", {10, 9, true}, 2},
        // While a menu is open, its keys work the menu: the board's cursor does not move.
        CursorCase{"MenuTakesTheArrows",
                   "key up\nkey f10\nkey down\nkey down\nkey escape\n"
                   "key escape\n",
                   {10, 10, true},
                   0},
        CursorCase{
            "BoardKeysAfterTheMenu", "key up\nkey f10\nkey escape\nkey left\n", {9, 10, true}, 0}),
    [](const testing::TestParamInfo<CursorCase>& info) { return info.param.name; });

// A click in the window beside the board (its client area's margin, which no cell of a script
// reaches) hides the cursor too.
TEST(BoardCursor, ClickBesideTheBoardHidesIt) {
    LiveGame live;
    live.play("", [](LiveGame& game) {
        test_support::key_press(game.window, VK_UP);
        test_support::key_press(game.window, VK_LEFT);
        test_support::click(game.window, board::origin_left - 1, board::origin_top - 1);
    });
    EXPECT_EQ(board_cursor(), (BoardCursor{9, 10, false}));
    EXPECT_EQ(marks_on(live.game), 0);
    expect_backgrounds(live, board_cursor());
}

// A script's clicks on the board as keys: each click becomes the arrows from where the cursor
// is to the clicked cell, then Return; the first after a new board is preceded by a key that
// shows the cursor. `menu N` starts a new board with the cursor hidden on its centre.
// Nothing for a script that clicks beside the board or presses keys already: its clicks
// cannot all be keys.
std::optional<std::string> as_keys(const std::string& script) {
    std::istringstream lines(script);
    std::string keys;
    int size = 20, x = 10, y = 10;
    bool shown = false;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string command;
        fields >> command;
        if (command == "key") return std::nullopt;
        if (command == "click") {
            int to_x = 0, to_y = 0;
            fields >> to_x >> to_y;
            if (to_x < 0 || to_y < 0 || to_x >= size || to_y >= size) return std::nullopt;
            if (!shown) keys += "key up\n";
            shown = true;
            for (; x < to_x; ++x)
                keys += "key right\n";
            for (; x > to_x; --x)
                keys += "key left\n";
            for (; y < to_y; ++y)
                keys += "key down\n";
            for (; y > to_y; --y)
                keys += "key up\n";
            keys += "key return\n";
            continue;
        }
        if (command == "menu") {
            int entry = 0;
            fields >> entry;
            size = entry <= 2 ? 10 : 20;
            x = y = size / 2;
            shown = false;
        }
        keys += line + "\n";
    }
    return keys;
}

Lines without_cursor(const Lines& lines) {
    Lines kept;
    for (const std::string& line : lines)
        if (!line.starts_with("CURSOR")) kept.push_back(line);
    return kept;
}

// The record that a game's report describes: its last board's marks, the computer's latest
// move and whether a five (its beep) ended the game.
struct ReportedGame {
    int board[20][20] = {};
    int last_x = -1, last_y = -1;
    bool over = false;
};

ReportedGame reported_game(const Lines& report) {
    ReportedGame game;
    for (const std::string& line : report) {
        std::istringstream fields(line);
        std::string word;
        fields >> word;
        int x = 0, y = 0;
        if (word == "BOARD") {
            game = ReportedGame{};
        } else if (word == "BEEP") {
            game.over = true;
        } else if ((word == "X" || word == "O") && fields >> x >> y) {
            game.board[x][y] = word == "X" ? board::human_side : board::computer_side;
            if (word == "O") game.last_x = x, game.last_y = y;
        }
    }
    return game;
}

std::vector<std::string> scenarios_of_clicks() {
    std::vector<std::string> names;
    for (const std::string& name : scenario_names()) {
        const Scenario scenario = load_scenario(name);
        if (scenario.errors.empty() && as_keys(scenario.script)) names.push_back(name);
    }
    return names;
}

// A game played by keys gives what the same game played by clicks gives: the scenario's
// expected report, written by the click game in a fresh process as this one is, with the
// same answers, blue "O", red five, beeps and boards that `show` prints; only the cursor's
// lines are added. Its record holds what the report shows.
class OnePath : public testing::TestWithParam<std::string> {};

TEST_P(OnePath, KeysPlayAsClicksDo) {
    const Scenario scenario = load_scenario(GetParam());
    const std::optional<std::string> keys = as_keys(scenario.script);
    ASSERT_TRUE(keys.has_value());
    LiveGame live;
    live.play(*keys);
    EXPECT_EQ(live.errors, "");
    EXPECT_EQ(without_cursor(live.output), scenario.expected);

    const ReportedGame reported = reported_game(scenario.expected);
    for (int x = 0; x <= live.game.MAX_X; ++x)
        for (int y = 0; y <= live.game.MAX_Y; ++y)
            ASSERT_EQ(live.game.BOARD[x][y], reported.board[x][y]) << x << "," << y;
    if (reported.last_x >= 0) {
        EXPECT_EQ(live.game.LAST_X, reported.last_x);
        EXPECT_EQ(live.game.LAST_Y, reported.last_y);
    }
    EXPECT_EQ(live.game.GAME_OVER, reported.over ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, OnePath, testing::ValuesIn(scenarios_of_clicks()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

} // namespace
