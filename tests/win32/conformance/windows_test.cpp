// Creating and destroying windows and what their parents are told; sizes, moves and menus.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/win32/conformance/recorder.h"

namespace conformance {
namespace {

// Puts the event in the low word and the child's id in the high word, the way WM_PARENTNOTIFY
// carries them in wParam for creation and destruction. For example, parent_notify(WM_CREATE, 5)
// gives WM_CREATE | (5 << 16).
WPARAM parent_notify(UINT event, int id) {
    return MAKEWPARAM(event, id);
}
// For creation and destruction notices, WM_PARENTNOTIFY's lParam is the child's handle, so the
// expected lParam is built from the HWND itself.
LPARAM handle_parameter(HWND window) {
    return reinterpret_cast<LPARAM>(window);
}

TEST(CreateNotifications, ChildIsCreatedBeforeItsParentHearsOfIt) {
    const HWND top = make_top_window();
    // The log is cleared after the top window exists, so the list holds only what the child's
    // creation produces.
    clear_log();
    const HWND child = make_child(top, recording_class(), 5, 10, 10, 50, 50);
    ASSERT_NE(child, nullptr);
    // The parent's notice is expected last, after the child's WM_NCCREATE and WM_CREATE. Its
    // wParam pairs WM_CREATE with the id 5 that was passed to make_child.
    const std::vector<Expected> expected = {
        {Seen::received, child, WM_NCCREATE},
        {Seen::received, child, WM_CREATE},
        {Seen::received, top, WM_PARENTNOTIFY, parent_notify(WM_CREATE, 5),
         handle_parameter(child)},
    };
    EXPECT_EQ(mismatch(message_log(), expected), "");
}

TEST(CreateNotifications, GrandchildIsAnnouncedToItsParentOnly) {
    const HWND top = make_top_window();
    const HWND child = make_child(top, recording_class(), 5, 10, 10, 100, 100);
    // Clearing here drops the first child's own creation notice to top. Any WM_PARENTNOTIFY that
    // top receives later must then come from the grandchild.
    clear_log();
    const HWND grandchild = make_child(child, recording_class(), 6, 5, 5, 20, 20);
    ASSERT_NE(grandchild, nullptr);
    EXPECT_EQ(
        mismatch(message_log(), {{Seen::received, grandchild, WM_CREATE},
                                 {Seen::received, child, WM_PARENTNOTIFY,
                                  parent_notify(WM_CREATE, 6), handle_parameter(grandchild)}}),
        "");
    // Fails once for each WM_PARENTNOTIFY that top received. A grandchild's creation must be
    // announced to its direct parent only, never to the parent above it.
    for (const Message& message :
         relevant(message_log(), {{Seen::received, top, WM_PARENTNOTIFY}})) {
        ADD_FAILURE() << "unexpected: " << describe(message);
    }
}

TEST(CreateNotifications, NoParentNotifyStyleSilencesThem) {
    const HWND top = make_top_window();
    clear_log();
    // WS_EX_NOPARENTNOTIFY on the child should silence both its creation and its destruction
    // notice to top. The id 6 travels in the HMENU argument, as it does for any child window.
    const HWND child =
        CreateWindowExA(WS_EX_NOPARENTNOTIFY, recording_class(), "", WS_CHILD | WS_VISIBLE, 0, 0,
                        20, 20, top, reinterpret_cast<HMENU>(6), nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    // Destroying the child within the same logged span lets one check cover both the creation and
    // the destruction notice.
    DestroyWindow(child);
    EXPECT_EQ(mismatch(message_log(),
                       {{Seen::received, child, WM_CREATE}, {Seen::received, child, WM_DESTROY}}),
              "");
    for (const Message& message :
         relevant(message_log(), {{Seen::received, top, WM_PARENTNOTIFY}})) {
        ADD_FAILURE() << "unexpected: " << describe(message);
    }
}

TEST(CreateNotifications, StaticControlsNotifyTheirParentToo) {
    const HWND top = make_top_window();
    clear_log();
    // A system "static" control with id 21. Its own messages go to its class procedure, so only
    // the parent's side of the notice is checked.
    const HWND cell = make_child(top, "static", 21, 0, 0, 20, 20, SS_NOTIFY, "X");
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(mismatch(message_log(), {{Seen::received, top, WM_PARENTNOTIFY,
                                        parent_notify(WM_CREATE, 21), handle_parameter(cell)}}),
              "");
}

TEST(DestroyNotifications, ParentHearsBeforeTheChildIsDestroyed) {
    const HWND top = make_top_window();
    const HWND child = make_child(top, recording_class(), 5, 10, 10, 100, 100);
    const HWND grandchild = make_child(child, recording_class(), 6, 5, 5, 20, 20);
    ASSERT_NE(grandchild, nullptr);
    // The log is cleared only after both descendants exist, so no creation notices remain in it.
    clear_log();
    EXPECT_TRUE(DestroyWindow(child));
    // The parent is told first, while the child still exists. WM_DESTROY then runs top-down (child
    // before grandchild) and WM_NCDESTROY bottom-up (grandchild before child).
    const std::vector<Expected> expected = {
        {Seen::received, top, WM_PARENTNOTIFY, parent_notify(WM_DESTROY, 5),
         handle_parameter(child)},
        {Seen::received, child, WM_DESTROY},
        {Seen::received, grandchild, WM_DESTROY},
        {Seen::received, grandchild, WM_NCDESTROY},
        {Seen::received, child, WM_NCDESTROY},
    };
    EXPECT_EQ(mismatch(message_log(), expected), "");
    // After destruction both handles must be dead: IsWindow fails, GetWindowRect fails and
    // GetParent gives null. The top window survives its child's destruction.
    for (HWND gone : {child, grandchild}) {
        EXPECT_FALSE(IsWindow(gone));
        RECT rect;
        EXPECT_FALSE(GetWindowRect(gone, &rect));
        EXPECT_EQ(GetParent(gone), nullptr);
    }
    EXPECT_TRUE(IsWindow(top));
}

TEST(DestroyNotifications, DestroyingATopWindowDestroysItsChildren) {
    const HWND top = make_top_window();
    const HWND cell = make_child(top, "static", 1, 0, 0, 20, 20, SS_NOTIFY, "X");
    const HWND child = make_child(top, recording_class(), 2, 30, 0, 20, 20);
    clear_log();
    EXPECT_TRUE(DestroyWindow(top));
    // The static cell is not in the list because its procedure does not record. The recording
    // child hears WM_DESTROY after top does and WM_NCDESTROY before top does.
    const std::vector<Expected> expected = {
        {Seen::received, top, WM_DESTROY},
        {Seen::received, child, WM_DESTROY},
        {Seen::received, child, WM_NCDESTROY},
        {Seen::received, top, WM_NCDESTROY},
    };
    EXPECT_EQ(mismatch(message_log(), expected), "");
    for (HWND gone : {top, cell, child})
        EXPECT_FALSE(IsWindow(gone));
    pump(); // nothing left addressed to them may reach a procedure
    // Only entries logged as peeked, meaning messages taken from the queue, are checked. Neither
    // destroyed handle may appear among them.
    for (const Message& message : message_log()) {
        if (message.seen == Seen::peeked) {
            EXPECT_NE(message.window, top) << describe(message);
            EXPECT_NE(message.window, child) << describe(message);
        }
    }
}

TEST(DestroyNotifications, CloseRequestDestroysThroughDefaultProcessing) {
    const HWND top = make_top_window();
    // This first pump flushes whatever creation queued. After clear_log, the log then holds only
    // the close chain.
    pump();
    clear_log();
    test_support::request_close(top);
    pump();
    // Default processing carries the request along a fixed chain: the system command becomes
    // WM_CLOSE, and WM_CLOSE's default handling destroys the window, so WM_DESTROY follows without
    // any code in the test.
    EXPECT_EQ(mismatch(message_log(), {{Seen::received, top, WM_SYSCOMMAND},
                                       {Seen::received, top, WM_CLOSE},
                                       {Seen::received, top, WM_DESTROY}}),
              "");
    EXPECT_FALSE(IsWindow(top));
}

// The client size that the creation's WM_SIZE reported.
Size created_size(HWND window) {
    const std::optional<Size> size = last_size(window);
    // If no WM_SIZE was logged, value_or gives {-1, -1}, a size no client area has. The
    // comparisons that follow then fail instead of reading an empty optional.
    return size.value_or(Size{-1, -1});
}

TEST(Sizes, MoveWindowSendsWmSizeAtOnceWhenTheSizeChanges) {
    const HWND top = make_top_window(100, 100, 300, 200);
    pump();
    const Size before = created_size(top);
    RECT client;
    ASSERT_TRUE(GetClientRect(top, &client));
    // The size reported at creation must equal the client rectangle's size, since a client
    // rectangle always starts at (0, 0).
    EXPECT_EQ(before, (Size{client.right, client.bottom}));

    // The changes accumulate over the loop: 300 x 200 becomes 340 x 230, then 280 x 230, then 280
    // x 205.
    const struct { int width_change, height_change; } cases[] = {{40, 30}, {-60, 0}, {0, -25}};
    int width = 300, height = 200;
    for (const auto& c : cases) {
        // This dereference relies on creation having logged a WM_SIZE, which the check against the
        // client rectangle above already requires.
        const Size previous = *last_size(top);
        // from marks the log's length before the move, so last_size looks only at what this
        // MoveWindow sent. No pump is needed because WM_SIZE is sent synchronously.
        const size_t from = message_log().size();
        width += c.width_change;
        height += c.height_change;
        EXPECT_TRUE(MoveWindow(top, 100, 100, width, height, TRUE));
        const std::optional<Size> now = last_size(top, from); // sent inside MoveWindow
        ASSERT_TRUE(now.has_value()) << width << " x " << height;
        // The frame's size does not change, so the client size must change by exactly the same
        // amounts as the outer size.
        EXPECT_EQ(*now, (Size{previous.width + c.width_change, previous.height + c.height_change}));
        RECT outer;
        GetWindowRect(top, &outer);
        EXPECT_EQ(outer.right - outer.left, width);
        EXPECT_EQ(outer.bottom - outer.top, height);
    }
}

TEST(Sizes, MoveWithoutResizeSendsWmMoveButNoWmSize) {
    const HWND top = make_top_window(100, 100, 300, 200);
    pump();
    clear_log();
    // The size stays 300 x 200 and only the place changes.
    EXPECT_TRUE(MoveWindow(top, 140, 120, 300, 200, TRUE));
    EXPECT_EQ(mismatch(message_log(), {{Seen::received, top, WM_MOVE}}), "");
    // The log was cleared just before the move, so last_size finding nothing means the move sent
    // no WM_SIZE.
    EXPECT_EQ(last_size(top), std::nullopt);
    RECT outer;
    GetWindowRect(top, &outer);
    EXPECT_EQ(outer.left, 140);
    EXPECT_EQ(outer.top, 120);
}

TEST(Sizes, MovingAChildNotifiesItsParentOfNothing) {
    const HWND top = make_top_window();
    const HWND child = make_child(top, recording_class(), 4, 10, 10, 40, 40);
    pump();
    RECT parent_before;
    ASSERT_TRUE(GetWindowRect(top, &parent_before));
    clear_log();
    // The child goes from (10, 10) at 40 x 40 to (20, 30) at 60 x 50, in its parent's client
    // coordinates.
    EXPECT_TRUE(MoveWindow(child, 20, 30, 60, 50, TRUE));
    // The parent may repaint what the child uncovered; it is told nothing of the move.
    for (const Message& message :
         relevant(message_log(), {{Seen::received, top, WM_PARENTNOTIFY},
                                  {Seen::received, top, WM_SIZE},
                                  {Seen::received, top, WM_MOVE},
                                  {Seen::received, top, WM_COMMAND},
                                  {Seen::received, top, WM_WINDOWPOSCHANGED}})) {
        ADD_FAILURE() << "unexpected: " << describe(message);
    }
    EXPECT_EQ(last_size(child), (Size{60, 50}));
    RECT outer, parent_outer;
    ASSERT_TRUE(GetWindowRect(child, &outer));
    ASSERT_TRUE(GetWindowRect(top, &parent_outer));
    POINT origin{0, 0};
    // origin becomes the parent's client origin on screen. Subtracting it turns the child's screen
    // rectangle back into parent-client coordinates, which gives 20 and 30.
    ClientToScreen(top, &origin);
    EXPECT_EQ(outer.left - origin.x, 20);
    EXPECT_EQ(outer.top - origin.y, 30);
    EXPECT_EQ(outer.right - outer.left, 60);
    EXPECT_EQ(outer.bottom - outer.top, 50);
    // The parent neither moves nor changes size, and still holds the child.
    EXPECT_EQ(parent_outer.left, parent_before.left);
    EXPECT_EQ(parent_outer.top, parent_before.top);
    EXPECT_EQ(parent_outer.right, parent_before.right);
    EXPECT_EQ(parent_outer.bottom, parent_before.bottom);
    RECT inside;
    // IntersectRect returns nonzero only when the rectangles overlap. The shared left and bottom
    // edges show that the child's left and bottom edges lie inside the parent.
    EXPECT_TRUE(IntersectRect(&inside, &outer, &parent_outer));
    EXPECT_EQ(inside.left, outer.left);
    EXPECT_EQ(inside.bottom, outer.bottom);
}

// Points far from the window's origin map with 32-bit arithmetic that wraps around, never
// anything undefined: ClientToScreen and ScreenToClient undo each other for any point.
TEST(Coordinates, MappingWrapsAroundAtThe32BitLimits) {
    const HWND top = make_top_window(100, 100, 300, 200);
    const HWND child = make_child(top, recording_class(), 5, 10, 20, 50, 50);
    POINT origin{0, 0};
    // origin is the child's client origin on screen. Both coordinates must be positive, so that
    // adding to INT32_MAX really overflows and subtracting from INT32_MIN really underflows.
    ASSERT_TRUE(ClientToScreen(child, &origin));
    ASSERT_GT(origin.x, 0);
    ASSERT_GT(origin.y, 0);
    // Takes the exact 64-bit result, keeps its low 32 bits and reads them as signed. If origin.x
    // were 120, INT32_MAX + 120 would come out as INT32_MIN + 119.
    auto wrapped = [](int64_t value) { return static_cast<LONG>(static_cast<uint32_t>(value)); };
    const POINT cases[] = {
        {INT32_MAX, INT32_MAX}, {INT32_MAX - 5, 0}, {INT32_MIN, INT32_MIN}, {0, INT32_MIN + 3}};
    for (const POINT& start : cases) {
        POINT point = start;
        ASSERT_TRUE(ClientToScreen(child, &point));
        EXPECT_EQ(point.x, wrapped(int64_t{start.x} + origin.x)) << start.x;
        EXPECT_EQ(point.y, wrapped(int64_t{start.y} + origin.y)) << start.y;
        // Mapping back must restore the starting point exactly, even when the forward mapping
        // wrapped.
        ASSERT_TRUE(ScreenToClient(child, &point));
        EXPECT_EQ(point.x, start.x);
        EXPECT_EQ(point.y, start.y);
        point = start;
        // The reverse direction from the same start subtracts the origin. Only x is checked here.
        ASSERT_TRUE(ScreenToClient(child, &point));
        EXPECT_EQ(point.x, wrapped(int64_t{start.x} - origin.x)) << start.x;
        POINT mapped = start;
        // A null destination means the screen, so MapWindowPoints must agree with ClientToScreen.
        MapWindowPoints(child, nullptr, &mapped, 1);
        EXPECT_EQ(mapped.x, wrapped(int64_t{start.x} + origin.x)) << start.x;
        EXPECT_EQ(mapped.y, wrapped(int64_t{start.y} + origin.y)) << start.y;
    }
}

TEST(Sizes, SetMenuShrinksTheClientAreaAndSendsWmSize) {
    const HWND top = make_top_window(100, 100, 420, 475);
    pump();
    const Size without_menu = created_size(top);
    const HMENU bar = CreateMenu();
    const HMENU popup = CreatePopupMenu();
    AppendMenuA(popup, MF_STRING, 1, "The average opponent");
    InsertMenuA(bar, static_cast<UINT>(-1), MF_BYCOMMAND | MF_POPUP,
                reinterpret_cast<UINT_PTR>(popup), "New Game");
    // Taken before SetMenu, so with_menu can only be a WM_SIZE that SetMenu sent.
    const size_t from = message_log().size();
    EXPECT_TRUE(SetMenu(top, bar));
    const std::optional<Size> with_menu = last_size(top, from);
    ASSERT_TRUE(with_menu.has_value());
    EXPECT_EQ(with_menu->width, without_menu.width);
    EXPECT_LT(with_menu->height, without_menu.height);
    EXPECT_GE(without_menu.height - with_menu->height, 15); // at least one line of text
    EXPECT_EQ(GetMenu(top), bar);
    RECT outer;
    GetWindowRect(top, &outer);
    EXPECT_EQ(outer.bottom - outer.top, 475) << "the outer size stays";
    RECT client;
    GetClientRect(top, &client);
    EXPECT_EQ((Size{client.right, client.bottom}), *with_menu);
}

// A sizeable window's procedure sets its size limits through WM_GETMINMAXINFO; creation and
// moves alike hold the window within them.
TEST(Sizes, CreationAndMovesKeepToTheLimitsTheWindowAsksFor) {
    constexpr SIZE smallest{240, 160}, largest{400, 300};
    // Answers only WM_GETMINMAXINFO, writing the minimum and maximum tracking sizes into the
    // MINMAXINFO that lParam points to. It returns std::nullopt for every other message.
    set_answer([&](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (message != WM_GETMINMAXINFO) return std::nullopt;
        auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
        limits->ptMinTrackSize = {smallest.cx, smallest.cy};
        limits->ptMaxTrackSize = {largest.cx, largest.cy};
        return 0;
    });
    const auto outer_size = [](HWND window) {
        RECT outer;
        GetWindowRect(window, &outer);
        return Size{outer.right - outer.left, outer.bottom - outer.top};
    };
    // Each axis is clamped on its own. For example, 100 x 700 becomes 240 wide, raised to the
    // minimum, and 300 tall, lowered to the maximum.
    const struct {
        int width, height;
        Size held;
    } cases[] = {
        {300, 200, {300, 200}}, // within both limits
        {900, 700, {400, 300}}, // larger than the largest
        {100, 50, {240, 160}},  // smaller than the smallest
        {100, 700, {240, 300}}, // narrow and tall
    };
    for (const auto& c : cases) {
        const HWND top = make_top_window(60, 60, c.width, c.height);
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(outer_size(top), c.held) << "created " << c.width << " x " << c.height;
        // Moving to 320 x 240 first, which lies within both limits, makes the second check measure
        // clamping done by MoveWindow rather than a size left over from creation.
        ASSERT_TRUE(MoveWindow(top, 60, 60, 320, 240, TRUE));
        ASSERT_TRUE(MoveWindow(top, 60, 60, c.width, c.height, TRUE));
        EXPECT_EQ(outer_size(top), c.held) << "moved to " << c.width << " x " << c.height;
        DestroyWindow(top);
    }
}

TEST(Sizes, GameWindowsHoldTheirBoards) {
    // The game's two windows (outer sizes) must hold 20 x 20 and 10 x 10 boards of 20-pixel
    // cells at (2, 8).
    const struct { int width, height, board_cells; } cases[] = {{420, 475, 20}, {220, 275, 10}};
    for (const auto& c : cases) {
        // Each window gets its own menu bar, so its client area is measured below a bar, as the
        // game's windows have one.
        const HMENU bar = CreateMenu();
        InsertMenuA(bar, static_cast<UINT>(-1), MF_BYCOMMAND | MF_POPUP,
                    reinterpret_cast<UINT_PTR>(CreatePopupMenu()), "New Game");
        const HWND top = make_top_window(50, 50, c.width, c.height, bar);
        RECT client;
        ASSERT_TRUE(GetClientRect(top, &client));
        // For 20 cells the client area needs 2 + 400 = 402 by 8 + 400 = 408 pixels. For 10 cells
        // it needs 202 by 208.
        EXPECT_GE(client.right, 2 + 20 * c.board_cells) << c.width;
        EXPECT_GE(client.bottom, 8 + 20 * c.board_cells) << c.height;
        DestroyWindow(top);
    }
}

TEST(WindowText, SetAndReadBack) {
    const HWND top = make_top_window();
    const HWND cell = make_child(top, "static", 1, 0, 0, 20, 20, SS_NOTIFY, "");
    const struct {
        HWND window;
        const char* text;
    } cases[] = {{cell, "X"},
                 {cell, ""},
                 {cell, "O"},
                 {top, "Tirrel"},
                 {top, "10\xD1\x85"
                       "10"}};
    for (const auto& c : cases) {
        EXPECT_TRUE(SetWindowTextA(c.window, c.text));
        // Lengths are counted in bytes with strlen, so the non-ASCII text is compared byte for
        // byte.
        EXPECT_EQ(GetWindowTextLengthA(c.window), static_cast<int>(std::strlen(c.text)));
        // Every text is shorter than 31 bytes, so WM_GETTEXT copies it whole into the zeroed
        // buffer. Its return value is the length without the terminator.
        char buffer[32] = {};
        EXPECT_EQ(
            SendMessageA(c.window, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer)),
            static_cast<LRESULT>(std::strlen(c.text)));
        EXPECT_STREQ(buffer, c.text);
    }
    // WM_SETTEXT's wParam is unused. The message returns TRUE when the text is set.
    EXPECT_TRUE(SendMessageA(cell, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("O")));
    EXPECT_EQ(GetWindowTextLengthA(cell), 1);
}

// A press where the program has no window lands on the desktop, which takes the activation:
// the window hears that it is inactive and loses the focus. A click back activates it by the
// click, before the button message is taken.
TEST(Activation, ClickOnTheDesktopDeactivatesAndAClickBackActivates) {
    const HWND top = make_top_window(100, 100, 300, 200);
    pump();
    ASSERT_EQ(GetActiveWindow(), top);
    clear_log();
    // The window covers x 100 to 400 and y 100 to 300, so (40, 400) lies to its left and below it.
    test_support::click_screen(40, 400);
    // The desktop may take its click in a thread of its own: look until it has.
    for (int look = 0; look < 300 && GetActiveWindow() == top; ++look) {
        Sleep(10);
        pump();
    }
    EXPECT_EQ(GetActiveWindow(), nullptr);
    EXPECT_EQ(GetFocus(), nullptr);
    // Deactivation order: non-client first, then WM_ACTIVATE with WA_INACTIVE and no other window
    // of the program in lParam, then the application-wide notice, and focus is lost last.
    EXPECT_EQ(mismatch(message_log(), {{Seen::received, top, WM_NCACTIVATE, FALSE},
                                       {Seen::received, top, WM_ACTIVATE, WA_INACTIVE, 0},
                                       {Seen::received, top, WM_ACTIVATEAPP, FALSE},
                                       {Seen::received, top, WM_KILLFOCUS}}),
              "");
    // The desktop's click must not have put a button press in top's queue.
    EXPECT_TRUE(relevant(message_log(), {{Seen::peeked, top, WM_LBUTTONDOWN}}).empty());

    clear_log();
    test_support::click(top, 50, 40);
    pump();
    EXPECT_EQ(GetActiveWindow(), top);
    EXPECT_EQ(GetFocus(), top);
    // Activation by a click starts with WM_MOUSEACTIVATE and sets the focus before the
    // WM_LBUTTONDOWN is taken from the queue, which is why that press comes last.
    EXPECT_EQ(mismatch(message_log(), {{Seen::received, top, WM_MOUSEACTIVATE},
                                       {Seen::received, top, WM_ACTIVATEAPP, TRUE},
                                       {Seen::received, top, WM_NCACTIVATE, TRUE},
                                       {Seen::received, top, WM_ACTIVATE, WA_CLICKACTIVE, 0},
                                       {Seen::received, top, WM_SETFOCUS},
                                       {Seen::peeked, top, WM_LBUTTONDOWN}}),
              "");
}

} // namespace
} // namespace conformance
