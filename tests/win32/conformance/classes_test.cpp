// Window classes and their names, window properties and scroll positions.
#include <gtest/gtest.h>

#include <string>

#include "tests/win32/conformance/recorder.h"

namespace conformance {
namespace {

// Tests the process-wide class registry and per-window state: how class names are matched and
// reported, registration and unregistration with their last errors, class and window extra bytes,
// window properties, and scroll-bar positions, ranges and pages. Most tests make a top-level
// window with the recorder helpers, add children by class name, and compare what the calls return
// with fixed values. Names are matched without regard to letter case but reported as registered.
// Each test that registers a class uses a name of its own, because registrations outlive the test.
// class_name_of gives an empty string when GetClassNameA copies no characters.
std::string class_name_of(HWND window) {
    char name[64] = {};
    const int length = GetClassNameA(window, name, sizeof name);
    return std::string(name, length > 0 ? static_cast<size_t>(length) : 0);
}

// Any spelling used to create a built-in control must come back in the one registered spelling.
TEST(ClassNames, BuiltInClassesReportTheirRegisteredSpelling) {
    const HWND top = make_top_window();
    ASSERT_NE(top, nullptr);
    const struct {
        const char* created_as;
        const char* reported;
    } cases[] = {
        {"static", "Static"},       {"STATIC", "Static"},       {"Static", "Static"},
        {"scrollbar", "ScrollBar"}, {"SCROLLBAR", "ScrollBar"},
    };
    // Each child gets its own identifier, starting at 1.
    int id = 1;
    for (const auto& c : cases) {
        const HWND child = make_child(top, c.created_as, id++, 0, 0, 20, 20);
        ASSERT_NE(child, nullptr) << c.created_as;
        EXPECT_EQ(class_name_of(child), c.reported) << c.created_as;
    }
}

TEST(ClassNames, RegisteredClassKeepsTheSpellingOfItsRegistration) {
    const HWND top = make_top_window();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(class_name_of(top), "ConformanceRecorder");
    // The lower-case name must find the recorder's class, and the reported name keeps its
    // registered spelling.
    const HWND child = make_child(top, "conformancerecorder", 1, 0, 0, 20, 20);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(class_name_of(child), "ConformanceRecorder");
}

TEST(ClassNames, ShortBufferGetsTheNameCutAndTerminated) {
    const HWND top = make_top_window();
    const HWND child = make_child(top, "static", 1, 0, 0, 20, 20);
    // The buffer starts filled with 'x', so the check proves a terminator was written: 4 bytes
    // hold 3 characters plus the null, and 3 is the count returned.
    char name[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(GetClassNameA(child, name, sizeof name), 3);
    EXPECT_STREQ(name, "Sta");
}

TEST(ClassRegistration, SecondClassOfTheSameNameFailsWithALastError) {
    WNDCLASSEXA window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = &DefWindowProcA;
    window_class.hInstance = GetModuleHandleA(nullptr);
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    window_class.lpszClassName = "ConformanceTwice";
    // The first registration must succeed, so that every later attempt clashes with it.
    EXPECT_NE(RegisterClassExA(&window_class), 0);
    const struct {
        const char* name;
    } cases[] = {{"ConformanceTwice"}, {"CONFORMANCETWICE"}, {"conformancetwice"}};
    for (const auto& c : cases) {
        window_class.lpszClassName = c.name;
        SetLastError(0);
        // The structure is reused with only the name changed; every spelling clashes because names
        // ignore case.
        EXPECT_EQ(RegisterClassExA(&window_class), 0) << c.name;
        EXPECT_EQ(GetLastError(), 1410u) << c.name; // ERROR_CLASS_ALREADY_EXISTS
    }
}

TEST(ClassRegistration, BackgroundBrushCanBeReplacedThroughTheWindow) {
    const HWND top = make_top_window();
    // Pumps so the first paint has erased the background before the pixel is read.
    pump();
    EXPECT_EQ(test_support::read_pixel(top, 5, 5),
              static_cast<uint32_t>(GetSysColor(COLOR_BTNFACE)))
        << "the system-colour brush index erases with that system colour";
    const HBRUSH brush = CreateSolidBrush(RGB(10, 200, 30));
    // COLOR_BTNFACE + 1 is stored as given, a system-colour index rather than a brush, and
    // SetClassLongPtrA returns it as the old value.
    EXPECT_EQ(SetClassLongPtrA(top, GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(brush)),
              static_cast<ULONG_PTR>(COLOR_BTNFACE + 1));
    // Invalidates with erase and updates at once, so the new brush paints before the pixel is read
    // again.
    InvalidateRect(top, nullptr, TRUE);
    UpdateWindow(top);
    EXPECT_EQ(test_support::read_pixel(top, 5, 5), static_cast<uint32_t>(RGB(10, 200, 30)));
}

// A class registered with the older call, with extra bytes for itself and for its windows.
WNDCLASSA plain_class(const char* name) {
    WNDCLASSA window_class{};
    window_class.style = CS_DBLCLKS | CS_HREDRAW;
    window_class.lpfnWndProc = &DefWindowProcA;
    // 8 class bytes hold two longs at indices 0 and 4; 12 window bytes hold longs at 0, 4 and 8.
    window_class.cbClsExtra = 8;
    window_class.cbWndExtra = 12;
    window_class.hInstance = GetModuleHandleA(nullptr);
    window_class.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    window_class.lpszClassName = name;
    return window_class;
}

TEST(ClassInformation, RegisteredFieldsReadBackThroughTheClassAndItsWindows) {
    const WNDCLASSA registered = plain_class("ConformancePlain");
    // Registered with the older call, then read back with GetClassInfoExA under a lower-case name.
    ASSERT_NE(RegisterClassA(&registered), 0);
    WNDCLASSEXA info{};
    info.cbSize = sizeof info;
    EXPECT_TRUE(GetClassInfoExA(GetModuleHandleA(nullptr), "conformanceplain", &info));
    EXPECT_EQ(info.style, registered.style);
    EXPECT_EQ(info.lpfnWndProc, registered.lpfnWndProc);
    EXPECT_EQ(info.cbClsExtra, 8);
    EXPECT_EQ(info.cbWndExtra, 12);
    EXPECT_EQ(info.hCursor, registered.hCursor);
    EXPECT_EQ(info.hbrBackground, registered.hbrBackground);

    const HWND window = CreateWindowExA(0, "ConformancePlain", "", WS_POPUP, 0, 0, 10, 10, nullptr,
                                        nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    const struct {
        int index;
        ULONG_PTR expected;
    } cases[] = {
        {GCL_STYLE, CS_DBLCLKS | CS_HREDRAW},
        {GCL_CBCLSEXTRA, 8},
        {GCL_CBWNDEXTRA, 12},
        {GCLP_HBRBACKGROUND, COLOR_WINDOW + 1},
        {GCLP_HCURSOR, reinterpret_cast<ULONG_PTR>(registered.hCursor)},
        {GCLP_WNDPROC, reinterpret_cast<ULONG_PTR>(registered.lpfnWndProc)},
        {0, 0}, // the class's extra bytes start cleared
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetClassLongPtrA(window, c.index), c.expected) << c.index;
        // The cursor and window procedure are pointer-sized and would be cut to 32 bits by
        // GetClassLongA, so only the other fields are compared through it.
        if (c.index != GCLP_HCURSOR && c.index != GCLP_WNDPROC) {
            EXPECT_EQ(GetClassLongA(window, c.index), static_cast<DWORD>(c.expected)) << c.index;
        }
    }
    // SetClassLongA returns the previous style.
    EXPECT_EQ(SetClassLongA(window, GCL_STYLE, CS_VREDRAW), CS_DBLCLKS | CS_HREDRAW);
    EXPECT_EQ(GetClassLongA(window, GCL_STYLE), static_cast<DWORD>(CS_VREDRAW));
    EXPECT_EQ(SetClassLongA(window, 4, 0x55), 0u) << "the last four of the class's bytes";
    // The second long of the class bytes keeps the value just written.
    EXPECT_EQ(GetClassLongA(window, 4), 0x55u);
    // A long at 5 would cover bytes 5 to 8 and one at 8 bytes 8 to 11, both past the 8 class
    // bytes; -100 is not a valid field index. Each must fail both ways with ERROR_INVALID_INDEX.
    for (int index : {5, 8, -100}) {
        SetLastError(0);
        EXPECT_EQ(GetClassLongA(window, index), 0u) << index;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX)) << index;
        SetLastError(0);
        EXPECT_EQ(SetClassLongA(window, index, 1), 0u) << index;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX)) << index;
    }

    // The window's extra bytes: three longs, or one pointer-sized value and a long.
    EXPECT_EQ(GetWindowLongA(window, 8), 0);
    // Index 8 is the last long of the 12 window bytes; 0 comes back as the previous value because
    // the bytes start cleared.
    EXPECT_EQ(SetWindowLongA(window, 8, 0x66), 0);
    EXPECT_EQ(GetWindowLongA(window, 8), 0x66);
    EXPECT_EQ(SetWindowLongPtrA(window, 0, 0x77), 0);
    EXPECT_EQ(GetWindowLongPtrA(window, 0), 0x77);
    SetLastError(0);
    EXPECT_EQ(GetWindowLongPtrA(window, 8), 0) << "a pointer-sized value does not fit at 8";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
    SetLastError(0);
    // Index 10 lies inside the 12 bytes, but a long there would run to byte 13.
    EXPECT_EQ(GetWindowLongA(window, 10), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
    DestroyWindow(window);
}

