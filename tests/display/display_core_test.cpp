// The display core over a driver that records what it is asked and plays back scripted input:
// what every backend gets from the core (clipped presents, windows put on the screen when the
// program waits, a wait that only input ends) without any backend of its own.
#include "display/display_core.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

// One request the driver received: its name and, where it has one, its area. Equality compares the
// name and the four edges one by one, so whole vectors of calls can go through EXPECT_EQ.
struct Call {
    std::string what;
    DisplayRect area;
    bool operator==(const Call& other) const {
        return what == other.what && area.left == other.area.left && area.top == other.area.top &&
               area.right == other.area.right && area.bottom == other.area.bottom;
    }
};

// Lets gtest print a call that does not match, and lets SCOPED_TRACE show an asked area, as
// "present (10, 20, 30, 40)".
std::ostream& operator<<(std::ostream& out, const Call& call) {
    return out << call.what << " (" << call.area.left << ", " << call.area.top << ", "
               << call.area.right << ", " << call.area.bottom << ")";
}

// Each override appends a Call in the order the core makes its requests, so a test checks both
// which requests reached the driver and their order. report_pending logs "look" and sleep logs
// "sleep" before they answer from their queues.
class RecordingDriver final : public display_core::Driver {
  public:
    std::vector<Call> calls;
    // What each report_pending returns (then false), and what each sleep returns (then never).
    std::deque<bool> pending;
    std::deque<display_core::Wake> wakes;
    // Off means screen_size reports failure and leaves *size alone. TearDown turns it off again
    // because the driver is shared by every test.
    bool has_screen = false;
    // Whatever scale() hands the core; 2 makes the core double the places it gives the driver and
    // halve what comes back.
    int native_scale = 1;

    bool screen_size(DisplaySize* size) override {
        if (has_screen) *size = DisplaySize{800, 600};
        return has_screen;
    }
    int scale() override { return native_scale; }
    // Gives back no driver window; the tests only need the create call and its place recorded.
    std::unique_ptr<display_core::DriverWindow> create_window(display_core::Window&,
                                                              const DisplayRect& place) override {
        calls.push_back({"create", place});
        return nullptr;
    }
    void map_window(display_core::Window&, bool mapped) override {
        calls.push_back({mapped ? "map" : "unmap", {}});
    }
    void place_window(display_core::Window&, const DisplayRect& place) override {
        calls.push_back({"place", place});
    }
    void title_window(display_core::Window&, const char* title) override {
        calls.push_back({std::string("title ") + title, {}});
    }
    void destroy_window(display_core::Window&) override { calls.push_back({"destroy", {}}); }
    void present(display_core::Window&, const DisplayRect& area) override {
        calls.push_back({"present", area});
    }
    // Logs "look" before answering, so a test can count how often the core checked for input. An
    // empty queue answers false.
    bool report_pending() override {
        calls.push_back({"look", {}});
        if (pending.empty()) return false;
        const bool reported = pending.front();
        pending.pop_front();
        return reported;
    }
    // An empty queue answers Wake::never, so a blocking wait with nothing scripted still returns
    // instead of sleeping for ever.
    display_core::Wake sleep() override {
        calls.push_back({"sleep", {}});
        if (wakes.empty()) return display_core::Wake::never;
        const display_core::Wake wake = wakes.front();
        wakes.pop_front();
        return wake;
    }
    void beep(uint32_t, uint32_t) override {}
};

// The single driver display_core::driver() returns below. Its fields last from one test to the
// next, so tests clear calls themselves and TearDown resets the settings.
RecordingDriver recording_driver;

struct WindowIdentity {};
WindowIdentity game_window_identity;
// The address of an object of its own gives a window handle that differs from any other; the tests
// only pass it around and compare it.
const DisplayWindow game_window = reinterpret_cast<DisplayWindow>(&game_window_identity);

// The sink below is a lambda without captures, so the events it receives go to this global.
std::vector<DisplayEvent> reported_events;

