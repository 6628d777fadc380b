// The desktop program on a real X server: what a person sees, clicks and hears.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

#include "display/sdl/tone.h"
#include "tests/desktop/desktop_support.h"
#include "tests/support/x11/desktop_session.h"
#include "tests/support/x11/screen_reading.h"
#include "tests/support/x11/tone_reading.h"

namespace desktop {
namespace {

// The game on its own Xvfb server, with SDL's sound going to a file.
class DesktopGame : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server_.started()) << "Xvfb did not start";
        client_.emplace(server_.display_name());
        ASSERT_TRUE(client_->connected());
        const std::string test_name =
            ::testing::UnitTest::GetInstance()->current_test_info()->name();
        sound_file_ = artifact_path(test_name + ".sound.raw");
        std::filesystem::remove(sound_file_);
        program_.emplace(std::vector<std::string>{TIRREL_BINARY},
                         Environment{{"DISPLAY", server_.display_name()},
                                     {"SDL_AUDIODRIVER", "disk"},
                                     {"SDL_DISKAUDIOFILE", sound_file_}},
                         artifact_path(test_name + ".output.txt"));
        window_ = client_->find_window(program_->pid(), patience_ms);
        ASSERT_NE(window_, 0u) << "the game showed no window";
        const Image first =
            wait_for([](const Image& image) { return find_board(image).has_value(); });
        if (!find_board(first)) first.save_ppm(artifact_path(test_name + ".no-board.ppm"));
        ASSERT_TRUE(find_board(first).has_value())
            << "no board on screen: see " << test_name << ".no-board.ppm";
    }

    Image shot() { return client_->capture(window_); }

    Image wait_for(const std::function<bool(const Image&)>& wanted) {
        return desktop::wait_for(*client_, window_, patience_ms, wanted);
    }
    Image wait_for_change(const Image& before, Rect area, Rect excluded = {}) {
        return desktop::wait_for_change(*client_, window_, patience_ms, before, area, excluded);
    }

    BoardView board_now() {
        const Image image =
            wait_for([](const Image& picture) { return find_board(picture).has_value(); });
        return find_board(image).value_or(BoardView{});
    }

    void click(int x, int y) {
        ASSERT_TRUE(pointer_at(server_.display_name(), window_, x, y, true));
    }

    void click_cell(const BoardView& board, int x, int y) {
        click(board.centre_x(x), board.centre_y(y));
    }

    // What a window manager does when a person drags the window's frame: a new size for the
    // X window, which the game then follows.
    void resize_window(int width, int height) {
        ChildProcess resize({"xdotool", "windowsize", std::to_string(window_),
                             std::to_string(width), std::to_string(height)},
                            {{"DISPLAY", server_.display_name()}});
        ASSERT_EQ(resize.wait_for_exit(patience_ms), 0);
    }

    // The X window's place and size once `wanted` holds for it (or patience runs out). No
    // screenshot is taken: the window may be too large for one.
    Rect wait_for_window(const std::function<bool(const Rect&)>& wanted) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(patience_ms);
        Rect place = client_->window_rect(window_);
        while (!wanted(place) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            place = client_->window_rect(window_);
        }
        return place;
    }

    // Chooses "New Game", then the entry `size_entry` of its drop-down (0 "10х10", 1 "20х20"),
    // then the entry `opponent_entry` of that sub-menu (0 average, 1 strong), all by clicks on
    // what the screen shows.
    void choose_from_menu(int size_entry, int opponent_entry, const std::string& screenshot_name) {
        const Image closed = shot();
        const std::optional<BoardView> board = find_board(closed);
        ASSERT_TRUE(board.has_value());
        const int client_top = board->top - board_margin_top;
        const Rect bar{0, 0, closed.width, client_top};
        const Rect below_bar{0, client_top, closed.width, closed.height};
        const Rect heading = text_box(closed, bar);
        ASSERT_FALSE(heading.empty()) << "no heading on the menu bar";
        click((heading.left + heading.right) / 2, (heading.top + heading.bottom) / 2);

        const Image dropped = wait_for_change(closed, below_bar);
        const Rect drop_down = changed_area(closed, dropped, below_bar);
        if (drop_down.empty()) {
            closed.save_ppm(artifact_path(screenshot_name + "-closed.ppm"));
            dropped.save_ppm(artifact_path(screenshot_name + "-not-dropped.ppm"));
        }
        ASSERT_FALSE(drop_down.empty()) << "the drop-down did not open";
        const std::vector<int> sizes = text_lines(dropped, drop_down);
        ASSERT_EQ(sizes.size(), 2u) << "the drop-down should hold 10х10 and 20х20";
        click((drop_down.left + drop_down.right) / 2, sizes[static_cast<size_t>(size_entry)]);

        const Image nested = wait_for_change(dropped, below_bar, drop_down);
        dropped.save_ppm(artifact_path(screenshot_name + "-drop-down.ppm"));
        nested.save_ppm(artifact_path(screenshot_name + "-sub-menu.ppm"));
        const Rect sub_menu = changed_area(dropped, nested, below_bar, drop_down);
        ASSERT_FALSE(sub_menu.empty()) << "the sub-menu did not open";
        EXPECT_LE(sub_menu.right, nested.width) << "the sub-menu leaves the window";
        const std::vector<int> opponents = text_lines(nested, sub_menu);
        ASSERT_EQ(opponents.size(), 2u) << "the sub-menu should hold the two opponents";
        click((sub_menu.left + sub_menu.right) / 2, opponents[static_cast<size_t>(opponent_entry)]);
    }

    XvfbServer server_;
    std::optional<XClient> client_;
    std::optional<ChildProcess> program_;
    unsigned long window_ = 0;
    std::string sound_file_;
};

