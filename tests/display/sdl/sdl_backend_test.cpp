// The SDL display backend on its own, on a private Xvfb server: what it shows, what input it
// reports, and how it follows the window manager. The subset's side is played by a recorder of
// the events reported.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "display/display.h"
#include "tests/support/x11/desktop_session.h"

namespace {

// ---- The subset's side of the display interface, recorded ----
std::vector<DisplayEvent> pushed_events;

void record_event(const DisplayEvent& event) {
    pushed_events.push_back(event);
}

bool is_placement(const DisplayEvent& event) {
    return event.kind == InputKind::window_moved || event.kind == InputKind::window_resized;
}

// The backend puts a shown window on the screen when the program next waits for input. A wait
// without a time limit sleeps until input arrives: a signal, which SDL reports as a request to
// close the shown windows, ends it.
void wait_once_for_input(DisplayWait wait) {
    if (wait == DisplayWait::block) kill(getpid(), SIGTERM);
    display_wait_for_input(wait);
    pushed_events.clear();
}

std::vector<DisplayEvent> placements() {
    std::vector<DisplayEvent> found;
    for (const DisplayEvent& event : pushed_events)
        if (is_placement(event)) found.push_back(event);
    return found;
}

using desktop::Image;
using desktop::XClient;
using desktop::XvfbServer;

DisplayWindow const game_window = reinterpret_cast<DisplayWindow>(0x1234);
constexpr int screen_width = 1280;
constexpr int screen_height = 800;
constexpr uint32_t dark = 0x203040;
constexpr uint32_t light = 0xF1F1F1;

// One shown window of 300 x 200 pixels at (100, 50): the left half dark, the right half light.
class SdlBackend : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server_.started());
        setenv("DISPLAY", server_.display_name().c_str(), 1);
        client_.emplace(server_.display_name());
        framebuffer_.resize(300, 200);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 300; ++x)
                framebuffer_.row(y)[x] = x < 150 ? dark : light;
        display_set_input_sink(record_event);
        display_window_created(game_window, &framebuffer_, 100, 50);
        display_window_titled(game_window, "Tirrel 10х10");
        display_window_shown(game_window, true);
        wait_once_for_input(DisplayWait::timed);
        window_ = client_->find_window(getpid(), 10000);
        ASSERT_NE(window_, 0u);
        drain();
    }

    // Lets the backend read what X has for it, without waiting.
    void drain() {
        for (int round = 0; round < 20; ++round) {
            display_wait_for_input(DisplayWait::poll);
            usleep(5000);
        }
    }

    // Resizes the window as a window manager does when a person drags the frame, and lets the
    // backend report it.
    void resize_as_a_window_manager(int width, int height) {
        desktop::ChildProcess resize({"xdotool", "windowsize", std::to_string(window_),
                                      std::to_string(width), std::to_string(height)},
                                     {{"DISPLAY", server_.display_name()}});
        ASSERT_EQ(resize.wait_for_exit(10000), 0);
        for (int round = 0; round < 100 && placements().empty(); ++round) {
            display_wait_for_input(DisplayWait::poll);
            usleep(10000);
        }
        ASSERT_FALSE(placements().empty());
    }

    std::vector<DisplayEvent> events_of_kind(InputKind kind) {
        std::vector<DisplayEvent> found;
        for (const DisplayEvent& event : pushed_events)
            if (event.kind == kind) found.push_back(event);
        return found;
    }

    XvfbServer server_{screen_width, screen_height};
    std::optional<XClient> client_;
    Framebuffer framebuffer_;
    unsigned long window_ = 0;
};

TEST_F(SdlBackend, ShowsTheFramebufferWithItsTitleWhereTheSubsetPutIt) {
    const Image image = client_->capture(window_);
    ASSERT_EQ(image.width, 300);
    ASSERT_EQ(image.height, 200);
    EXPECT_EQ(image.at(0, 0), dark);
    EXPECT_EQ(image.at(149, 199), dark);
    EXPECT_EQ(image.at(150, 0), light);
    EXPECT_EQ(image.at(299, 199), light);
    const desktop::Rect place = client_->window_rect(window_);
    EXPECT_EQ(place.left, 100);
    EXPECT_EQ(place.top, 50);
    // The title's Cyrillic letter reaches window managers old and new unchanged.
    for (const char* property : {"_NET_WM_NAME", "WM_NAME"}) {
        SCOPED_TRACE(property);
        EXPECT_EQ(client_->text_property(window_, property).bytes, "Tirrel 10х10");
    }
    const DisplaySize screen = display_screen_size();
    EXPECT_EQ(screen.width, screen_width);
    EXPECT_EQ(screen.height, screen_height);
}