class DisplayCore : public testing::Test {
  protected:
    // The 300 x 200 framebuffer at (100, 50) is why the create call reads {100, 50, 400, 250}: 100
    // + 300 on the right and 50 + 200 at the bottom.
    void SetUp() override {
        display_set_input_sink([](const DisplayEvent& event) { reported_events.push_back(event); });
        framebuffer_.resize(300, 200);
        display_window_created(game_window, &framebuffer_, 100, 50);
    }
    void TearDown() override {
        display_window_destroyed(game_window);
        recording_driver.native_scale = 1;
        recording_driver.has_screen = false;
    }

    // The window on the screen, with the calls so far forgotten.
    void show() {
        // A timed wait is where the core maps the shown window and presents it, so after this the
        // calls start from a window already on the screen.
        display_window_shown(game_window, true);
        display_wait_for_input(DisplayWait::timed);
        recording_driver.calls.clear();
    }

    Framebuffer framebuffer_;
};

} // namespace

display_core::Driver& display_core::driver() {
    return recording_driver;
}

TEST_F(DisplayCore, HandsTheDriverOnlyTheVisiblePartOfAPresentedArea) {
    show();
    struct Case {
        DisplayRect asked;
        bool handed_on;
        DisplayRect handed;
    };
    // Areas are clipped to the framebuffer, 0..300 across and 0..200 down. {250, 150, 5000, 5000}
    // becomes {250, 150, 300, 200}. {300, 0, 310, 10} clips to a zero width, and like the empty
    // and inside-out cases it reaches the driver as nothing at all.
    const Case cases[] = {
        {{10, 20, 30, 40}, true, {10, 20, 30, 40}},
        {{-5, -7, 30, 40}, true, {0, 0, 30, 40}},
        {{250, 150, 5000, 5000}, true, {250, 150, 300, 200}},
        {{300, 0, 310, 10}, false, {}}, // right of the framebuffer
        {{0, 200, 10, 210}, false, {}}, // below it
        {{-20, 0, 0, 10}, false, {}},   // left of it
        {{40, 40, 40, 80}, false, {}},  // empty
        {{50, 60, 40, 80}, false, {}},  // inside out
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "asked " << (Call{"", c.asked}));
        // Cleared for each case so each expectation sees only that case's calls.
        recording_driver.calls.clear();
        display_present(game_window, c.asked);
        if (c.handed_on)
            EXPECT_EQ(recording_driver.calls, (std::vector<Call>{{"present", c.handed}}));
        else
            EXPECT_TRUE(recording_driver.calls.empty());
    }
}

// The same test runs once with a blocking wait and once with a timed one.
class DisplayCoreWaits : public DisplayCore, public testing::WithParamInterface<DisplayWait> {};

TEST_P(DisplayCoreWaits, AShownWindowGoesOnTheScreenWhenTheProgramWaitsWithItsWholeFramebuffer) {
    display_window_shown(game_window, true);
    display_present(game_window, DisplayRect{0, 0, 10, 10});
    // A poll only looks for input: the window is created but not mapped, and the 10 x 10 present
    // before it is not handed on.
    display_wait_for_input(DisplayWait::poll);
    EXPECT_EQ(recording_driver.calls,
              (std::vector<Call>{{"create", {100, 50, 400, 250}}, {"look", {}}}))
        << "nothing shown or presented before the program waits";
    recording_driver.calls.clear();

    display_wait_for_input(GetParam());
    ASSERT_GE(recording_driver.calls.size(), 2u);
    EXPECT_EQ(recording_driver.calls[0], (Call{"map", {}}));
    // The first real wait maps the window and presents the whole 300 x 200 framebuffer, not just
    // the 10 x 10 asked for earlier.
    EXPECT_EQ(recording_driver.calls[1], (Call{"present", {0, 0, 300, 200}}));
    recording_driver.calls.clear();

    display_wait_for_input(GetParam());
    // Once mapped, a later wait starts straight with a look.
    EXPECT_EQ(recording_driver.calls.front(), (Call{"look", {}})) << "mapped once only";
    recording_driver.calls.clear();

    // Hiding unmaps at once, and a present to the hidden window reaches the driver as nothing.
    display_window_shown(game_window, false);
    display_present(game_window, DisplayRect{0, 0, 10, 10});
    EXPECT_EQ(recording_driver.calls, (std::vector<Call>{{"unmap", {}}}));
}

