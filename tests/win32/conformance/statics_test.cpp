// The static control: what a click on it sends, its colour request and the pixels it paints.
#include <gtest/gtest.h>

#include "tests/win32/conformance/recorder.h"

namespace conformance {
namespace {

// Checks the static control from its parent's side: a press on a notifying static reaches the
// parent as WM_PARENTNOTIFY and a WM_COMMAND carrying STN_CLICKED or STN_DBLCLK, a press on a
// static without SS_NOTIFY or on empty space stays the parent's own, and the parent's
// WM_CTLCOLORSTATIC answer decides how the control paints. StaticClick builds a top window with
// two statics and clears the log, and the parameterised fixtures StaticButtons and ParentClick
// reuse it. StaticColours installs a handler through set_answer that answers the colour request
// from its colours field and brush. Each test drives input or painting, pumps, and compares the
// recorded message log with expected entries through mismatch, whose empty result means they
// agree.
LPARAM handle_parameter(HWND window) {
    return reinterpret_cast<LPARAM>(window);
}

// Both statics are 20 by 20 at y 30 in the top window's client area: the notifying one (id 7)
// spans x 40 to 59 and the silent one (id 8) x 80 to 99, so a press at (45, 36) lands at (5, 6)
// inside the notifying one.
class StaticClick : public ::testing::Test {
  protected:
    void SetUp() override {
        top = make_top_window();
        notifying = make_child(top, "static", 7, 40, 30, 20, 20, SS_NOTIFY | SS_CENTER, "X");
        silent = make_child(top, "static", 8, 80, 30, 20, 20, SS_CENTER, "O");
        ASSERT_NE(notifying, nullptr);
        ASSERT_NE(silent, nullptr);
        // Creation and first painting are pumped before the log is cleared, so each test's log
        // starts with its own input alone.
        pump();
        clear_log();
    }
    HWND top = nullptr;
    HWND notifying = nullptr;
    HWND silent = nullptr;
};

// WM_PARENTNOTIFY carries the parent's coordinates (45, 36), the static's own button messages
// carry (5, 6), and the command's lParam is the static's handle as handle_parameter builds it.
TEST_F(StaticClick, NotifyingStaticTellsItsParentOnButtonDown) {
    test_support::click(top, 45, 36); // (5, 6) inside the static
    pump();
    const std::vector<Expected> expected = {
        {Seen::received, top, WM_PARENTNOTIFY, WM_LBUTTONDOWN, MAKELPARAM(45, 36)},
        {Seen::peeked, notifying, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 6)},
        {Seen::received, top, WM_COMMAND, MAKEWPARAM(7, STN_CLICKED), handle_parameter(notifying)},
        {Seen::peeked, notifying, WM_LBUTTONUP, 0, MAKELPARAM(5, 6)},
    };
    EXPECT_EQ(mismatch(message_log(), expected), "");
}

// Both clicks go in before any pumping, so the second press reaches the static as WM_LBUTTONDBLCLK
// and its command carries STN_DBLCLK instead of STN_CLICKED.
TEST_F(StaticClick, SecondQuickClickIsADoubleClick) {
    test_support::click(top, 45, 36);
    test_support::click(top, 45, 36);
    pump();
    const std::vector<Expected> expected = {
        {Seen::received, top, WM_PARENTNOTIFY, WM_LBUTTONDOWN, MAKELPARAM(45, 36)},
        {Seen::peeked, notifying, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 6)},
        {Seen::received, top, WM_COMMAND, MAKEWPARAM(7, STN_CLICKED), handle_parameter(notifying)},
        {Seen::peeked, notifying, WM_LBUTTONUP, 0, MAKELPARAM(5, 6)},
        // The parent hears of a press, double or not.
        {Seen::received, top, WM_PARENTNOTIFY, WM_LBUTTONDOWN, MAKELPARAM(45, 36)},
        {Seen::peeked, notifying, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 6)},
        {Seen::received, top, WM_COMMAND, MAKEWPARAM(7, STN_DBLCLK), handle_parameter(notifying)},
        {Seen::peeked, notifying, WM_LBUTTONUP, 0, MAKELPARAM(5, 6)},
    };
    EXPECT_EQ(mismatch(message_log(), expected), "");
}

