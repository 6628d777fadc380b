// The kernel and system calls the program makes besides windows: beeps, the module handle,
// the last error, standard icons and cursors, the common controls and the screen size.
#include <gtest/gtest.h>

#include "tests/win32/conformance/recorder.h"

namespace conformance {
namespace {

TEST(Beeps, EveryBeepIsHeardOnceInOrder) {
    EXPECT_TRUE(test_support::take_beeps().empty());
    EXPECT_TRUE(Beep(1000, 250));
    EXPECT_TRUE(Beep(440, 10));
    EXPECT_EQ(test_support::take_beeps(),
              (std::vector<test_support::BeepRecord>{{1000, 250}, {440, 10}}));
    EXPECT_TRUE(test_support::take_beeps().empty());
}

// What opening and centring a window asks of the system besides the window itself.
TEST(System, GivesTheModuleKeepsTheLastErrorAndHasStandardIconCursorAndScreen) {
    EXPECT_NE(GetModuleHandleA(nullptr), nullptr);
    SetLastError(1410);
    EXPECT_EQ(GetLastError(), 1410u);
    EXPECT_NE(LoadIconA(nullptr, IDI_APPLICATION), nullptr);
    EXPECT_NE(LoadCursorA(nullptr, IDC_ARROW), nullptr);
    EXPECT_GT(GetSystemMetrics(SM_CXSCREEN), 0);
    EXPECT_GT(GetSystemMetrics(SM_CYSCREEN), 0);
}

TEST(System, CommonControlsInitialise) {
    InitCommonControls();
    INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
    EXPECT_TRUE(InitCommonControlsEx(&controls));
    // A structure of the wrong size, or none, is refused.
    INITCOMMONCONTROLSEX wrong_size{sizeof(INITCOMMONCONTROLSEX) + 4, ICC_WIN95_CLASSES};
    EXPECT_FALSE(InitCommonControlsEx(&wrong_size));
    EXPECT_FALSE(InitCommonControlsEx(nullptr));
}

TEST(Focus, ForegroundWindowCanBeSet) {
    const HWND first = make_top_window(100, 100);
    const HWND second = make_top_window(150, 150);
    pump();
    EXPECT_TRUE(SetForegroundWindow(first));
    pump();
    EXPECT_EQ(GetForegroundWindow(), first);
    EXPECT_TRUE(SetForegroundWindow(second));
    pump();
    EXPECT_EQ(GetForegroundWindow(), second);
}

} // namespace
} // namespace conformance
