// Windows larger than the screen: the size limits the system offers through WM_GETMINMAXINFO,
// and how creation, moves and a centring like the toolkit's hold a window within them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/win32/conformance/recorder.h"

namespace conformance {
namespace {

struct Limits {
    HWND window;
    MINMAXINFO offered; // as the window's procedure received it, before anything changed it
};

struct Created {
    HWND window;
    UINT message; // WM_NCCREATE or WM_CREATE
    int width, height;
};

// Records what a window is offered in WM_GETMINMAXINFO and told in its CREATESTRUCT, leaving
// the answer to default processing.
class Watch {
  public:
    Watch() {
        set_answer([this](HWND window, UINT message, WPARAM, LPARAM lParam) {
            if (message == WM_GETMINMAXINFO)
                limits_.push_back({window, *reinterpret_cast<const MINMAXINFO*>(lParam)});
            if (message == WM_NCCREATE || message == WM_CREATE) {
                const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
                created_.push_back({window, message, create->cx, create->cy});
            }
            return std::optional<LRESULT>();
        });
    }
    ~Watch() { set_answer(nullptr); }

    const std::vector<Limits>& limits() const { return limits_; }
    const std::vector<Created>& created() const { return created_; }

  private:
    std::vector<Limits> limits_;
    std::vector<Created> created_;
};

struct Screen {
    int width = GetSystemMetrics(SM_CXSCREEN);
    int height = GetSystemMetrics(SM_CYSCREEN);
};

SIZE outer_size(HWND window) {
    RECT outer{};
    GetWindowRect(window, &outer);
    return SIZE{outer.right - outer.left, outer.bottom - outer.top};
}

// The frame at the window's left edge: from its outer edge to its client area.
int left_frame(HWND window) {
    RECT outer{};
    GetWindowRect(window, &outer);
    POINT client{0, 0};
    ClientToScreen(window, &client);
    return client.x - outer.left;
}

std::string text_of(const POINT& point) {
    return std::to_string(point.x) + " x " + std::to_string(point.y);
}

HMENU game_menu() {
    const HMENU bar = CreateMenu();
    InsertMenuA(bar, static_cast<UINT>(-1), MF_BYCOMMAND | MF_POPUP,
                reinterpret_cast<UINT_PTR>(CreatePopupMenu()), "New Game");
    return bar;
}

constexpr DWORD fixed_frame_style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;

// The limits offered are the screen (a child: its parent's client area) with the window's own
// frame around it for a maximised window, the system's smallest and largest tracking sizes for
// a captioned window, and just the frame as the smallest for one without a caption. The largest
// tracking size is the screen with the sizing frame on each side, and 4 pixels more.
TEST(SizeLimits, OfferedLimitsAreTheScreenAndTheWindowsFrame) {
    const Screen screen;
    EXPECT_EQ(GetSystemMetrics(SM_CXMAXTRACK), screen.width + 2 * GetSystemMetrics(SM_CXFRAME) + 4);
    EXPECT_EQ(GetSystemMetrics(SM_CYMAXTRACK),
              screen.height + 2 * GetSystemMetrics(SM_CYFRAME) + 4);

    const HWND parent = make_top_window(0, 0, 400, 300);
    RECT parent_client{};
    GetClientRect(parent, &parent_client);
    const struct {
        const char* what;
        DWORD style;
        bool captioned;
    } cases[] = {
        {"overlapped window", WS_OVERLAPPEDWINDOW, true},
        {"fixed frame", fixed_frame_style, true},
        {"sizeable popup", WS_POPUP | WS_THICKFRAME, false},
        {"sizeable child", WS_CHILD | WS_THICKFRAME, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool child = (c.style & WS_CHILD) != 0;
        Watch watch;
        clear_log();
        const HWND window = CreateWindowExA(
            0, recording_class(), "", c.style, 10, 10, 300, 200, child ? parent : nullptr,
            child ? reinterpret_cast<HMENU>(5) : nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(mismatch(message_log(), {{Seen::received, window, WM_GETMINMAXINFO},
                                           {Seen::received, window, WM_NCCREATE},
                                           {Seen::received, window, WM_CREATE}}),
                  "");
        ASSERT_FALSE(watch.limits().empty());
        const MINMAXINFO& offered = watch.limits().front().offered;
        const int frame = left_frame(window);
        const SIZE area = child ? SIZE{parent_client.right, parent_client.bottom}
                                : SIZE{screen.width, screen.height};
        EXPECT_EQ(text_of(offered.ptMaxPosition), text_of(POINT{-frame, -frame}));
        EXPECT_EQ(text_of(offered.ptMaxSize),
                  text_of(POINT{area.cx + 2 * frame, area.cy + 2 * frame}));
        EXPECT_EQ(text_of(offered.ptMaxTrackSize),
                  text_of(POINT{GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)}));
        const POINT smallest =
            c.captioned ? POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)}
                        : POINT{2 * frame, 2 * frame};
        EXPECT_EQ(text_of(offered.ptMinTrackSize), text_of(smallest));
        DestroyWindow(window);
    }
}

// Overlapped windows, and any with a sizing frame, are made no larger than the largest tracking
// size and no smaller than the smallest, where they were asked to stand; a popup without a
// sizing frame is made as asked. The window's CREATESTRUCT still tells the size asked for.
TEST(SizeLimits, CreationHoldsTheWindowWithinTheLimitsButTellsItTheSizeAsked) {
    const Screen screen;
    const SIZE largest{GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
    const SIZE smallest{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    const HWND parent = make_top_window(0, 0, 400, 300);
    const struct {
        const char* what;
        DWORD style;
        bool menu;
        SIZE asked;
        bool held; // asked for its limits
        SIZE made;
    } cases[] = {
        {"taller than the screen",
         WS_OVERLAPPEDWINDOW | WS_VISIBLE,
         false,
         {420, screen.height + 200},
         true,
         {420, largest.cy}},
        {"taller than the screen, with a menu bar",
         WS_OVERLAPPEDWINDOW | WS_VISIBLE,
         true,
         {420, screen.height + 200},
         true,
         {420, largest.cy}},
        {"larger each way, hidden",
         WS_OVERLAPPEDWINDOW,
         false,
         {screen.width + 500, screen.height + 500},
         true,
         largest},
        {"fixed frame",
         fixed_frame_style | WS_VISIBLE,
         false,
         {screen.width + 300, screen.height + 300},
         true,
         largest},
        {"smaller than the smallest",
         WS_OVERLAPPEDWINDOW | WS_VISIBLE,
         false,
         {50, 10},
         true,
         smallest},
        {"popup",
         WS_POPUP | WS_VISIBLE,
         false,
         {screen.width + 300, screen.height + 300},
         false,
         {screen.width + 300, screen.height + 300}},
        {"sizeable popup",
         WS_POPUP | WS_THICKFRAME | WS_VISIBLE,
         false,
         {screen.width + 300, screen.height + 300},
         true,
         largest},
        // Smaller than the smallest captioned window, larger than its frame.
        {"small sizeable popup",
         WS_POPUP | WS_THICKFRAME | WS_VISIBLE,
         false,
         {50, 20},
         true,
         {50, 20}},
        {"sizeable child",
         WS_CHILD | WS_THICKFRAME | WS_VISIBLE,
         false,
         {screen.width + 300, screen.height + 300},
         true,
         largest},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool child = (c.style & WS_CHILD) != 0;
        const HMENU menu = child ? reinterpret_cast<HMENU>(5) : c.menu ? game_menu() : nullptr;
        Watch watch;
        clear_log();
        const HWND window =
            CreateWindowExA(0, recording_class(), "", c.style, 10, 10, c.asked.cx, c.asked.cy,
                            child ? parent : nullptr, menu, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(window, nullptr);
        const SIZE made = outer_size(window);
        EXPECT_EQ(made.cx, c.made.cx);
        EXPECT_EQ(made.cy, c.made.cy);
        RECT outer{};
        GetWindowRect(window, &outer);
        POINT corner{outer.left, outer.top};
        if (child) ScreenToClient(parent, &corner);
        EXPECT_EQ(text_of(corner), text_of(POINT{10, 10})) << "where it was asked to stand";

        // Held windows are asked for their limits before anything else.
        if (c.held) {
            EXPECT_EQ(mismatch(message_log(), {{Seen::received, window, WM_GETMINMAXINFO},
                                               {Seen::received, window, WM_NCCREATE}}),
                      "");
        } else {
            EXPECT_TRUE(watch.limits().empty());
        }
        for (const Created& told : watch.created()) {
            EXPECT_EQ(told.width, c.asked.cx) << std::hex << told.message;
            EXPECT_EQ(told.height, c.asked.cy) << std::hex << told.message;
        }
        EXPECT_EQ(watch.created().size(), 2u);
        // The client area is what is left of the size made, as the window's WM_SIZE says (a
        // hidden window hears it when it is shown).
        RECT client{};
        GetClientRect(window, &client);
        EXPECT_LE(client.right, made.cx);
        EXPECT_LE(client.bottom, made.cy);
        ShowWindow(window, SW_SHOWNA);
        pump();
        EXPECT_EQ(last_size(window), (Size{client.right, client.bottom}));
        DestroyWindow(window);
    }
}

// MoveWindow and SetWindowPos hold the window within its limits in the default processing of
// WM_WINDOWPOSCHANGING. A move that, so held, changes nothing ends there: the window hears of
// no change.
TEST(SizeLimits, MovesHoldTheWindowAndOneThatChangesNothingIsNoChange) {
    const Screen screen;
    const SIZE largest{GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
    const HWND window = make_top_window(10, 10, 420, 300, game_menu());
    ASSERT_NE(window, nullptr);
    pump();
    constexpr UINT keep_order = SWP_NOZORDER | SWP_NOACTIVATE;
    const struct {
        const char* what;
        bool move; // MoveWindow, else SetWindowPos
        int x, y, width, height;
        UINT flags; // SetWindowPos only
        RECT held;
        std::vector<UINT> heard;
    } steps[] = {
        {"MoveWindow taller than the screen",
         true,
         10,
         10,
         420,
         screen.height + 300,
         0,
         {10, 10, 430, 10 + largest.cy},
         {WM_WINDOWPOSCHANGING, WM_GETMINMAXINFO, WM_WINDOWPOSCHANGED, WM_SIZE}},
        {"the same MoveWindow again",
         true,
         10,
         10,
         420,
         screen.height + 300,
         0,
         {10, 10, 430, 10 + largest.cy},
         {WM_WINDOWPOSCHANGING, WM_GETMINMAXINFO}},
        {"MoveWindow onto itself",
         true,
         10,
         10,
         420,
         largest.cy,
         0,
         {10, 10, 430, 10 + largest.cy},
         {WM_WINDOWPOSCHANGING, WM_GETMINMAXINFO}},
        {"MoveWindow elsewhere, too tall",
         true,
         30,
         40,
         420,
         screen.height + 300,
         0,
         {30, 40, 450, 40 + largest.cy},
         {WM_WINDOWPOSCHANGING, WM_GETMINMAXINFO, WM_WINDOWPOSCHANGED, WM_MOVE}},
        {"SetWindowPos larger each way, in place",
         false,
         0,
         0,
         screen.width + 500,
         screen.height + 500,
         SWP_NOMOVE | keep_order,
         {30, 40, 30 + largest.cx, 40 + largest.cy},
         {WM_WINDOWPOSCHANGING, WM_GETMINMAXINFO, WM_WINDOWPOSCHANGED, WM_SIZE}},
        {"SetWindowPos keeping place and size",
         false,
         0,
         0,
         0,
         0,
         SWP_NOMOVE | SWP_NOSIZE | keep_order,
         {30, 40, 30 + largest.cx, 40 + largest.cy},
         {WM_WINDOWPOSCHANGING}},
    };
    const std::vector<Expected> watched = {
        {Seen::received, window, WM_WINDOWPOSCHANGING},
        {Seen::received, window, WM_GETMINMAXINFO},
        {Seen::received, window, WM_WINDOWPOSCHANGED},
        {Seen::received, window, WM_MOVE},
        {Seen::received, window, WM_SIZE},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        clear_log();
        if (step.move) {
            EXPECT_TRUE(MoveWindow(window, step.x, step.y, step.width, step.height, TRUE));
        } else {
            EXPECT_TRUE(
                SetWindowPos(window, nullptr, step.x, step.y, step.width, step.height, step.flags));
        }
        RECT outer{};
        GetWindowRect(window, &outer);
        EXPECT_EQ(outer.left, step.held.left);
        EXPECT_EQ(outer.top, step.held.top);
        EXPECT_EQ(outer.right, step.held.right);
        EXPECT_EQ(outer.bottom, step.held.bottom);
        std::vector<Expected> expected;
        for (UINT message : step.heard)
            expected.push_back({Seen::received, window, message});
        const std::vector<Message> heard = relevant(message_log(), watched);
        std::vector<UINT> numbers;
        for (const Message& message : heard)
            numbers.push_back(message.message);
        EXPECT_EQ(numbers, step.heard) << mismatch(heard, expected);
    }
}

// The toolkit's way with its window: made larger than the screen, centred from the size it was
// given (each half taken on its own), then sized again as asked. The window keeps its held
// size, its top above the screen's by half of what it is taller; the second sizing changes
// nothing.
TEST(SizeLimits, AWindowHeldAtTheScreenIsCentredAboveItsTopAndStaysSoWhenSizedAgain) {
    const Screen screen;
    const SIZE largest{GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
    const SIZE asked{420, screen.height + 107};
    const HWND window = make_top_window(10, 10, asked.cx, asked.cy, game_menu());
    ASSERT_NE(window, nullptr);
    pump();
    RECT outer{};
    GetWindowRect(window, &outer);
    const int width = outer.right - outer.left, height = outer.bottom - outer.top;
    EXPECT_EQ(height, largest.cy);
    const int x = (screen.width >> 1) - (width >> 1);
    const int y = (screen.height >> 1) - (height >> 1);
    ASSERT_TRUE(MoveWindow(window, x, y, width, height, TRUE));
    GetWindowRect(window, &outer);
    EXPECT_EQ(outer.left, x);
    EXPECT_EQ(outer.top, y);
    EXPECT_LT(outer.top, 0);
    EXPECT_GT(outer.bottom, screen.height);
    RECT client_rect{};
    GetClientRect(window, &client_rect);
    const Size client{client_rect.right, client_rect.bottom};
    pump();

    clear_log();
    ASSERT_TRUE(MoveWindow(window, outer.left, outer.top, asked.cx, asked.cy, TRUE));
    RECT again{};
    GetWindowRect(window, &again);
    EXPECT_EQ(again.left, x);
    EXPECT_EQ(again.top, y);
    EXPECT_EQ(again.right - again.left, width);
    EXPECT_EQ(again.bottom - again.top, height);
    EXPECT_EQ(mismatch(message_log(), {{Seen::received, window, WM_WINDOWPOSCHANGING},
                                       {Seen::received, window, WM_GETMINMAXINFO}}),
              "");
    for (const Message& message :
         relevant(message_log(), {{Seen::received, window, WM_WINDOWPOSCHANGED},
                                  {Seen::received, window, WM_SIZE},
                                  {Seen::received, window, WM_MOVE}})) {
        ADD_FAILURE() << "unexpected: " << describe(message);
    }
    RECT client_now{};
    GetClientRect(window, &client_now);
    EXPECT_EQ((Size{client_now.right, client_now.bottom}), client);
}

} // namespace
} // namespace conformance