TEST(ClassInformation, BuiltInClassesAreFoundAndUnknownOnesAreNot) {
    WNDCLASSEXA info{};
    info.cbSize = sizeof info;
    // Built-in classes are found with a null instance and report a window procedure.
    EXPECT_TRUE(GetClassInfoExA(nullptr, "static", &info));
    EXPECT_NE(info.lpfnWndProc, nullptr);
    SetLastError(0);
    EXPECT_FALSE(GetClassInfoExA(GetModuleHandleA(nullptr), "ConformanceNoSuchClass", &info));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_DOES_NOT_EXIST));
}

TEST(ClassInformation, ClassIsUnregisteredOnlyOnceItHasNoWindows) {
    const WNDCLASSA registered = plain_class("ConformanceGone");
    ASSERT_NE(RegisterClassA(&registered), 0);
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    const HWND window = CreateWindowExA(0, "ConformanceGone", "", WS_POPUP, 0, 0, 10, 10, nullptr,
                                        nullptr, instance, nullptr);
    ASSERT_NE(window, nullptr);
    SetLastError(0);
    // Unregistering fails while a window of the class still exists.
    EXPECT_FALSE(UnregisterClassA("ConformanceGone", instance));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_HAS_WINDOWS));
    DestroyWindow(window);
    // Once the window is gone, the lower-case name unregisters the class.
    EXPECT_TRUE(UnregisterClassA("conformancegone", instance));
    SetLastError(0);
    EXPECT_FALSE(UnregisterClassA("ConformanceGone", instance));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_DOES_NOT_EXIST));
    // With the class gone, no window of that name can be created.
    EXPECT_EQ(CreateWindowExA(0, "ConformanceGone", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                              instance, nullptr),
              nullptr);
    EXPECT_NE(RegisterClassA(&registered), 0) << "the name is free again";
}

