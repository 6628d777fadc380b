// tirrel.exe under Wine on a private Xvfb server, looked at and clicked as a person would.
// A program for the build machine: the Windows build runs it, naming the .exe in TIRREL_EXE
// and a directory for its Wine prefix and screenshots in TIRREL_WINE_DESKTOP_DIR.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "game/window/board_geometry.h"
#include "tests/support/x11/desktop_session.h"
#include "tests/support/x11/screen_reading.h"

namespace desktop {
namespace {

constexpr int patience_ms = 30000; // Wine's first start in a prefix loads a good deal
// Wine's programs, in the directory the test's environment names (TIRREL_WINE_DIR).
std::string wine_program(const char* name) {
    const char* directory = std::getenv("TIRREL_WINE_DIR");
    return std::string(directory != nullptr ? directory : "") + "/" + name;
}
const std::string wine = wine_program("wine64");
const std::string wineserver = wine_program("wineserver");

std::string setting(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// The menu bar above a client area, looked for in the columns `columns` of the client area:
// the light strip right above it. Wine draws the caption, in colour, above it in the same X window
// when no window manager frames the window.
Rect menu_bar_above(const Image& image, Rect columns, int client_top) {
    const auto light = [](uint32_t pixel) {
        return std::min({(pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF}) >= 0xC0;
    };
    const int left = std::max(columns.left, 0), right = std::min(columns.right, image.width);
    int top = std::min(client_top, image.height);
    for (; top > 0; --top) {
        int light_pixels = 0;
        for (int x = left; x < right; ++x)
            light_pixels += light(image.at(x, top - 1)) ? 1 : 0;
        if (light_pixels * 2 < right - left) break;
    }
    return {left, top, right, client_top};
}

struct ScreenSize {
    int width;
    int height;
};

class WineDesktop : public ::testing::Test {
  protected:
    explicit WineDesktop(ScreenSize screen = {1280, 1024}) : server_(screen.width, screen.height) {}

    void SetUp() override {
        exe_ = setting("TIRREL_EXE");
        directory_ = setting("TIRREL_WINE_DESKTOP_DIR");
        ASSERT_TRUE(std::filesystem::is_regular_file(exe_))
            << "TIRREL_EXE names no file: \"" << exe_ << "\"";
        ASSERT_FALSE(directory_.empty()) << "TIRREL_WINE_DESKTOP_DIR is not set";
        std::filesystem::create_directories(directory_ + "/artifacts");
        ASSERT_TRUE(server_.started()) << "Xvfb did not start";
        environment_ = {{"DISPLAY", server_.display_name()},
                        {"WINEPREFIX", directory_ + "/wineprefix"},
                        {"WINEDEBUG", "-all"},
                        {"WINEDLLOVERRIDES", "mscoree,mshtml="}};
        ASSERT_TRUE(prefix_ready())
            << "cannot make the Wine prefix: see " << directory_ << "/wineboot.log";
        client_.emplace(server_.display_name());
        ASSERT_TRUE(client_->connected());
    }

    // Wine's own processes outlive the program: stop them before the X server goes.
    void TearDown() override {
        if (!environment_.empty()) run({wineserver, "-k"}, "/dev/null");
    }

    std::optional<int> run(const std::vector<std::string>& arguments, const std::string& output) {
        ChildProcess process(arguments, environment_, output);
        return process.wait_for_exit(120000);
    }

    // A prefix of this test's own, made on first use, showing Wine's windows on the X server
    // (not the null display driver). Without a window manager, Wine must not wait for one
    // ("Managed" off), or closing a window stalls.
    bool prefix_ready() {
        const std::string marker = directory_ + "/wineprefix/.tirrel-desktop-ready";
        if (std::filesystem::exists(marker)) return true;
        const std::string log = directory_ + "/wineboot.log";
        const std::vector<std::vector<std::string>> steps = {{wine, "wineboot", "-i"},
                                                             {wine, "reg", "add",
                                                              "HKCU\\Software\\Wine\\X11 Driver",
                                                              "/v", "Managed", "/d", "N", "/f"},
                                                             {wineserver, "-w"}};
        for (const auto& step : steps) {
            // Each step appends to the log: the child opens it afresh, so keep a copy each time.
            const std::string step_log = log + ".step";
            const std::optional<int> code = run(step, step_log);
            std::ofstream(log, std::ios::app) << std::ifstream(step_log).rdbuf();
            if (!code || *code != 0) return false;
        }
        std::ofstream(marker) << "ready\n";
        return true;
    }

    Image shot() { return client_->capture(window_); }

    // Wine paints more slowly than the game's own build: screenshots every 50 ms.
    Image wait_for(const std::function<bool(const Image&)>& wanted) {
        return desktop::wait_for(*client_, window_, patience_ms, wanted, 50);
    }
    Image wait_for_settled(const std::function<bool(const Image&)>& wanted) {
        return desktop::wait_for_settled(*client_, window_, patience_ms, wanted, 50);
    }

    std::string artifact(const std::string& name) const {
        return directory_ + "/artifacts/" + name;
    }

    Image wait_for_change(const Image& before, Rect area, Rect excluded = {}) {
        return desktop::wait_for_change(*client_, window_, patience_ms, before, area, excluded, 50);
    }

    bool click_at(int x, int y) { return pointer_at(server_.display_name(), window_, x, y, true); }

    std::string exe_;
    std::string directory_;
    XvfbServer server_;
    Environment environment_;
    std::optional<XClient> client_;
    unsigned long window_ = 0;
};

TEST_F(WineDesktop, ShowsTheBoardAnswersAClickAndClosesWithExitCodeZero) {
    ChildProcess program({wine, exe_}, environment_, artifact("output.txt"));
    window_ = client_->find_window(program.pid(), patience_ms);
    ASSERT_NE(window_, 0u) << "tirrel.exe showed no window";

    // The 20 x 20 checkerboard, every cell empty. A click on a board still being drawn may
    // find no cell there yet, so the board must be whole and painting done first.
    const Image start = wait_for_settled([](const Image& image) {
        const std::optional<BoardView> shown = find_board(image);
        return shown && shown->cells == 20;
    });
    start.save_ppm(artifact("start.ppm"));
    const std::optional<BoardView> board = find_board(start);
    ASSERT_TRUE(board.has_value()) << "no board on screen: see " << artifact("start.ppm");
    EXPECT_EQ(board->cells, 20);
    EXPECT_EQ(marks_on(start, *board), 0);

    // A click on (10, 10) sets a black X there; the computer answers with a blue O at (9, 11).
    ASSERT_TRUE(pointer_at(server_.display_name(), window_, board->centre_x(10),
                           board->centre_y(10), true));
    const Image moved = wait_for_settled(
        [&](const Image& image) { return read_cell(image, *board, 9, 11).pixels > 0; });
    moved.save_ppm(artifact("first-move.ppm"));
    const CellInk cross = read_cell(moved, *board, 10, 10);
    EXPECT_EQ(cross.colour, InkColour::black) << "see " << artifact("first-move.ppm");
    EXPECT_TRUE(cross.centre_inked) << "an X crosses in its middle";
    const CellInk nought = read_cell(moved, *board, 9, 11);
    EXPECT_EQ(nought.colour, InkColour::blue) << "see " << artifact("first-move.ppm");
    EXPECT_FALSE(nought.centre_inked) << "an O is hollow";
    EXPECT_EQ(marks_on(moved, *board), 2);

    // The close request a window manager sends ends the program cleanly.
    ASSERT_TRUE(client_->request_close(window_));
    const std::optional<int> code = program.wait_for_exit(patience_ms);
    ASSERT_TRUE(code.has_value()) << "tirrel.exe did not end after the close request";
    EXPECT_EQ(*code, 0);
}

// The board by keys: the first arrow key shows the yellow cursor on the centre cell, the
// arrows move it, Return plays its cell, Ctrl+End takes it to the corner and a click hides it,
// on the system's own static controls as on the Linux subset.
TEST_F(WineDesktop, BoardKeysShowAYellowCursorThatReturnPlaysAndAClickHides) {
    ChildProcess program({wine, exe_}, environment_, artifact("keys-output.txt"));
    window_ = client_->find_window(program.pid(), patience_ms);
    ASSERT_NE(window_, 0u) << "tirrel.exe showed no window";
    const Image start = wait_for_settled([](const Image& image) {
        const std::optional<BoardView> shown = find_board(image);
        return shown && shown->cells == 20;
    });
    const std::optional<BoardView> board = find_board(start);
    ASSERT_TRUE(board.has_value()) << "no board on screen";
    auto cursors = [&](const Image& image) {
        int count = 0;
        for (int y = 0; y < board->cells; ++y)
            for (int x = 0; x < board->cells; ++x)
                count += cell_shows_cursor(image, *board, x, y) ? 1 : 0;
        return count;
    };
    const std::string display = server_.display_name();

    ASSERT_TRUE(keys_to(display, window_, {"Right"}));
    const Image shown = wait_for_settled(
        [&](const Image& image) { return cell_shows_cursor(image, *board, 10, 10); });
    shown.save_ppm(artifact("keys-shown.ppm"));
    ASSERT_TRUE(cell_shows_cursor(shown, *board, 10, 10)) << "see " << artifact("keys-shown.ppm");
    const Rect centre = board->cell(10, 10);
    EXPECT_TRUE(cell_all_of(shown, *board, 10, 10, cursor_yellow))
        << "see " << artifact("keys-shown.ppm");
    const Rect changed = changed_area(start, shown, {0, 0, start.width, start.height});
    EXPECT_TRUE(changed.left == centre.left && changed.top == centre.top &&
                changed.right == centre.right && changed.bottom == centre.bottom)
        << "only the centre cell changes: see " << artifact("keys-shown.ppm");

    ASSERT_TRUE(keys_to(display, window_, {"Right", "Right", "Up", "Return"}));
    auto answered = [&](const Image& image) {
        for (int y = 0; y < board->cells; ++y)
            for (int x = 0; x < board->cells; ++x)
                if ((x != 12 || y != 9) && read_cell(image, *board, x, y).colour == InkColour::blue)
                    return true;
        return false;
    };
    const Image played = wait_for_settled(answered);
    played.save_ppm(artifact("keys-played.ppm"));
    ASSERT_TRUE(answered(played)) << "see " << artifact("keys-played.ppm");
    EXPECT_TRUE(cell_shows_cursor(played, *board, 12, 9));
    EXPECT_EQ(cursors(played), 1);
    EXPECT_EQ(read_cell(played, *board, 12, 9).colour, InkColour::black);
    EXPECT_EQ(read_cell(played, *board, 10, 10).pixels, 0) << "the centre is empty again";

    ASSERT_TRUE(keys_to(display, window_, {"ctrl+End"}));
    const Image cornered = wait_for_settled(
        [&](const Image& image) { return cell_shows_cursor(image, *board, 19, 19); });
    cornered.save_ppm(artifact("keys-corner.ppm"));
    ASSERT_TRUE(cell_shows_cursor(cornered, *board, 19, 19))
        << "see " << artifact("keys-corner.ppm");
    EXPECT_EQ(cursors(cornered), 1);

    ASSERT_TRUE(pointer_at(display, window_, board->centre_x(3), board->centre_y(3), true));
    const Image hidden = wait_for_settled([&](const Image& image) {
        return cursors(image) == 0 && read_cell(image, *board, 3, 3).pixels > 0;
    });
    hidden.save_ppm(artifact("keys-hidden.ppm"));
    EXPECT_EQ(cursors(hidden), 0) << "see " << artifact("keys-hidden.ppm");
    EXPECT_EQ(read_cell(hidden, *board, 19, 19).pixels, 0);
    EXPECT_EQ(read_cell(hidden, *board, 12, 9).colour, InkColour::black);

    ASSERT_TRUE(client_->request_close(window_));
    const std::optional<int> code = program.wait_for_exit(patience_ms);
    ASSERT_TRUE(code.has_value()) << "tirrel.exe did not end after the close request";
    EXPECT_EQ(*code, 0);
}

// tirrel.exe takes no command line: given options the Linux program answers or refuses, it
// starts the game all the same, as a program started from the desktop must.
TEST_F(WineDesktop, StartsTheGameWhateverItsCommandLineSays) {
    ChildProcess program({wine, exe_, "--help", "--version", "--no-such-option", "stray"},
                         environment_, artifact("arguments-output.txt"));
    window_ = client_->find_window(program.pid(), patience_ms);
    ASSERT_NE(window_, 0u) << "tirrel.exe showed no window";
    const Image start = wait_for_settled([](const Image& image) {
        const std::optional<BoardView> shown = find_board(image);
        return shown && shown->cells == 20;
    });
    start.save_ppm(artifact("arguments-start.ppm"));
    const std::optional<BoardView> board = find_board(start);
    ASSERT_TRUE(board.has_value()) << "no board on screen: see " << artifact("arguments-start.ppm");
    EXPECT_EQ(board->cells, 20);
    EXPECT_EQ(marks_on(start, *board), 0);

    ASSERT_TRUE(client_->request_close(window_));
    const std::optional<int> code = program.wait_for_exit(patience_ms);
    ASSERT_TRUE(code.has_value()) << "tirrel.exe did not end after the close request";
    EXPECT_EQ(*code, 0);
}

// A new game chosen with the mouse, with no input at all after the click on the entry: the
// game takes the command the menu posted and shows the new board at once. Wine's menus are
// windows of their own, so this test looks at the whole screen.
TEST_F(WineDesktop, AMenuChoiceShowsItsBoardWithoutFurtherInput) {
    ChildProcess program({wine, exe_}, environment_, artifact("menu-output.txt"));
    const unsigned long game = client_->find_window(program.pid(), patience_ms);
    ASSERT_NE(game, 0u) << "tirrel.exe showed no window";
    window_ = client_->root_window(); // screenshots and clicks: the whole screen
    const Image closed = wait_for_settled([](const Image& image) {
        const std::optional<BoardView> shown = find_board(image);
        return shown && shown->cells == 20;
    });
    closed.save_ppm(artifact("menu-closed.ppm"));
    const std::optional<BoardView> board = find_board(closed);
    ASSERT_TRUE(board.has_value()) << "no board on screen: see " << artifact("menu-closed.ppm");

    // "New Game" on the bar above the board, then "10х10", then "The strong opponent", each
    // found on the screen once the menu above it has opened.
    const int client_top = board->top - board::origin_top;
    const Rect board_columns{board->left, 0, board->left + board->cells * cell_size, 0};
    const Rect bar = menu_bar_above(closed, board_columns, client_top);
    const Rect below_bar{0, client_top, closed.width, closed.height};
    const Rect heading = text_box(closed, bar);
    ASSERT_FALSE(heading.empty()) << "no heading on the menu bar";
    ASSERT_TRUE(click_at((heading.left + heading.right) / 2, (heading.top + heading.bottom) / 2));
    const Image dropped = wait_for_change(closed, below_bar);
    dropped.save_ppm(artifact("menu-drop-down.ppm"));
    const Rect drop_down = changed_area(closed, dropped, below_bar);
    const std::vector<int> sizes = text_lines(dropped, drop_down);
    ASSERT_EQ(sizes.size(), 2u) << "the drop-down should hold 10х10 and 20х20";
    ASSERT_TRUE(click_at((drop_down.left + drop_down.right) / 2, sizes[0]));
    const Image nested = wait_for_change(dropped, below_bar, drop_down);
    nested.save_ppm(artifact("menu-sub-menu.ppm"));
    const Rect sub_menu = changed_area(dropped, nested, below_bar, drop_down);
    const std::vector<int> opponents = text_lines(nested, sub_menu);
    ASSERT_EQ(opponents.size(), 2u) << "the sub-menu should hold the two opponents";
    ASSERT_TRUE(click_at((sub_menu.left + sub_menu.right) / 2, opponents[1]));

    const Image chosen = wait_for_settled([](const Image& image) {
        const std::optional<BoardView> shown = find_board(image);
        return shown && shown->cells == 10;
    });
    chosen.save_ppm(artifact("menu-chosen.ppm"));
    const std::optional<BoardView> shown = find_board(chosen);
    ASSERT_TRUE(shown.has_value())
        << "no board after the choice: see " << artifact("menu-chosen.ppm");
    EXPECT_EQ(shown->cells, 10) << "the new board waits for input: see "
                                << artifact("menu-chosen.ppm");

    // With nothing left to do, the game sleeps.
    const double before = program.processor_seconds();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    EXPECT_LT(program.processor_seconds() - before, 0.05) << "processor seconds used while idle";

    ASSERT_TRUE(client_->request_close(game));
    const std::optional<int> code = program.wait_for_exit(patience_ms);
    ASSERT_TRUE(code.has_value()) << "tirrel.exe did not end after the close request";
    EXPECT_EQ(*code, 0);
}

// The top of the 20 x 20 board where the screen shows only its upper rows: a row of 20 empty
// cells, each cell below it that lies wholly on the screen empty too.
std::optional<BoardView> top_of_board(const Image& image) {
    constexpr int cells = 20;
    for (int top = 0; top < image.height; ++top)
        for (int left = 0; left < image.width; ++left) {
            if (image.at(left, top) != board_grey) continue;
            const BoardView board{left, top, cells};
            bool empty = true;
            for (int y = 0; y < cells && empty && board.cell(0, y).bottom <= image.height; ++y)
                for (int x = 0; x < cells && empty; ++x)
                    empty = cell_all_of(image, board, x, y,
                                        (x + y) % 2 == 0 ? board_grey : board_white);
            if (empty) return board;
        }
    return std::nullopt;
}

constexpr ScreenSize small_screen{640, 400};

class SmallScreenWineDesktop : public WineDesktop {
  protected:
    SmallScreenWineDesktop() : WineDesktop(small_screen) {}
};

// On a screen shorter than the game's window, the system holds the window to the screen's
// height with room for its frame, and the game centres it there: the menu and the upper rows of
// the board show, the lower ones are cut off, and the cells that show play as ever.
TEST_F(SmallScreenWineDesktop, WindowTallerThanTheScreenIsHeldWithinItAndItsCellsPlay) {
    ChildProcess program({wine, exe_}, environment_, artifact("small-screen-output.txt"));
    const unsigned long game = client_->find_window(program.pid(), patience_ms);
    ASSERT_NE(game, 0u) << "tirrel.exe showed no window";
    window_ = client_->root_window(); // screenshots and clicks: the whole screen
    const Image start =
        wait_for_settled([](const Image& image) { return top_of_board(image).has_value(); });
    start.save_ppm(artifact("small-screen-start.ppm"));
    const std::optional<BoardView> board = top_of_board(start);
    ASSERT_TRUE(board.has_value())
        << "no board on screen: see " << artifact("small-screen-start.ppm");

    const Rect place = client_->window_rect(game);
    EXPECT_EQ(place.right - place.left, board::window_width(19)) << "as wide as asked";
    EXPECT_LT(place.bottom - place.top, board::window_height(19)) << "held, not as tall as asked";
    EXPECT_LE(place.bottom - place.top, small_screen.height + 16)
        << "no taller than the screen but for its frame";
    EXPECT_NEAR(place.top + place.bottom, small_screen.height, 1) << "centred";
    EXPECT_GT(board->top + board->cells * cell_size, small_screen.height)
        << "the lower rows of the board are cut off";
    EXPECT_LE(board->cell(0, 11).bottom, small_screen.height) << "the upper rows show";

    // The first move on the centre and the computer's answer below left of it, on the screen.
    ASSERT_TRUE(click_at(board->centre_x(10), board->centre_y(10)));
    const Image moved = wait_for_settled(
        [&](const Image& image) { return read_cell(image, *board, 9, 11).pixels > 0; });
    moved.save_ppm(artifact("small-screen-first-move.ppm"));
    EXPECT_EQ(read_cell(moved, *board, 10, 10).colour, InkColour::black)
        << "see " << artifact("small-screen-first-move.ppm");
    EXPECT_EQ(read_cell(moved, *board, 9, 11).colour, InkColour::blue)
        << "see " << artifact("small-screen-first-move.ppm");

    ASSERT_TRUE(client_->request_close(game));
    const std::optional<int> code = program.wait_for_exit(patience_ms);
    ASSERT_TRUE(code.has_value()) << "tirrel.exe did not end after the close request";
    EXPECT_EQ(*code, 0);
}

} // namespace
} // namespace desktop