INSTANTIATE_TEST_SUITE_P(BlockOrTimed, DisplayCoreWaits,
                         testing::Values(DisplayWait::block, DisplayWait::timed));

TEST_F(DisplayCore, OnlyReportedInputEndsABlockingWait) {
    using display_core::Wake;
    struct Case {
        const char* name;
        DisplayWait wait;
        std::deque<bool> pending;
        std::deque<Wake> wakes;
        bool returned;
        int sleeps;
    };
    // Trace of "woken twice for nothing": look false, sleep look, look false, sleep look, look
    // false, sleep look, look true; that returns true after 3 sleeps. Polls and timed waits look
    // once and return false, leaving the queued wake unused.
    const Case cases[] = {
        {"input already pending", DisplayWait::block, {true}, {}, true, 0},
        {"a poll never sleeps", DisplayWait::poll, {false}, {Wake::look}, false, 0},
        {"a timed wait never sleeps", DisplayWait::timed, {false}, {Wake::look}, false, 0},
        // Events that mean nothing to the program (or that the backend drops) are no input.
        {"woken twice for nothing",
         DisplayWait::block,
         {false, false, false, true},
         {Wake::look, Wake::look, Wake::look},
         true,
         3},
        {"input while asleep", DisplayWait::block, {false}, {Wake::reported}, true, 1},
        {"nothing can come",
         DisplayWait::block,
         {false, false},
         {Wake::look, Wake::never},
         false,
         2},
    };
    show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recording_driver.calls.clear();
        // Both queues are replaced for each case, so wakes left over from an earlier case cannot
        // leak in.
        recording_driver.pending = c.pending;
        recording_driver.wakes = c.wakes;
        EXPECT_EQ(display_wait_for_input(c.wait), c.returned);
        int sleeps = 0;
        for (const Call& call : recording_driver.calls)
            sleeps += call.what == "sleep" ? 1 : 0;
        EXPECT_EQ(sleeps, c.sleeps);
    }
}

TEST_F(DisplayCore, FollowsTheWindowAndNamesItInReportedEvents) {
    display_window_moved(game_window, -20, 30, 120, 80);
    display_window_titled(game_window, "Tirrel");
    // The create from SetUp is still recorded. The place is given as left, top, right, bottom, so
    // -20 + 120 = 100 and 30 + 80 = 110.
    EXPECT_EQ(recording_driver.calls, (std::vector<Call>{{"create", {100, 50, 400, 250}},
                                                         {"place", {-20, 30, 100, 110}},
                                                         {"title Tirrel", {}}}));

    reported_events.clear();
    DisplayEvent click;
    click.kind = InputKind::button_down;
    click.point = DisplayPoint{5, 6};
    display_core::report(display_core::find(game_window), click);
    // An event with no window is handed on with a null window, as a point on the screen.
    display_core::report(nullptr, click);
    ASSERT_EQ(reported_events.size(), 2u);
    EXPECT_EQ(reported_events[0].window, game_window);
    EXPECT_EQ(reported_events[0].point.x, 5);
    EXPECT_EQ(reported_events[0].point.y, 6);
    EXPECT_EQ(reported_events[1].window, nullptr) << "a point of the screen";
}