TEST(Properties, MissingReadsZeroAndSetOnesReadBack) {
    const HWND first = make_top_window();
    const HWND second = make_top_window(150, 150);
    // Turns plain numbers into HANDLE values for storing as properties.
    auto value = [](uintptr_t number) { return reinterpret_cast<HANDLE>(number); };
    EXPECT_EQ(GetPropA(first, "pagestep"), nullptr);
    EXPECT_TRUE(SetPropA(first, "pagestep", value(7)));
    EXPECT_TRUE(SetPropA(first, "MINIMALWIDTH", value(220)));
    EXPECT_TRUE(SetPropA(second, "pagestep", value(9)));
    EXPECT_EQ(GetPropA(first, "pagestep"), value(7));
    EXPECT_EQ(GetPropA(first, "MINIMALWIDTH"), value(220));
    EXPECT_EQ(GetPropA(second, "pagestep"), value(9));
    EXPECT_EQ(GetPropA(second, "MINIMALWIDTH"), nullptr);

    EXPECT_TRUE(SetPropA(first, "pagestep", value(8))); // replaces
    EXPECT_EQ(GetPropA(first, "pagestep"), value(8));
    // Property names are atoms: letter case does not matter.
    EXPECT_EQ(GetPropA(first, "PAGESTEP"), value(8));

    // RemovePropA returns the removed value, and a second removal finds nothing; the same-named
    // property on the other window stays.
    EXPECT_EQ(RemovePropA(first, "pagestep"), value(8));
    EXPECT_EQ(GetPropA(first, "pagestep"), nullptr);
    EXPECT_EQ(RemovePropA(first, "pagestep"), nullptr);
    EXPECT_EQ(GetPropA(second, "pagestep"), value(9));
}