// One mouse button: the messages its press and release produce and the MK_ flag the press carries
// in wParam; name labels the instance through PrintTo and the suite's name generator.
struct ButtonCase {
    const char* name;
    test_support::MouseButton button;
    UINT down;
    UINT up;
    WPARAM key_state;
};

void PrintTo(const ButtonCase& c, std::ostream* stream) {
    *stream << c.name;
}

class StaticButtons : public StaticClick, public ::testing::WithParamInterface<ButtonCase> {};

// Every button press tells the parent; only the left button is a click of the control.
TEST_P(StaticButtons, PressTellsTheParentButOnlyTheLeftButtonClicks) {
    const ButtonCase& c = GetParam();
    test_support::mouse_down(top, 45, 36, c.button);
    test_support::mouse_up(top, 45, 36, c.button);
    pump();
    std::vector<Expected> expected = {
        {Seen::received, top, WM_PARENTNOTIFY, c.down, MAKELPARAM(45, 36)},
        {Seen::peeked, notifying, c.down, c.key_state, MAKELPARAM(5, 6)},
        {Seen::peeked, notifying, c.up, 0, MAKELPARAM(5, 6)},
    };
    // Only the left button expects the STN_CLICKED command, inserted between the press and the
    // release; for the right and middle buttons any WM_COMMAND to the parent fails the test.
    if (c.down == WM_LBUTTONDOWN) {
        expected.insert(expected.begin() + 2,
                        Expected{Seen::received, top, WM_COMMAND, MAKEWPARAM(7, STN_CLICKED),
                                 handle_parameter(notifying)});
    } else {
        for (const Message& message :
             relevant(message_log(), {{Seen::received, top, WM_COMMAND}})) {
            ADD_FAILURE() << "unexpected: " << describe(message);
        }
    }
    EXPECT_EQ(mismatch(message_log(), expected), "");
}

INSTANTIATE_TEST_SUITE_P(Buttons, StaticButtons,
                         ::testing::Values(ButtonCase{"Left", test_support::MouseButton::left,
                                                      WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON},
                                           ButtonCase{"Right", test_support::MouseButton::right,
                                                      WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON},
                                           ButtonCase{"Middle", test_support::MouseButton::middle,
                                                      WM_MBUTTONDOWN, WM_MBUTTONUP, MK_MBUTTON}),
                         [](const auto& info) { return std::string(info.param.name); });

// Reads the queue by hand instead of pumping, so the log can be split around the one dispatch of
// WM_LBUTTONDOWN.
TEST_F(StaticClick, CommandIsSentFromInsideTheDispatchOfButtonDown) {
    test_support::click(top, 45, 36);
    MSG message;
    bool seen_button_down = false;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_LBUTTONDOWN) {
            seen_button_down = true;
            EXPECT_TRUE(relevant(message_log(), {{Seen::received, top, WM_COMMAND}}).empty())
                << "no command before the dispatch";
            // Everything logged from this index on was produced inside this single
            // DispatchMessageA call, and that slice must hold the STN_CLICKED command.
            const size_t before = message_log().size();
            DispatchMessageA(&message);
            const std::vector<Message> inside(
                message_log().begin() + static_cast<ptrdiff_t>(before), message_log().end());
            EXPECT_EQ(mismatch(inside, {{Seen::received, top, WM_COMMAND,
                                         MAKEWPARAM(7, STN_CLICKED), handle_parameter(notifying)}}),
                      "");
            // The press has already been dispatched; continue keeps it from being dispatched a
            // second time below.
            continue;
        }
        DispatchMessageA(&message);
    }
    EXPECT_TRUE(seen_button_down);
}

// A click that no notifying static is under is the parent's own: its button messages, and no
// notification or command, whether a static without SS_NOTIFY is there or nothing is.
struct ParentClickCase {
    const char* name;
    int x;
    int y;
};