TEST_F(DesktopGame, StartsWithTheTwentyByTwentyCheckerboardUnderTheMenuBar) {
    const Image image = shot();
    image.save_ppm(artifact_path("start.ppm"));
    const std::optional<BoardView> board = find_board(image);
    ASSERT_TRUE(board.has_value());
    EXPECT_EQ(board->cells, 20);
    for (int y = 0; y < board->cells; ++y)
        for (int x = 0; x < board->cells; ++x)
            EXPECT_EQ(read_cell(image, *board, x, y).pixels, 0)
                << "cell " << x << ", " << y << " is not empty";
    // The menu bar sits above the client area and shows its heading "New Game".
    EXPECT_FALSE(text_box(image, {0, 0, image.width, board->top - board_margin_top}).empty());
    EXPECT_FALSE(client_->text_property(window_, "_NET_WM_NAME").bytes.empty())
        << "the window has a title";
}

TEST_F(DesktopGame, AClickPlacesAnXAndTheComputerAnswersWithABlueO) {
    const BoardView board = board_now();
    click_cell(board, 10, 10);
    const Image image =
        wait_for([&](const Image& picture) { return read_cell(picture, board, 9, 11).pixels > 0; });
    image.save_ppm(artifact_path("first-move.ppm"));
    const CellInk cross = read_cell(image, board, 10, 10);
    EXPECT_EQ(cross.colour, InkColour::black);
    EXPECT_TRUE(cross.centre_inked) << "an X crosses in its middle";
    const CellInk nought = read_cell(image, board, 9, 11);
    EXPECT_EQ(nought.colour, InkColour::blue);
    EXPECT_FALSE(nought.centre_inked) << "an O is hollow";
    int marked = 0;
    for (int y = 0; y < board.cells; ++y)
        for (int x = 0; x < board.cells; ++x)
            marked += read_cell(image, board, x, y).pixels > 0 ? 1 : 0;
    EXPECT_EQ(marked, 2);
}