// A property stored as null cannot be told from a missing one through GetPropA or RemovePropA;
// only SetPropA's TRUE shows it was stored.
TEST(Properties, ValueZeroIsStoredAndReadsAsMissing) {
    const HWND top = make_top_window();
    EXPECT_TRUE(SetPropA(top, "eventmousebutton", nullptr));
    EXPECT_EQ(GetPropA(top, "eventmousebutton"), nullptr);
    EXPECT_EQ(RemovePropA(top, "eventmousebutton"), nullptr);
}

// A test name, the style that gives the window its bar, and the bar constant passed to every
// scroll call.
struct ScrollCase {
    const char* name;
    DWORD style;
    int bar;
};

void PrintTo(const ScrollCase& c, std::ostream* stream) {
    *stream << c.name;
}

class ScrollPositions : public ::testing::TestWithParam<ScrollCase> {};

TEST_P(ScrollPositions, SetReturnsThePreviousPosition) {
    const ScrollCase& c = GetParam();
    const HWND top = make_top_window();
    HWND window = top;
    // For SB_CTL the bar is a scroll-bar control of its own; the other cases give a recorder-class
    // child WS_HSCROLL or WS_VSCROLL and use that window's bar.
    if (c.bar == SB_CTL) {
        window = make_child(top, "ScrollBar", 3, 10, 10, 150, 16, c.style);
    } else {
        window = CreateWindowExA(0, recording_class(), "", WS_CHILD | WS_VISIBLE | c.style, 10, 10,
                                 150, 100, top, reinterpret_cast<HMENU>(3), nullptr, nullptr);
    }
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(SetScrollRange(window, c.bar, 0, 100, FALSE));
    EXPECT_EQ(GetScrollPos(window, c.bar), 0);
    EXPECT_EQ(SetScrollPos(window, c.bar, 30, TRUE), 0);
    EXPECT_EQ(GetScrollPos(window, c.bar), 30);
    // Each set returns the previous position: 0 to 30 returns 0, and 30 to 45 returns 30. Then 500
    // is clamped to 100 and -5 to 0.
    EXPECT_EQ(SetScrollPos(window, c.bar, 45, FALSE), 30);
    EXPECT_EQ(GetScrollPos(window, c.bar), 45);
    // Beyond the range, the position stops at its end.
    EXPECT_EQ(SetScrollPos(window, c.bar, 500, TRUE), 45);
    EXPECT_EQ(GetScrollPos(window, c.bar), 100);
    EXPECT_EQ(SetScrollPos(window, c.bar, -5, TRUE), 100);
    EXPECT_EQ(GetScrollPos(window, c.bar), 0);
}