TEST_F(SdlBackend, PresentsOnlyTheAreaItIsGiven) {
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x)
            framebuffer_.row(y)[x] = 0x0000FF;
    display_present(game_window, DisplayRect{10, 20, 30, 40});
    const Image image = client_->capture(window_);
    EXPECT_EQ(image.at(10, 20), 0x0000FFu);
    EXPECT_EQ(image.at(29, 39), 0x0000FFu);
    EXPECT_EQ(image.at(30, 39), dark) << "outside the area on the right";
    EXPECT_EQ(image.at(10, 40), dark) << "outside the area below";
    // An area reaching past the framebuffer is clipped, not an error.
    display_present(game_window, DisplayRect{250, 150, 5000, 5000});
    EXPECT_EQ(client_->capture(window_).at(299, 199), 0x0000FFu);
}

TEST_F(SdlBackend, FollowsTheSubsetsMovesAndSizes) {
    framebuffer_.resize(200, 250);
    for (auto& pixel : framebuffer_.pixels)
        pixel = light;
    display_window_moved(game_window, 40, 30, 200, 250);
    display_present(game_window, DisplayRect{0, 0, 200, 250});
    drain();
    const desktop::Rect place = client_->window_rect(window_);
    EXPECT_EQ(place.left, 40);
    EXPECT_EQ(place.top, 30);
    EXPECT_EQ(place.right - place.left, 200);
    EXPECT_EQ(place.bottom - place.top, 250);
    EXPECT_EQ(client_->capture(window_).at(199, 249), light);
    EXPECT_TRUE(placements().empty()) << "the subset's own change is not reported back to it";
}

// The desktop's keyboard focus given to the window and taken to the root window again (which
// has it first, whatever X gave the window as it was shown).
TEST_F(SdlBackend, ReportsTheKeyboardFocusComingAndGoing) {
    const auto focus_on = [this](unsigned long window) {
        desktop::ChildProcess focus({"xdotool", "windowfocus", "--sync", std::to_string(window)},
                                    {{"DISPLAY", server_.display_name()}});
        return focus.wait_for_exit(10000) == 0;
    };
    ASSERT_TRUE(focus_on(client_->root_window()));
    drain();
    const struct {
        unsigned long to;
        InputKind reported;
    } moves[] = {{window_, InputKind::focus_gained},
                 {client_->root_window(), InputKind::focus_lost}};
    for (const auto& move : moves) {
        pushed_events.clear();
        ASSERT_TRUE(focus_on(move.to));
        for (int round = 0; round < 100 && events_of_kind(move.reported).empty(); ++round) {
            display_wait_for_input(DisplayWait::poll);
            usleep(10000);
        }
        const std::vector<DisplayEvent> reported = events_of_kind(move.reported);
        ASSERT_EQ(reported.size(), 1u) << (move.to == window_ ? "gained" : "lost");
        EXPECT_EQ(reported[0].window, game_window);
    }
}

TEST_F(SdlBackend, ReportsClicksKeysAndTheCloseButtonAsInput) {
    ASSERT_TRUE(desktop::pointer_at(server_.display_name(), window_, 50, 60, true));
    {
        desktop::ChildProcess key({"xdotool", "key", "--window", std::to_string(window_), "Escape"},
                                  {{"DISPLAY", server_.display_name()}});
        ASSERT_EQ(key.wait_for_exit(10000), 0);
    }
    ASSERT_TRUE(client_->request_close(window_));
    // Everything is already queued in X, so a blocking wait returns with it.
    pushed_events.clear();
    ASSERT_TRUE(display_wait_for_input(DisplayWait::block));
    drain();

    struct Expected {
        InputKind kind;
        int x, y;
        uint32_t key;
    };
    const Expected expected[] = {{InputKind::button_down, 50, 60, 0},
                                 {InputKind::button_up, 50, 60, 0},
                                 {InputKind::key_down, 0, 0, key_escape},
                                 {InputKind::key_up, 0, 0, key_escape},
                                 {InputKind::close_request, 0, 0, 0}};
    std::vector<DisplayEvent> seen;
    for (const DisplayEvent& event : pushed_events)
        if (event.kind != InputKind::mouse_move) seen.push_back(event);
    ASSERT_EQ(seen.size(), std::size(expected));
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].kind, expected[i].kind);
        EXPECT_EQ(seen[i].window, game_window);
        if (expected[i].kind == InputKind::button_down ||
            expected[i].kind == InputKind::button_up) {
            EXPECT_EQ(seen[i].button, InputButton::left);
            EXPECT_EQ(seen[i].point.x, expected[i].x);
            EXPECT_EQ(seen[i].point.y, expected[i].y);
        }
        EXPECT_EQ(seen[i].key, expected[i].key);
    }
}

TEST_F(SdlBackend, TellsTheSubsetWhenTheWindowManagerResizesOrMovesTheWindow) {
    ASSERT_NO_FATAL_FAILURE(resize_as_a_window_manager(320, 240));
    const DisplayEvent event = placements().back();
    EXPECT_EQ(event.kind, InputKind::window_resized);
    EXPECT_EQ(event.window, game_window);
    EXPECT_EQ(event.size.width, 320);
    EXPECT_EQ(event.size.height, 240);
    EXPECT_EQ(event.point.x, 100) << "the place stays";
    EXPECT_EQ(event.point.y, 50);
}