// The board by keys, as a sighted keyboard player sees it: a yellow cell that the arrows move,
// whose "X" Return plays, and that a click takes away again.
TEST_F(DesktopGame, BoardKeysShowAYellowCursorThatReturnPlaysAndAClickHides) {
    const BoardView board = board_now();
    const Image start = shot();
    auto cells_showing_cursor = [&](const Image& image) {
        int cursors = 0;
        for (int y = 0; y < board.cells; ++y)
            for (int x = 0; x < board.cells; ++x)
                cursors += cell_shows_cursor(image, board, x, y) ? 1 : 0;
        return cursors;
    };
    auto same_cell = [](const Image& a, const Image& b, Rect cell) {
        for (int y = cell.top; y < cell.bottom; ++y)
            for (int x = cell.left; x < cell.right; ++x)
                if (a.at(x, y) != b.at(x, y)) return false;
        return true;
    };

    // The first arrow key shows the cursor on the centre cell: that cell turns yellow all
    // over, and nothing else changes.
    ASSERT_TRUE(keys_to(server_.display_name(), window_, {"Right"}));
    const Image shown =
        wait_for([&](const Image& image) { return cell_shows_cursor(image, board, 10, 10); });
    shown.save_ppm(artifact_path("cursor-shown.ppm"));
    ASSERT_TRUE(cell_shows_cursor(shown, board, 10, 10)) << "see cursor-shown.ppm";
    const Rect centre = board.cell(10, 10);
    EXPECT_TRUE(cell_all_of(shown, board, 10, 10, cursor_yellow)) << "see cursor-shown.ppm";
    const Rect changed = changed_area(start, shown, {0, 0, start.width, start.height});
    EXPECT_TRUE(changed.left == centre.left && changed.top == centre.top &&
                changed.right == centre.right && changed.bottom == centre.bottom)
        << "only the centre cell changes";
    EXPECT_EQ(cells_showing_cursor(shown), 1);

    // Two cells right, one up; the centre shows its checkerboard colour again.
    ASSERT_TRUE(keys_to(server_.display_name(), window_, {"Right", "Right", "Up"}));
    const Image moved = wait_for([&](const Image& image) {
        return cell_shows_cursor(image, board, 12, 9) && !cell_shows_cursor(image, board, 10, 10);
    });
    ASSERT_TRUE(cell_shows_cursor(moved, board, 12, 9));
    EXPECT_TRUE(same_cell(moved, start, centre));
    EXPECT_EQ(cells_showing_cursor(moved), 1);

    // Return plays a black "X" on the yellow cell, and the computer answers with a blue "O".
    ASSERT_TRUE(keys_to(server_.display_name(), window_, {"Return"}));
    auto answered = [&](const Image& image) {
        for (int y = 0; y < board.cells; ++y)
            for (int x = 0; x < board.cells; ++x)
                if ((x != 12 || y != 9) && read_cell(image, board, x, y).colour == InkColour::blue)
                    return true;
        return false;
    };
    const Image played = wait_for(answered);
    played.save_ppm(artifact_path("cursor-played.ppm"));
    ASSERT_TRUE(answered(played)) << "see cursor-played.ppm";
    EXPECT_TRUE(cell_shows_cursor(played, board, 12, 9));
    const CellInk cross = read_cell(played, board, 12, 9);
    EXPECT_EQ(cross.colour, InkColour::black) << "see cursor-played.ppm";
    EXPECT_TRUE(cross.centre_inked) << "an X crosses in its middle";

    // Ctrl+End takes it to the bottom right corner.
    ASSERT_TRUE(keys_to(server_.display_name(), window_, {"ctrl+End"}));
    const Image cornered =
        wait_for([&](const Image& image) { return cell_shows_cursor(image, board, 19, 19); });
    cornered.save_ppm(artifact_path("cursor-corner.ppm"));
    ASSERT_TRUE(cell_shows_cursor(cornered, board, 19, 19)) << "see cursor-corner.ppm";
    EXPECT_EQ(cells_showing_cursor(cornered), 1);

    // A click hides it: every cell shows its checkerboard colour with its marks again.
    click_cell(board, 3, 3);
    const Image clicked = wait_for([&](const Image& image) {
        return cells_showing_cursor(image) == 0 && read_cell(image, board, 3, 3).pixels > 0;
    });
    clicked.save_ppm(artifact_path("cursor-hidden.ppm"));
    EXPECT_EQ(cells_showing_cursor(clicked), 0) << "see cursor-hidden.ppm";
    EXPECT_TRUE(same_cell(clicked, start, board.cell(19, 19)));
    EXPECT_EQ(read_cell(clicked, board, 12, 9).colour, InkColour::black);
    EXPECT_EQ(read_cell(clicked, board, 3, 3).colour, InkColour::black);
}