void PrintTo(const ParentClickCase& c, std::ostream* stream) {
    *stream << c.name;
}

// Each parameter is a point in the top window's client area; the press and release at that point
// must be delivered to the parent itself.
class ParentClick : public StaticClick, public ::testing::WithParamInterface<ParentClickCase> {};

TEST_P(ParentClick, GoesToTheParentAloneWithoutNotification) {
    const ParentClickCase& c = GetParam();
    test_support::click(top, c.x, c.y);
    pump();
    EXPECT_EQ(mismatch(message_log(),
                       {{Seen::peeked, top, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.x, c.y)},
                        {Seen::received, top, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.x, c.y)},
                        {Seen::peeked, top, WM_LBUTTONUP, 0, MAKELPARAM(c.x, c.y)},
                        {Seen::received, top, WM_LBUTTONUP, 0, MAKELPARAM(c.x, c.y)}}),
              "");
    // None of these may appear: no notification or command to the parent, and no press delivered
    // to the silent static.
    for (const Message& message :
         relevant(message_log(), {{Seen::received, top, WM_PARENTNOTIFY},
                                  {Seen::received, top, WM_COMMAND},
                                  {Seen::peeked, silent, WM_LBUTTONDOWN}})) {
        ADD_FAILURE() << "unexpected: " << describe(message);
    }
}

