// tirrel.exe under Wine on a private Xvfb server, looked at and clicked as a person would.
// A program for the build machine: the Windows build runs it, naming the .exe in TIRREL_EXE
// and a directory for its Wine prefix and screenshots in TIRREL_WINE_DESKTOP_DIR.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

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

// Marks in all cells of the board.
int marks_on(const Image& image, const BoardView& board) {
    int marked = 0;
    for (int y = 0; y < board.cells; ++y)
        for (int x = 0; x < board.cells; ++x) marked += read_cell(image, board, x, y).pixels > 0 ? 1 : 0;
    return marked;
}

class WineDesktop : public ::testing::Test {
protected:
    void SetUp() override {
        exe_ = setting("TIRREL_EXE");
        directory_ = setting("TIRREL_WINE_DESKTOP_DIR");
        ASSERT_TRUE(std::filesystem::is_regular_file(exe_)) << "TIRREL_EXE names no file: \"" << exe_ << "\"";
        ASSERT_FALSE(directory_.empty()) << "TIRREL_WINE_DESKTOP_DIR is not set";
        std::filesystem::create_directories(directory_ + "/artifacts");
        ASSERT_TRUE(server_.started()) << "Xvfb did not start";
        environment_ = {{"DISPLAY", server_.display_name()},
                        {"WINEPREFIX", directory_ + "/wineprefix"},
                        {"WINEDEBUG", "-all"},
                        {"WINEDLLOVERRIDES", "mscoree,mshtml="}};
        ASSERT_TRUE(prefix_ready()) << "cannot make the Wine prefix: see " << directory_ << "/wineboot.log";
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
        const std::vector<std::vector<std::string>> steps = {
            {wine, "wineboot", "-i"},
            {wine, "reg", "add", "HKCU\\Software\\Wine\\X11 Driver", "/v", "Managed", "/d", "N", "/f"},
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

    // Screenshots until `wanted` holds (or patience runs out); the last one.
    Image wait_for(const std::function<bool(const Image&)>& wanted) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(patience_ms);
        Image image = shot();
        while (!wanted(image) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            image = shot();
        }
        return image;
    }

    // The first screenshot where `wanted` holds and that shows the same as the one before it
    // (painting has finished), or the last one when patience runs out.
    Image wait_for_settled(const std::function<bool(const Image&)>& wanted) {
        Image previous;
        return wait_for([&](const Image& image) {
            const bool settled = image.pixels == previous.pixels;
            previous = image;
            return settled && wanted(image);
        });
    }

    std::string artifact(const std::string& name) const { return directory_ + "/artifacts/" + name; }

    std::string exe_;
    std::string directory_;
    XvfbServer server_{1280, 1024};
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
    ASSERT_TRUE(pointer_at(server_.display_name(), window_, board->centre_x(10), board->centre_y(10), true));
    const Image moved =
        wait_for_settled([&](const Image& image) { return read_cell(image, *board, 9, 11).pixels > 0; });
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

} // namespace
} // namespace desktop
