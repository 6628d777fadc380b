// Window classes and their names, window properties and scroll positions.
#include <gtest/gtest.h>

#include <string>

#include "tests/win32/conformance/recorder.h"

namespace conformance {
namespace {

std::string class_name_of(HWND window) {
    char name[64] = {};
    const int length = GetClassNameA(window, name, sizeof name);
    return std::string(name, length > 0 ? static_cast<size_t>(length) : 0);
}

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
    const HWND child = make_child(top, "conformancerecorder", 1, 0, 0, 20, 20);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(class_name_of(child), "ConformanceRecorder");
}

TEST(ClassNames, ShortBufferGetsTheNameCutAndTerminated) {
    const HWND top = make_top_window();
    const HWND child = make_child(top, "static", 1, 0, 0, 20, 20);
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
    EXPECT_NE(RegisterClassExA(&window_class), 0);
    const struct {
        const char* name;
    } cases[] = {{"ConformanceTwice"}, {"CONFORMANCETWICE"}, {"conformancetwice"}};
    for (const auto& c : cases) {
        window_class.lpszClassName = c.name;
        SetLastError(0);
        EXPECT_EQ(RegisterClassExA(&window_class), 0) << c.name;
        EXPECT_EQ(GetLastError(), 1410u) << c.name; // ERROR_CLASS_ALREADY_EXISTS
    }
}

TEST(ClassRegistration, BackgroundBrushCanBeReplacedThroughTheWindow) {
    const HWND top = make_top_window();
    pump();
    EXPECT_EQ(test_support::read_pixel(top, 5, 5),
              static_cast<uint32_t>(GetSysColor(COLOR_BTNFACE)))
        << "the system-colour brush index erases with that system colour";
    const HBRUSH brush = CreateSolidBrush(RGB(10, 200, 30));
    EXPECT_EQ(SetClassLongPtrA(top, GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(brush)),
              static_cast<ULONG_PTR>(COLOR_BTNFACE + 1));
    InvalidateRect(top, nullptr, TRUE);
    UpdateWindow(top);
    EXPECT_EQ(test_support::read_pixel(top, 5, 5), static_cast<uint32_t>(RGB(10, 200, 30)));
}

TEST(Properties, MissingReadsZeroAndSetOnesReadBack) {
    const HWND first = make_top_window();
    const HWND second = make_top_window(150, 150);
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

    EXPECT_EQ(RemovePropA(first, "pagestep"), value(8));
    EXPECT_EQ(GetPropA(first, "pagestep"), nullptr);
    EXPECT_EQ(RemovePropA(first, "pagestep"), nullptr);
    EXPECT_EQ(GetPropA(second, "pagestep"), value(9));
}

TEST(Properties, ValueZeroIsStoredAndReadsAsMissing) {
    const HWND top = make_top_window();
    EXPECT_TRUE(SetPropA(top, "eventmousebutton", nullptr));
    EXPECT_EQ(GetPropA(top, "eventmousebutton"), nullptr);
    EXPECT_EQ(RemovePropA(top, "eventmousebutton"), nullptr);
}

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
    for (HWND window : {plain, static_control, top}) {
        EXPECT_EQ(SetScrollPos(window, SB_CTL, 20, TRUE), 0);
        EXPECT_EQ(SetScrollPos(window, SB_CTL, 25, TRUE), 0);
        EXPECT_EQ(GetScrollPos(window, SB_CTL), 0);
    }
}

TEST(ScrollPositionsWithoutABar, WindowBarsKeepAPositionEvenWithoutTheirStyle) {
    // A window's own bars exist on demand with the range 0 to 100, as when the style asks.
    const HWND top = make_top_window();
    for (int bar : {SB_HORZ, SB_VERT}) {
        EXPECT_EQ(GetScrollPos(top, bar), 0) << bar;
        EXPECT_EQ(SetScrollPos(top, bar, 20, TRUE), 0) << bar;
        EXPECT_EQ(SetScrollPos(top, bar, 25, TRUE), 20) << bar;
        EXPECT_EQ(GetScrollPos(top, bar), 25) << bar;
    }
}

} // namespace
} // namespace conformance