TEST_F(DesktopGame, AWinTurnsTheFiveRedAndBeeps) {
    // The computer's answers are the same in every run, so these clicks always win: the last
    // one completes the diagonal from (6, 10) to (10, 6).
    const int clicks[][2] = {{10, 10}, {9, 10}, {10, 11}, {7, 9}, {10, 9},
                             {8, 8},   {9, 7},  {6, 10},  {10, 6}};
    const int five[][2] = {{6, 10}, {7, 9}, {8, 8}, {9, 7}, {10, 6}};
    const BoardView board = board_now();
    auto marks = [&](const Image& image) {
        int marked = 0;
        for (int y = 0; y < board.cells; ++y)
            for (int x = 0; x < board.cells; ++x)
                marked += read_cell(image, board, x, y).pixels > 0 ? 1 : 0;
        return marked;
    };
    int expected_marks = 0;
    for (size_t move = 0; move < std::size(clicks); ++move) {
        const int x = clicks[move][0];
        const int y = clicks[move][1];
        SCOPED_TRACE(testing::Message() << "move " << move + 1 << " at " << x << ", " << y);
        ASSERT_EQ(read_cell(shot(), board, x, y).pixels, 0)
            << "the computer answered differently before";
        click_cell(board, x, y);
        // The computer answers every move but the winning one.
        expected_marks += move + 1 < std::size(clicks) ? 2 : 1;
        const Image image =
            wait_for([&](const Image& picture) { return marks(picture) == expected_marks; });
        ASSERT_EQ(marks(image), expected_marks);
    }
    const Image won = wait_for([&](const Image& picture) {
        for (const auto& cell : five)
            if (read_cell(picture, board, cell[0], cell[1]).colour != InkColour::red) return false;
        return true;
    });
    won.save_ppm(artifact_path("won.ppm"));
    for (const auto& cell : five)
        EXPECT_EQ(read_cell(won, board, cell[0], cell[1]).colour, InkColour::red)
            << cell[0] << ", " << cell[1];
    EXPECT_EQ(read_cell(won, board, 10, 10).colour, InkColour::black)
        << "an X outside the five stays black";

    // The beep has been played once the five shows; the sound file is complete once the
    // program has ended.
    EXPECT_TRUE(client_->request_close(window_));
    ASSERT_EQ(program_->wait_for_exit(patience_ms), 0);
    const ToneMeasure beep = measure_tone(read_samples(sound_file_), sdl_backend::tone_sample_rate);
    EXPECT_NEAR(beep.frequency, 1000.0, 10.0);
    EXPECT_NEAR(beep.seconds, 0.250, 0.005);
}

TEST_F(DesktopGame, TheMenuChangesTheBoardSizeFromEitherWindow) {
    struct Choice {
        int size_entry;
        int opponent_entry;
        int cells;
        const char* name;
    };
    // From the large window to the small one, then back from the small one.
    const Choice choices[] = {
        {0, 0, 10, "ten-average"}, {1, 1, 20, "twenty-strong"}, {0, 1, 10, "ten-strong"}};
    int cells_before = 20;
    for (const Choice& choice : choices) {
        SCOPED_TRACE(choice.name);
        const Rect before = client_->window_rect(window_);
        choose_from_menu(choice.size_entry, choice.opponent_entry, choice.name);
        if (HasFatalFailure()) return;
        const Image image = wait_for([&](const Image& picture) {
            const std::optional<BoardView> board = find_board(picture);
            return board && board->cells == choice.cells;
        });
        image.save_ppm(artifact_path(std::string(choice.name) + ".ppm"));
        const std::optional<BoardView> board = find_board(image);
        ASSERT_TRUE(board.has_value());
        EXPECT_EQ(board->cells, choice.cells);
        const Rect after = client_->window_rect(window_);
        EXPECT_EQ(after.left, before.left) << "the window keeps its place";
        EXPECT_EQ(after.top, before.top);
        // The window's outer size follows the board, frames and bars stay: so does the inside.
        EXPECT_EQ((after.right - after.left) - (before.right - before.left),
                  (choice.cells - cells_before) * cell_size);
        EXPECT_EQ((after.bottom - after.top) - (before.bottom - before.top),
                  (choice.cells - cells_before) * cell_size);
        cells_before = choice.cells;
    }
}