INSTANTIATE_TEST_SUITE_P(Bars, ScrollPositions,
                         ::testing::Values(ScrollCase{"Control", SBS_HORZ, SB_CTL},
                                           ScrollCase{"VerticalControl", SBS_VERT, SB_CTL},
                                           ScrollCase{"WindowHorizontal", WS_HSCROLL, SB_HORZ},
                                           ScrollCase{"WindowVertical", WS_VSCROLL, SB_VERT}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScrollPositionsWithoutABar, ControlThatIsNoScrollBarReturnsZero) {
    const HWND top = make_top_window();
    const HWND plain = CreateWindowExA(0, recording_class(), "", WS_CHILD | WS_VISIBLE, 0, 0, 50,
                                       50, top, reinterpret_cast<HMENU>(4), nullptr, nullptr);
    const HWND static_control = make_child(top, "static", 5, 60, 0, 50, 20);
    // SB_CTL on a window that is not a scroll-bar control has no position: both sets return 0, and
    // the read stays 0 after a set of 20.
    for (HWND window : {plain, static_control, top}) {
        EXPECT_EQ(SetScrollPos(window, SB_CTL, 20, TRUE), 0);
        EXPECT_EQ(SetScrollPos(window, SB_CTL, 25, TRUE), 0);
        EXPECT_EQ(GetScrollPos(window, SB_CTL), 0);
    }
}

TEST(ScrollPositionsWithoutABar, WindowBarsKeepAPositionEvenWithoutTheirStyle) {
    // A window's own bars exist on demand with the range 0 to 100, as when the style asks.
    const HWND top = make_top_window();
    // With no scroll style, the second set still returns the first position, 20.
    for (int bar : {SB_HORZ, SB_VERT}) {
        EXPECT_EQ(GetScrollPos(top, bar), 0) << bar;
        EXPECT_EQ(SetScrollPos(top, bar, 20, TRUE), 0) << bar;
        EXPECT_EQ(SetScrollPos(top, bar, 25, TRUE), 20) << bar;
        EXPECT_EQ(GetScrollPos(top, bar), 25) << bar;
    }
}

TEST(ScrollInformation, PositionStaysWithinTheRangeLessThePage) {
    const HWND top = make_top_window();
    const HWND bar = make_child(top, "scrollbar", 1, 0, 0, 150, 16, SBS_HORZ);
    ASSERT_NE(bar, nullptr);
    const struct {
        UINT mask;
        int min, max;
        UINT page;
        int position;
        int returned; // the position after the call
        UINT page_after;
    } cases[] = {
        {SIF_RANGE | SIF_PAGE | SIF_POS, 0, 50, 10, 20, 20, 10},
        {SIF_POS, 0, 0, 0, 100, 41, 10}, // at most max - page + 1
        {SIF_POS, 0, 0, 0, -3, 0, 10},   // at least min
        {SIF_PAGE, 0, 0, 100, 0, 0, 51}, // a page at most the whole range
        {SIF_RANGE | SIF_PAGE | SIF_POS, 10, 20, 0, 15, 15, 0},
    };
    // Each row sets only the fields in its mask. With range 0 to 50 and page 10, a position of 100
    // stops at 50 - 10 + 1 = 41. A page of 100 shrinks to the range's 51 values. In the last row,
    // page 0 lets 15 stand.
    for (const auto& c : cases) {
        SCROLLINFO info{sizeof info, c.mask, c.min, c.max, c.page, c.position, 0};
        EXPECT_EQ(SetScrollInfo(bar, SB_CTL, &info, FALSE), c.returned) << c.position;
        SCROLLINFO read{};
        read.cbSize = sizeof read;
        read.fMask = SIF_ALL;
        EXPECT_TRUE(GetScrollInfo(bar, SB_CTL, &read));
        EXPECT_EQ(read.nPos, c.returned) << c.position;
        EXPECT_EQ(read.nPage, c.page_after) << c.position;
        int min = -1, max = -1;
        EXPECT_TRUE(GetScrollRange(bar, SB_CTL, &min, &max));
        EXPECT_EQ(min, read.nMin);
        EXPECT_EQ(max, read.nMax);
        // GetScrollPos must agree with the position read through GetScrollInfo.
        EXPECT_EQ(GetScrollPos(bar, SB_CTL), c.returned);
    }
    // SetScrollRange alone replaces the bounds read back by GetScrollRange.
    EXPECT_TRUE(SetScrollRange(bar, SB_CTL, 5, 30, FALSE));
    int min = -1, max = -1;
    EXPECT_TRUE(GetScrollRange(bar, SB_CTL, &min, &max));
    EXPECT_EQ(min, 5);
    EXPECT_EQ(max, 30);
}

TEST(ScrollInformation, ShowingAWindowsBarTakesItsWidthFromTheClientArea) {
    const HWND top = make_top_window();
    pump();
    RECT before, with_bar, after;
    GetClientRect(top, &before);
    // Notes where the log stands, so last_size looks only at messages caused by showing the bar.
    const size_t from = message_log().size();
    EXPECT_TRUE(ShowScrollBar(top, SB_VERT, TRUE));
    GetClientRect(top, &with_bar);
    EXPECT_NE(GetWindowLongA(top, GWL_STYLE) & WS_VSCROLL, 0);
    // Showing the vertical bar narrows the client area by exactly the bar's system width and
    // leaves its height.
    EXPECT_EQ(with_bar.right, before.right - GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(with_bar.bottom, before.bottom);
    EXPECT_EQ(last_size(top, from), (Size{with_bar.right, with_bar.bottom}));
    EXPECT_TRUE(ShowScrollBar(top, SB_VERT, FALSE));
    GetClientRect(top, &after);
    EXPECT_EQ(GetWindowLongA(top, GWL_STYLE) & WS_VSCROLL, 0);
    EXPECT_EQ(after.right, before.right);

    const HWND bar = make_child(top, "scrollbar", 1, 0, 0, 150, 16, SBS_HORZ);
    // For SB_CTL, ShowScrollBar hides and shows the control window itself.
    EXPECT_TRUE(ShowScrollBar(bar, SB_CTL, FALSE));
    EXPECT_FALSE(IsWindowVisible(bar)) << "a scroll-bar control is shown and hidden whole";
    EXPECT_TRUE(ShowScrollBar(bar, SB_CTL, TRUE));
    EXPECT_TRUE(IsWindowVisible(bar));
}

} // namespace
} // namespace conformance