INSTANTIATE_TEST_SUITE_P(Points, ParentClick,
                         ::testing::Values(
                             // The static without SS_NOTIFY is transparent to the mouse.
                             ParentClickCase{"OnAStaticWithoutNotify", 85, 36},
                             ParentClickCase{"BesideTheStatics", 150, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

// The parent's answer to the colour request: background and text colours and the brush.
struct Colours {
    COLORREF background;
    COLORREF text;
};

// The handler reads colours and brush at the moment each request arrives, so a test may change
// them between controls; it answers WM_CTLCOLORSTATIC only and leaves every other message to
// default processing by returning nullopt.
class StaticColours : public ::testing::Test {
  protected:
    void SetUp() override {
        top = make_top_window();
        brush = CreateSolidBrush(colours.background);
        set_answer([this](HWND, UINT message, WPARAM wparam, LPARAM) -> std::optional<LRESULT> {
            if (message != WM_CTLCOLORSTATIC) return std::nullopt;
            const HDC device_context = reinterpret_cast<HDC>(wparam);
            SetTextColor(device_context, colours.text);
            SetBkColor(device_context, colours.background);
            // The static fills its background with this brush, while the text and background
            // colours set on the device context colour its text.
            return reinterpret_cast<LRESULT>(brush);
        });
    }
    // Counts the parent's WM_CTLCOLORSTATIC requests naming control in lParam, from log index from
    // onward, checking that each went to top with a device context in wParam. Passing the log size
    // taken before an action counts that action's requests alone.
    int colour_requests_for(HWND control, size_t from) {
        int count = 0;
        for (size_t i = from; i < message_log().size(); ++i) {
            const Message& message = message_log()[i];
            if (message.seen == Seen::received && message.message == WM_CTLCOLORSTATIC &&
                message.lparam == handle_parameter(control)) {
                EXPECT_EQ(message.window, top);
                EXPECT_NE(message.wparam, 0u) << "the device context";
                ++count;
            }
        }
        return count;
    }
    // The default answer, grey background with red text; the brush made in SetUp is built from
    // this background.
    Colours colours{RGB(0xF1, 0xF1, 0xF1), RGB(0xFF, 0, 0)};
    HWND top = nullptr;
    HBRUSH brush = nullptr;
};

TEST_F(StaticColours, OneRequestPerPaintFromInsideThePaint) {
    const HWND cells[] = {
        make_child(top, "static", 1, 0, 0, 20, 20, SS_NOTIFY | SS_CENTER, "X"),
        make_child(top, "static", 2, 20, 0, 20, 20, SS_NOTIFY | SS_CENTER, "O"),
        make_child(top, "static", 3, 40, 0, 20, 20, SS_NOTIFY | SS_CENTER, ""),
    };
    pump();
    for (HWND cell : cells)
        EXPECT_EQ(colour_requests_for(cell, 0), 1) << "first paint";

    // Repainting one cell asks once for that cell alone, while UpdateWindow paints.
    size_t from = message_log().size();
    InvalidateRect(cells[1], nullptr, TRUE);
    EXPECT_EQ(colour_requests_for(cells[1], from), 0) << "nothing before the paint";
    UpdateWindow(cells[1]);
    EXPECT_EQ(colour_requests_for(cells[0], from), 0);
    EXPECT_EQ(colour_requests_for(cells[1], from), 1);
    EXPECT_EQ(colour_requests_for(cells[2], from), 0);

    // Repainting the whole window asks once per cell.
    from = message_log().size();
    InvalidateRect(top, nullptr, TRUE);
    pump();
    for (HWND cell : cells)
        EXPECT_EQ(colour_requests_for(cell, from), 1);

    // Changing the text repaints: once more.
    from = message_log().size();
    SetWindowTextA(cells[2], "X");
    pump();
    EXPECT_EQ(colour_requests_for(cells[2], from), 1);
}

// Each case sets colours and a new brush before making its cell, since the handler reads both at
// paint time; the previous brush is deleted first.
TEST_F(StaticColours, PaintsWithTheAnsweredBrushAndTextColour) {
    const struct {
        const char* name;
        Colours colours;
        DWORD alignment;
    } cases[] = {
        {"grey with red text, centred", {RGB(0xF1, 0xF1, 0xF1), RGB(0xFF, 0, 0)}, SS_CENTER},
        {"white with blue text, left", {RGB(0xFF, 0xFF, 0xFF), RGB(0, 0, 0xFF)}, SS_LEFT},
        {"light grey with black text, right", {RGB(0xF0, 0xF0, 0xF0), RGB(0, 0, 0)}, SS_RIGHT},
    };
    int id = 1;
    for (const auto& c : cases) {
        colours = c.colours;
        DeleteObject(brush);
        brush = CreateSolidBrush(colours.background);
        // With id 1, 2 and 3 the cells start at x 20, 40 and 60, side by side at y 20 to 39; id++
        // moves the next case one column right.
        const int left = 20 * id;
        const HWND cell =
            make_child(top, "static", id++, left, 20, 20, 20, SS_NOTIFY | c.alignment, "X");
        pump();
        // The corners hold the background; the letter holds the text colour.
        EXPECT_EQ(test_support::read_pixel(top, left, 20), colours.background) << c.name;
        // (left + 19, 39) is the bottom-right pixel of the 20 by 20 cell, the corner opposite
        // (left, 20).
        EXPECT_EQ(test_support::read_pixel(top, left + 19, 39), colours.background) << c.name;
        int text_pixels = 0;
        for (int y = 20; y < 40; ++y) {
            for (int x = left; x < left + 20; ++x) {
                text_pixels += test_support::read_pixel(top, x, y) == colours.text;
            }
        }
        // More than four text-coloured pixels among the cell's 400 show that the letter was drawn
        // in the answered colour.
        EXPECT_GT(text_pixels, 4) << c.name;
        DestroyWindow(cell);
    }
}

// With no text, every sampled pixel must be the default background: every third pixel from 20 to
// 38 each way, a 7 by 7 grid of points.
TEST_F(StaticColours, EmptyStaticIsAllBackground) {
    const HWND cell = make_child(top, "static", 1, 20, 20, 20, 20, SS_NOTIFY | SS_CENTER, "");
    ASSERT_NE(cell, nullptr);
    pump();
    for (int y = 20; y < 40; y += 3) {
        for (int x = 20; x < 40; x += 3) {
            EXPECT_EQ(test_support::read_pixel(top, x, y), colours.background) << x << ", " << y;
        }
    }
}

} // namespace
} // namespace conformance