// The window manager's close button, on a fresh game and in the middle of one.
class CloseRequest : public DesktopGame, public ::testing::WithParamInterface<bool> {};

TEST_P(CloseRequest, EndsTheProgramWithExitCodeZero) {
    if (GetParam()) {
        const BoardView board = board_now();
        click_cell(board, 3, 3);
        wait_for([&](const Image& picture) { return read_cell(picture, board, 3, 3).pixels > 0; });
    }
    ASSERT_TRUE(client_->request_close(window_));
    const std::optional<int> code = program_->wait_for_exit(patience_ms);
    ASSERT_TRUE(code.has_value()) << "the program did not end";
    EXPECT_EQ(*code, 0);
}

INSTANTIATE_TEST_SUITE_P(Moments, CloseRequest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "InTheMiddleOfAGame" : "BeforeTheFirstMove";
                         });

// A person's Alt+F4 on the game's window, which has the keyboard focus.
TEST_F(DesktopGame, AltF4EndsTheProgramWithExitCodeZero) {
    const Environment on_the_display{{"DISPLAY", server_.display_name()}};
    ChildProcess focus({"xdotool", "windowfocus", "--sync", std::to_string(window_)},
                       on_the_display);
    ASSERT_EQ(focus.wait_for_exit(patience_ms), 0);
    ChildProcess keys({"xdotool", "key", "alt+F4"}, on_the_display);
    ASSERT_EQ(keys.wait_for_exit(patience_ms), 0);
    const std::optional<int> code = program_->wait_for_exit(patience_ms);
    ASSERT_TRUE(code.has_value()) << "the program did not end";
    EXPECT_EQ(*code, 0);
}

int width_of(const Rect& rect) {
    return rect.right - rect.left;
}
int height_of(const Rect& rect) {
    return rect.bottom - rect.top;
}

// A person shrinks the window as far as it goes (the game holds it at its minimum), then gives
// it its size back: the whole board shows again, the window exactly as large as it was.
TEST_F(DesktopGame, ARestoreAfterShrinkingBelowTheMinimumShowsTheWholeBoardAgain) {
    const Rect before = client_->window_rect(window_);
    resize_window(1, 1);
    const Rect held = wait_for_window(
        [](const Rect& place) { return width_of(place) > 1 && height_of(place) > 1; });
    EXPECT_GT(width_of(held), 1) << "the game holds the window at its minimum";
    EXPECT_LT(height_of(held), height_of(before));

    resize_window(width_of(before), height_of(before));
    const Rect after =
        wait_for_window([&](const Rect& place) { return height_of(place) == height_of(before); });
    // Let the game settle: a wrongly computed size comes back as a second change.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const Rect settled = client_->window_rect(window_);
    EXPECT_EQ(width_of(settled), width_of(before));
    EXPECT_EQ(height_of(settled), height_of(before))
        << "the window first came back " << height_of(after) << " high";
    const Image image = wait_for([](const Image& picture) {
        const std::optional<BoardView> board = find_board(picture);
        return board && board->cells == 20;
    });
    image.save_ppm(artifact_path("restored.ppm"));
    const std::optional<BoardView> board = find_board(image);
    ASSERT_TRUE(board.has_value()) << "no whole board after the restore: see restored.ppm";
    EXPECT_EQ(board->cells, 20);
}