TEST_F(DisplayCore, AScreenlessBackendHasTheCommonDesktopsScreen) {
    struct Case {
        bool has_screen;
        int width, height;
    };
    // With no screen from the driver the core answers 1920 x 1080; with one it passes the driver's
    // 800 x 600 on.
    for (const Case c : {Case{false, 1920, 1080}, Case{true, 800, 600}}) {
        recording_driver.has_screen = c.has_screen;
        const DisplaySize size = display_screen_size();
        EXPECT_EQ(size.width, c.width);
        EXPECT_EQ(size.height, c.height);
    }
}

// On a scaled desktop the driver places windows in enlarged pixels, and what it reports comes
// back in the program's pixels: points rounded towards the top left (a point just outside the
// window stays outside), a place the window manager chose between two multiples kept as it is.
TEST_F(DisplayCore, AtAScaleTheDriverGetsEnlargedPlacesAndReportsComeBackDivided) {
    recording_driver.native_scale = 2;
    recording_driver.has_screen = true;
    const DisplaySize screen = display_screen_size();
    // The driver's 800 x 600 at scale 2 gives the program 400 x 300.
    EXPECT_EQ(screen.width, 400);
    EXPECT_EQ(screen.height, 300);

    recording_driver.calls.clear();
    display_window_moved(game_window, 100, 50, 300, 200);
    show();
    display_present(game_window, DisplayRect{10, 20, 30, 40});
    EXPECT_EQ(recording_driver.calls, (std::vector<Call>{{"present", {10, 20, 30, 40}}}))
        << "the area stays in framebuffer pixels";
    // The place is in native pixels: (100 + 300) * 2 = 800.
    EXPECT_EQ(display_core::find(game_window)->place().right, 800);

    struct Case {
        DisplayPoint native;
        DisplayPoint reported;
    };
    // Division rounds down, not towards zero: 11 / 2 gives 5, but -1 gives -1 and -3 gives -2, so
    // a point left of or above the window stays outside it.
    const Case points[] = {{{0, 0}, {0, 0}},     {{11, 13}, {5, 6}},   {{599, 399}, {299, 199}},
                           {{-1, -1}, {-1, -1}}, {{-2, -3}, {-1, -2}}, {{-4, 4}, {-2, 2}}};
    for (const Case& c : points) {
        SCOPED_TRACE(testing::Message() << "native " << c.native.x << ", " << c.native.y);
        reported_events.clear();
        DisplayEvent click;
        click.kind = InputKind::button_down;
        click.point = c.native;
        display_core::report(display_core::find(game_window), click);
        ASSERT_EQ(reported_events.size(), 1u);
        EXPECT_EQ(reported_events[0].point.x, c.reported.x);
        EXPECT_EQ(reported_events[0].point.y, c.reported.y);
    }

    // The window manager moves the window to an odd place and gives it an odd size.
    reported_events.clear();
    DisplayEvent moved;
    moved.kind = InputKind::window_resized;
    // 201 and 101 round down to 100 and 50, and 601 by 400 becomes 300 by 200.
    moved.point = DisplayPoint{201, 101};
    moved.size = DisplaySize{601, 400};
    display_core::report(display_core::find(game_window), moved);
    ASSERT_EQ(reported_events.size(), 1u);
    EXPECT_EQ(reported_events[0].point.x, 100);
    EXPECT_EQ(reported_events[0].point.y, 50);
    EXPECT_EQ(reported_events[0].size.width, 300);
    EXPECT_EQ(reported_events[0].size.height, 200);
    // The subset takes the place on: the window stays where the window manager put it, at a
    // whole number of enlarged pixels. A place of the subset's own is a multiple again.
    recording_driver.calls.clear();
    display_window_moved(game_window, 100, 50, 300, 200);
    display_window_moved(game_window, 110, 50, 300, 200);
    // Asking for the place the core last reported keeps the manager's native place, {201, 101}
    // with the size 600 x 400; a new place of its own, 110, is doubled to 220.
    EXPECT_EQ(recording_driver.calls, (std::vector<Call>{{"place", {201, 101, 801, 501}},
                                                         {"place", {220, 100, 820, 500}}}));
}
