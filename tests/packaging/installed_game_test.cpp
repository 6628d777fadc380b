// The game as a person installs it (by `cmake --install`, or unpacked from the Debian
// package): the desktop entry names the installed program, its icon and the window's class,
// and the program plays a move on a private Xvfb server and closes.
// TIRREL_INSTALL_PREFIX names the installed tree's prefix (for example <root>/usr) and
// TIRREL_INSTALLED_GAME the program under it (bin/tirrel, or games/tirrel for the package).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/x11/desktop_session.h"
#include "tests/support/x11/screen_reading.h"

namespace desktop {
namespace {

namespace fs = std::filesystem;

constexpr int patience_ms = 15000; // generous: the installed program may be a sanitizer build

std::string setting(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// The keys of a desktop entry's [Desktop Entry] group.
std::map<std::string, std::string> desktop_entry_keys(const fs::path& file) {
    std::map<std::string, std::string> keys;
    std::ifstream in(file);
    std::string line;
    bool in_group = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] == '[') {
            in_group = line == "[Desktop Entry]";
            continue;
        }
        const size_t equals = line.find('=');
        if (in_group && equals != std::string::npos)
            keys[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return keys;
}

class InstalledGame : public ::testing::Test {
  protected:
    void SetUp() override {
        prefix_ = setting("TIRREL_INSTALL_PREFIX");
        game_ = prefix_ / setting("TIRREL_INSTALLED_GAME");
        ASSERT_TRUE(fs::is_regular_file(game_)) << "no installed game at " << game_;
        const fs::path applications = prefix_ / "share/applications";
        ASSERT_TRUE(fs::is_directory(applications)) << applications;
        for (const auto& entry : fs::directory_iterator(applications))
            if (entry.path().extension() == ".desktop") entries_.push_back(entry.path());
        ASSERT_EQ(entries_.size(), 1u) << "one desktop entry in " << applications;
        keys_ = desktop_entry_keys(entries_[0]);
    }

    fs::path prefix_;
    fs::path game_;
    std::vector<fs::path> entries_;
    std::map<std::string, std::string> keys_;
};

TEST_F(InstalledGame, DesktopEntryStartsTheProgramAndNamesItsIconAndWindowClass) {
    const std::string id = entries_[0].stem().string();
    EXPECT_EQ(keys_["Exec"], game_.filename().string())
        << "the launcher runs the installed program";
    EXPECT_EQ(keys_["Icon"], id);
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        EXPECT_TRUE(
            fs::is_regular_file(prefix_ / "share/icons/hicolor" / folder / "apps" / (id + ".png")))
            << "no " << folder << " icon";
    }
    EXPECT_EQ(keys_["StartupWMClass"], id) << "the window's class is the entry's name";
}

// Start, one move answered by the computer, close: with the window's class checked on the way.
TEST_F(InstalledGame, PlaysAMoveAndClosesWithExitCodeZero) {
    XvfbServer server;
    ASSERT_TRUE(server.started()) << "Xvfb did not start";
    XClient client(server.display_name());
    ASSERT_TRUE(client.connected());
    const std::string artifacts = setting("TIRREL_ARTIFACTS");
    fs::create_directories(artifacts);
    ChildProcess program({game_.string()},
                         {{"DISPLAY", server.display_name()}, {"SDL_AUDIODRIVER", "dummy"}},
                         artifacts + "/output.txt");
    const unsigned long window = client.find_window(program.pid(), patience_ms);
    ASSERT_NE(window, 0u) << "the game showed no window: see " << artifacts << "/output.txt";

    // WM_CLASS holds the instance name and the class name, each ending in a zero byte.
    const std::string wm_class = client.text_property(window, "WM_CLASS").bytes;
    const std::string expected = keys_["StartupWMClass"];
    EXPECT_EQ(wm_class, expected + '\0' + expected + '\0');

    // Screenshots until `wanted` holds and painting has settled; the last one.
    const auto wait_for = [&](const std::function<bool(const Image&)>& wanted) {
        return wait_for_settled(client, window, patience_ms, wanted, 30);
    };
    const Image start = wait_for([](const Image& image) { return find_board(image).has_value(); });
    start.save_ppm(artifacts + "/start.ppm");
    const std::optional<BoardView> board = find_board(start);
    ASSERT_TRUE(board.has_value()) << "no board on screen: see " << artifacts << "/start.ppm";
    EXPECT_EQ(board->cells, 20);

    // A click on (10, 10) sets a black X there; the computer answers with a blue O beside it.
    ASSERT_TRUE(
        pointer_at(server.display_name(), window, board->centre_x(10), board->centre_y(10), true));
    const Image moved =
        wait_for([&](const Image& image) { return read_cell(image, *board, 9, 11).pixels > 0; });
    moved.save_ppm(artifacts + "/moved.ppm");
    EXPECT_EQ(read_cell(moved, *board, 10, 10).colour, InkColour::black)
        << "see " << artifacts << "/moved.ppm";
    EXPECT_EQ(read_cell(moved, *board, 9, 11).colour, InkColour::blue)
        << "see " << artifacts << "/moved.ppm";

    ASSERT_TRUE(client.request_close(window));
    const std::optional<int> code = program.wait_for_exit(patience_ms);
    ASSERT_TRUE(code.has_value()) << "the game did not end after the close request";
    EXPECT_EQ(*code, 0);
}

} // namespace
} // namespace desktop