// A window made larger than any screen (by a person or a window manager) is set back within
// the limits of the window the game draws, and the game goes on.
TEST_F(DesktopGame, AWindowMadeHugeIsSetBackWithinTheGamesLimits) {
    constexpr int screen_width = 1920; // XvfbServer's default screen
    constexpr int screen_height = 1080;
    // The game's largest window: the screen with a frame around it.
    const auto within_limits = [](const Rect& place) {
        return width_of(place) <= screen_width + 32 && height_of(place) <= screen_height + 32;
    };
    const Rect before = client_->window_rect(window_);
    for (const int side : {8000, 32767}) {
        SCOPED_TRACE(side);
        resize_window(side, side);
        const Rect place = wait_for_window(
            [&](const Rect& shown) { return width_of(shown) != side && within_limits(shown); });
        ASSERT_TRUE(program_->running())
            << "the game ended: see "
            << artifact_path("AWindowMadeHugeIsSetBackWithinTheGamesLimits.output.txt");
        EXPECT_TRUE(within_limits(place)) << width_of(place) << " x " << height_of(place);
        EXPECT_GT(width_of(place), screen_width / 2) << "the game takes the largest size it allows";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(program_->running());
    EXPECT_TRUE(within_limits(client_->window_rect(window_)));
    // Back at its first size (where the whole window is on the screen, for a screenshot), the
    // game shows its board.
    resize_window(width_of(before), height_of(before));
    wait_for_window([&](const Rect& place) { return height_of(place) == height_of(before); });
    const Image image =
        wait_for([](const Image& picture) { return find_board(picture).has_value(); });
    image.save_ppm(artifact_path("huge-set-back.ppm"));
    EXPECT_TRUE(find_board(image).has_value()) << "the board shows again: see huge-set-back.ppm";
}

TEST_F(DesktopGame, AnIdleWindowUsesNoProcessorTime) {
    const double before = program_->processor_seconds();
    std::this_thread::sleep_for(std::chrono::seconds(5));
    const double used = program_->processor_seconds() - before;
    EXPECT_LT(used, 0.05) << "processor seconds used while idle";
}

// A fontconfig that knows no font folder at all: as on a machine with no font installed.
std::string no_fonts_config() {
    const std::string config = artifact_path("no-fonts.conf");
    std::ofstream file(config);
    file << "<?xml version=\"1.0\"?>\n<fontconfig>\n  <cachedir>" << artifact_path("no-fonts-cache")
         << "</cachedir>\n</fontconfig>\n";
    return config;
}

// The glyphs are drawn into the programs when they are built: with no font installed, the game
// shows the same text, pixel for pixel, and the replay reads the same marks off its board.
TEST(WithoutFonts, TheProgramsDrawTheirTextFromTheGlyphsBuiltIntoThem) {
    XvfbServer server;
    ASSERT_TRUE(server.started()) << "Xvfb did not start";
    XClient client(server.display_name());
    std::vector<Image> first_frames;
    for (const bool fonts : {true, false}) {
        SCOPED_TRACE(fonts ? "with fonts" : "without fonts");
        Environment environment{{"DISPLAY", server.display_name()}};
        if (!fonts) environment.emplace_back("FONTCONFIG_FILE", no_fonts_config());
        ChildProcess game({TIRREL_BINARY}, environment,
                          artifact_path(fonts ? "with-fonts.txt" : "no-fonts.txt"));
        const unsigned long window = client.find_window(game.pid(), patience_ms);
        ASSERT_NE(window, 0u) << "the game showed no window";
        first_frames.push_back(
            wait_for_settled(client, window, patience_ms, [](const Image& image) {
                const std::optional<BoardView> board = find_board(image);
                return board && !text_box(image, Rect{0, 0, image.width, board->top}).empty();
            }));
        ASSERT_TRUE(client.request_close(window));
        EXPECT_EQ(game.wait_for_exit(patience_ms), 0);
    }
    EXPECT_TRUE(first_frames[0].pixels == first_frames[1].pixels)
        << "the first frame differs without fonts";

    const std::string script = artifact_path("no-fonts.replay");
    std::ofstream(script) << "click 10 10\nshow\n";
    const std::string output = artifact_path("tirrel-replay.no-fonts.txt");
    ChildProcess replay({"/bin/sh", "-c", std::string(TIRREL_REPLAY_BINARY) + " <" + script},
                        {{"FONTCONFIG_FILE", no_fonts_config()}}, output);
    ASSERT_EQ(replay.wait_for_exit(patience_ms), 0);
    const std::string said = contents_of(output);
    EXPECT_NE(said.find("\n..........X.........\n.........*..........\n"), std::string::npos)
        << "the person's X and the computer's last O (*): " << said;
    EXPECT_EQ(said.find('?'), std::string::npos) << "a mark the replay could not read: " << said;
}

// The game's settled first frame on a screen of `depth` bits, and how the game ended when asked
// to close (or by itself when it showed no window).
struct FirstFrame {
    Image image;
    std::optional<int> exit_code;
    std::string output; // standard output and error
};

// Colours that differ by no more than `tolerance` in each channel.
bool close_colours(uint32_t a, uint32_t b, int tolerance) {
    for (int shift = 0; shift < 24; shift += 8) {
        const int difference =
            static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF);
        if (difference > tolerance || difference < -tolerance) return false;
    }
    return true;
}