TEST_F(SdlBackend, AWaitWithoutBlockingReturnsWhenNothingHappened) {
    pushed_events.clear();
    EXPECT_FALSE(display_wait_for_input(DisplayWait::poll));
    EXPECT_TRUE(pushed_events.empty());
}

// A window larger than any framebuffer, for the moment before the subset sets it back: nothing
// is presented into it (SDL's surface of 32767 x 32767 pixels would overflow its size
// computation), and once it is back, the framebuffer shows again.
TEST_F(SdlBackend, PresentsNothingIntoAWindowLargerThanAFramebuffer) {
    ASSERT_NO_FATAL_FAILURE(resize_as_a_window_manager(32767, 32767));
    EXPECT_EQ(placements().back().size.width, 32767);
    display_present(game_window, DisplayRect{0, 0, 300, 200});
    // The subset's answer: the window as it allows it.
    display_window_moved(game_window, 100, 50, 300, 200);
    display_present(game_window, DisplayRect{0, 0, 300, 200});
    drain();
    const desktop::Rect place = client_->window_rect(window_);
    EXPECT_EQ(place.right - place.left, 300);
    EXPECT_EQ(place.bottom - place.top, 200);
    EXPECT_EQ(client_->capture(window_).at(299, 199), light);
}

// The first frame on the screen is the finished one, in its place: a window that the subset
// shows, then moves and paints, reaches the screen only when the program waits for input, with
// or without a time limit.
class SdlBackendFirstFrame : public ::testing::TestWithParam<DisplayWait> {};

TEST_P(SdlBackendFirstFrame, AShownWindowAppearsWhenTheProgramWaitsWhereItWasMovedAndPainted) {
    XvfbServer server{screen_width, screen_height};
    ASSERT_TRUE(server.started());
    setenv("DISPLAY", server.display_name().c_str(), 1);
    XClient client(server.display_name());
    Framebuffer framebuffer;
    framebuffer.resize(300, 200);
    display_set_input_sink(record_event);
    display_window_created(game_window, &framebuffer, 10, 10);
    display_window_shown(game_window, true);
    display_window_moved(game_window, 490, 300, 300, 200);
    for (auto& pixel : framebuffer.pixels)
        pixel = light;
    display_present(game_window, DisplayRect{0, 0, 300, 200});
    for (int round = 0; round < 10; ++round) {
        display_wait_for_input(DisplayWait::poll);
        usleep(5000);
    }
    EXPECT_EQ(client.find_window(getpid(), 100), 0u) << "on the screen before the program waits";

    wait_once_for_input(GetParam());
    const unsigned long window = client.find_window(getpid(), 10000);
    ASSERT_NE(window, 0u);
    const desktop::Rect place = client.window_rect(window);
    EXPECT_EQ(place.left, 490);
    EXPECT_EQ(place.top, 300);
    const Image image = client.capture(window);
    EXPECT_EQ(image.at(0, 0), light);
    EXPECT_EQ(image.at(299, 199), light);
}

INSTANTIATE_TEST_SUITE_P(Waits, SdlBackendFirstFrame,
                         ::testing::Values(DisplayWait::block, DisplayWait::timed),
                         [](const auto& info) {
                             return info.param == DisplayWait::block ? "WithoutLimit"
                                                                     : "WithALimit";
                         });

// Without a display the program says so, and ends rather than running with no window: with
// no display named, how to get one; with a named display that does not open, its name and
// SDL's reason. Its one line is all that is said: no library's complaint comes before it (with
// XDG_RUNTIME_DIR unset, libwayland has one).
TEST(SdlBackendWithoutDisplay, SaysWhyAndExitsWithCodeOne) {
    struct Setting {
        const char* display;
        const char* said;
    };
    const Setting settings[] = {
        {nullptr, "^Tirrel cannot open its window: no display found[^\n]*xvfb-run -a tirrel\n$"},
        {"", "^Tirrel cannot open its window: no display found[^\n]*xvfb-run -a tirrel\n$"},
        {":9999",
         "^Tirrel cannot open its window: cannot open the display \":9999\" \\(DISPLAY\\): x11 not "
         "available[^\n]*display server is running[^\n]*\n$"},
    };
    for (const Setting& setting : settings) {
        SCOPED_TRACE(setting.display == nullptr ? "DISPLAY not set" : setting.display);
        EXPECT_EXIT(
            {
                unsetenv("WAYLAND_DISPLAY");
                unsetenv("SDL_VIDEODRIVER");
                unsetenv("XDG_RUNTIME_DIR");
                if (setting.display == nullptr)
                    unsetenv("DISPLAY");
                else
                    setenv("DISPLAY", setting.display, 1);
                display_screen_size();
                std::exit(0);
            },
            ::testing::ExitedWithCode(1), setting.said);
    }
}

} // namespace