// The pixels of `image` unlike those of `reference` by more than `tolerance` in a channel;
// all of them when the sizes differ.
size_t pixels_unlike(const Image& image, const Image& reference, int tolerance) {
    if (image.width != reference.width || image.height != reference.height)
        return std::max(image.pixels.size(), reference.pixels.size());
    size_t unlike = 0;
    for (size_t i = 0; i < image.pixels.size(); ++i)
        if (!close_colours(image.pixels[i], reference.pixels[i], tolerance)) ++unlike;
    return unlike;
}

// The window of `game`, looked for while the game runs: a game that has ended shows none, and
// there is no waiting for it.
unsigned long window_while_running(XClient& client, ChildProcess& game) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(patience_ms);
    while (game.running() && std::chrono::steady_clock::now() < deadline) {
        if (const unsigned long window = client.find_window(game.pid(), 50)) return window;
    }
    return 0;
}

FirstFrame first_frame_at_depth(int depth, const std::function<bool(const Image&)>& wanted) {
    FirstFrame frame;
    XvfbServer server(1280, 1024, depth);
    if (!server.started()) return frame;
    XClient client(server.display_name());
    const std::string output = artifact_path("depth-" + std::to_string(depth) + ".output.txt");
    ChildProcess game({TIRREL_BINARY},
                      {{"DISPLAY", server.display_name()}, {"SDL_AUDIODRIVER", "dummy"}}, output);
    const unsigned long window = window_while_running(client, game);
    if (window != 0) {
        frame.image = wait_for_settled(client, window, patience_ms, wanted);
        client.request_close(window);
    }
    frame.exit_code = game.wait_for_exit(patience_ms);
    frame.output = contents_of(output);
    return frame;
}

// On every depth an X screen offers in true colour the game shows the board of depth 24, up to
// what the depth's fewer bits per channel hold (5 of red at depth 16: steps of 8).
struct DepthCase {
    int depth;
    int tolerance;
    friend void PrintTo(const DepthCase& depth, std::ostream* out) { *out << depth.depth; }
};

bool board_with_menu_bar(const Image& image) {
    const std::optional<BoardView> board = find_board(image);
    return board && !text_box(image, Rect{0, 0, image.width, board->top}).empty();
}

class ScreenDepth : public ::testing::TestWithParam<DepthCase> {};

TEST_P(ScreenDepth, ShowsTheSameFirstFrameAsDepth24) {
    const FirstFrame reference = first_frame_at_depth(24, board_with_menu_bar);
    ASSERT_TRUE(board_with_menu_bar(reference.image)) << reference.output;
    const DepthCase depth = GetParam();
    const FirstFrame frame = first_frame_at_depth(depth.depth, [&](const Image& image) {
        return pixels_unlike(image, reference.image, depth.tolerance) == 0;
    });
    const size_t unlike = pixels_unlike(frame.image, reference.image, depth.tolerance);
    if (unlike != 0)
        frame.image.save_ppm(artifact_path("depth-" + std::to_string(depth.depth) + ".ppm"));
    EXPECT_EQ(unlike, 0u) << "pixels unlike depth 24's at depth " << depth.depth << " (see depth-"
                          << depth.depth << ".ppm): " << frame.output;
    EXPECT_EQ(frame.exit_code, 0);
}

INSTANTIATE_TEST_SUITE_P(Depths, ScreenDepth,
                         ::testing::Values(DepthCase{15, 8}, DepthCase{16, 8}, DepthCase{24, 0},
                                           DepthCase{30, 0}),
                         [](const ::testing::TestParamInfo<DepthCase>& info) {
                             return "Depth" + std::to_string(info.param.depth);
                         });

// Where the game cannot draw, it says so and fails instead of showing a black window.
TEST(ScreenDepthWithoutTrueColour, SaysWhyAndFails) {
    const FirstFrame frame = first_frame_at_depth(8, board_with_menu_bar);
    EXPECT_FALSE(board_with_menu_bar(frame.image));
    ASSERT_TRUE(frame.exit_code.has_value());
    EXPECT_NE(*frame.exit_code, 0) << frame.output;
    EXPECT_NE(frame.output.find("Tirrel cannot"), std::string::npos) << frame.output;
}

// Connects to the display, trying again while the server hangs up (as it does while it resets).
void connect_patiently(std::optional<XClient>& client, const std::string& display_name) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(patience_ms);
    while (std::chrono::steady_clock::now() < deadline) {
        client.emplace(display_name);
        if (client->connected()) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// A server that resets as its last client leaves hangs up on a connection made at that moment.
// Each game here starts while the only other client is about to leave, at moments spread over
// the game's own start; where its first connection is hung up, a second one is taken, and every
// game shows its window.
TEST(ResettingServer, EveryGameStartedAsTheLastClientLeavesShowsItsWindow) {
    XvfbServer server(1280, 1024, 24, ServerReset::when_last_client_leaves);
    ASSERT_TRUE(server.started()) << "Xvfb did not start";
    const std::string output = artifact_path("resetting-server.output.txt");
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::optional<XClient> last_client;
        connect_patiently(last_client, server.display_name());
        ASSERT_TRUE(last_client->connected());
        ChildProcess game({TIRREL_BINARY},
                          {{"DISPLAY", server.display_name()}, {"SDL_AUDIODRIVER", "dummy"}},
                          output);
        std::this_thread::sleep_for(std::chrono::milliseconds(round * 5));
        last_client.reset();
        std::optional<XClient> client;
        connect_patiently(client, server.display_name());
        ASSERT_TRUE(client->connected());
        const unsigned long window = client->find_window(game.pid(), patience_ms);
        if (window == 0) game.wait_for_exit(patience_ms);
        ASSERT_NE(window, 0u) << "the game showed no window: " << contents_of(output);
        ASSERT_TRUE(client->request_close(window));
        EXPECT_EQ(game.wait_for_exit(patience_ms), 0);
    }
}

// Where the glyphs are drawn, at build time, a missing font stops the build with the font's
// name and its package, rather than building programs that show no text.
TEST(WithoutFonts, DrawingTheGlyphTableNamesTheMissingFontAndItsPackageAndFails) {
    const std::string table = artifact_path("no-fonts-glyph-table.cpp");
    const std::string output = artifact_path("glyph-table-generator.no-fonts.txt");
    ChildProcess generator({TIRREL_GLYPH_GENERATOR, table},
                           {{"FONTCONFIG_FILE", no_fonts_config()}}, output);
    const std::optional<int> code = generator.wait_for_exit(patience_ms);
    ASSERT_TRUE(code.has_value()) << "the generator did not end";
    EXPECT_EQ(*code, 1);
    const std::string said = contents_of(output);
    EXPECT_NE(said.find("DejaVu Sans"), std::string::npos) << said;
    EXPECT_NE(said.find("fonts-dejavu-core"), std::string::npos) << said;
}

} // namespace
} // namespace desktop
