// The state a window keeps besides its place: enabling, visibility, mouse capture, keyboard
// focus, its longs and procedure; the walks through the window tree and its z-order; which
// window lies under a point; and the frame that surrounds a client area.
#include <gtest/gtest.h>

#include "tests/win32/conformance/recorder.h"

namespace conformance {
namespace {

// The four rows run in order on one child, each starting from the state the previous row left:
// disable while enabled, disable again, enable while disabled, enable again. Reordering them
// changes both what EnableWindow returns and whether WM_ENABLE is expected.
TEST(Enabling, EnableWindowReportsThePreviousStateAndSendsWmEnableOnChangeOnly) {
    const HWND top = make_top_window();
    const HWND child = make_child(top, recording_class(), 1, 0, 0, 20, 20);
    pump();
    const struct {
        BOOL enable;
        BOOL returned; // nonzero when the window was disabled before the call
        // Whether the call is expected to deliver exactly one WM_ENABLE to the child, which
        // happens only when the state actually changes.
        bool sends;
    } cases[] = {
        {FALSE, FALSE, true},
        {FALSE, TRUE, false},
        {TRUE, TRUE, true},
        {TRUE, FALSE, false},
    };
    for (const auto& c : cases) {
        // The log is emptied each round so that only the messages caused by this round's
        // EnableWindow are counted.
        clear_log();
        // Example, first row: the child starts enabled, so EnableWindow(child, FALSE) returns
        // zero, matching returned FALSE; in the second row it is already disabled and returns
        // nonzero.
        EXPECT_EQ(EnableWindow(child, c.enable) != 0, c.returned != 0) << c.enable;
        EXPECT_EQ(IsWindowEnabled(child) != 0, c.enable != 0);
        // The WS_DISABLED bit in the style must agree with IsWindowEnabled in every round.
        EXPECT_EQ((GetWindowLongA(child, GWL_STYLE) & WS_DISABLED) == 0, c.enable != 0);
        const std::vector<Message> sent =
            relevant(message_log(), {{Seen::received, child, WM_ENABLE}});
        // ASSERT rather than EXPECT so that sent[0] is never read when nothing was sent.
        ASSERT_EQ(sent.size(), c.sends ? 1u : 0u) << c.enable;
        if (c.sends) {
            // WM_ENABLE's wparam carries the new state: TRUE when enabling, FALSE when disabling.
            EXPECT_EQ(sent[0].wparam, static_cast<WPARAM>(c.enable));
        }
    }
    // Only the child was changed, and the loop ends with it enabled again.
    EXPECT_TRUE(IsWindowEnabled(top)) << "a child's state is its own";
    // The last error is cleared first, so only IsWindowEnabled can leave
    // ERROR_INVALID_WINDOW_HANDLE behind; 0x7777 is a handle the test expects to name no window.
    SetLastError(0);
    EXPECT_FALSE(IsWindowEnabled(reinterpret_cast<HWND>(0x7777)));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

// Each round first shows all three windows and then hides at most one, so every row starts from
// the same fully visible tree whatever the previous row hid.
TEST(Visibility, WindowIsVisibleOnlyWhenItAndAllItsAncestorsAre) {
    const HWND top = make_top_window();
    const HWND child = make_child(top, recording_class(), 1, 0, 0, 50, 50);
    const HWND grandchild = make_child(child, recording_class(), 2, 0, 0, 20, 20);
    pump();
    const struct {
        HWND hidden; // null: none
        bool top, child, grandchild;
    } cases[] = {
        {nullptr, true, true, true},
        {grandchild, true, true, false},
        {child, true, false, false},
        {top, false, false, false},
    };
    for (const auto& c : cases) {
        // SW_SHOWNA shows a window without activating it, so the rounds do not move activation
        // around.
        for (HWND window : {top, child, grandchild})
            ShowWindow(window, SW_SHOWNA);
        if (c.hidden) ShowWindow(c.hidden, SW_HIDE);
        EXPECT_EQ(IsWindowVisible(top) != 0, c.top);
        EXPECT_EQ(IsWindowVisible(child) != 0, c.child);
        EXPECT_EQ(IsWindowVisible(grandchild) != 0, c.grandchild);
        // Hiding an ancestor leaves the grandchild's own WS_VISIBLE bit set. In the child row, for
        // example, IsWindowVisible(grandchild) is false while the bit is still there; only the
        // grandchild row clears it.
        EXPECT_EQ((GetWindowLongA(grandchild, GWL_STYLE) & WS_VISIBLE) != 0, c.hidden != grandchild)
            << "the style tells only the window's own state";
    }
    EXPECT_FALSE(IsWindowVisible(nullptr));
}

// The sequence goes nobody, first, second, nobody. Each change of owner is reported to the window
// that loses capture.
TEST(Capture, SetCaptureReturnsThePreviousOwnerWhichIsToldItLostIt) {
    const HWND top = make_top_window();
    const HWND first = make_child(top, recording_class(), 1, 0, 0, 20, 20);
    const HWND second = make_child(top, recording_class(), 2, 30, 0, 20, 20);
    pump();
    clear_log();
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(SetCapture(first), nullptr);
    EXPECT_EQ(GetCapture(), first);
    // Taking capture away from first returns first and tells it, with lparam naming second as the
    // new owner.
    EXPECT_EQ(SetCapture(second), first);
    EXPECT_EQ(GetCapture(), second);
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_TRUE(ReleaseCapture()) << "releasing no capture is no error";
    // The first notice names the new owner in lparam. The one from ReleaseCapture carries 0,
    // because no window takes capture over.
    const std::vector<Expected> expected = {
        {Seen::received, first, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(second)},
        {Seen::received, second, WM_CAPTURECHANGED, 0, 0},
    };
    EXPECT_EQ(mismatch(message_log(), expected), "");

    // Capture was released above, so there is no previous owner to return.
    EXPECT_EQ(SetCapture(first), nullptr);
    DestroyWindow(first);
    // Destroying the capturing window must leave GetCapture returning null.
    EXPECT_EQ(GetCapture(), nullptr) << "a destroyed window gives its capture up";
}

TEST(Focus, SetFocusReturnsThePreviousFocusAndTellsBothWindows) {
    const HWND top = make_top_window();
    const HWND first = make_child(top, recording_class(), 1, 0, 0, 20, 20);
    const HWND second = make_child(top, recording_class(), 2, 30, 0, 20, 20);
    // The top window is made the active one, as checked next, before focus is moved between its
    // children.
    SetForegroundWindow(top);
    pump();
    EXPECT_EQ(GetActiveWindow(), top);
    // This first SetFocus happens before the log is cleared, so its messages are not part of the
    // expected list.
    SetFocus(first);
    clear_log();
    EXPECT_EQ(SetFocus(second), first);
    EXPECT_EQ(GetFocus(), second);
    // Each message's wparam names the other window: WM_KILLFOCUS names the one gaining focus,
    // WM_SETFOCUS the one losing it.
    const std::vector<Expected> expected = {
        {Seen::received, first, WM_KILLFOCUS, reinterpret_cast<WPARAM>(second)},
        {Seen::received, second, WM_SETFOCUS, reinterpret_cast<WPARAM>(first)},
    };
    EXPECT_EQ(mismatch(message_log(), expected), "");

    // A call on a handle that names no window must fail with ERROR_INVALID_WINDOW_HANDLE and
    // return null.
    SetLastError(0);
    EXPECT_EQ(SetFocus(reinterpret_cast<HWND>(0x7777)), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_EQ(GetFocus(), second) << "a refused call leaves the focus where it was";

    clear_log();
    // SetFocus(nullptr) removes focus and returns the old holder. Only that window is told, with
    // wparam 0, since no window gains focus.
    EXPECT_EQ(SetFocus(nullptr), second);
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(mismatch(message_log(), {{Seen::received, second, WM_KILLFOCUS, 0}}), "");
}

TEST(Focus, SetActiveWindowReturnsThePreviouslyActiveWindow) {
    const HWND first = make_top_window(100, 100);
    const HWND second = make_top_window(150, 150);
    SetForegroundWindow(first);
    pump();
    EXPECT_EQ(GetActiveWindow(), first);
    clear_log();
    EXPECT_EQ(SetActiveWindow(second), first);
    pump();
    EXPECT_EQ(GetActiveWindow(), second);
    // The window losing activation gets WA_INACTIVE and the one gaining it gets WA_ACTIVE, in that
    // order.
    const std::vector<Expected> expected = {
        {Seen::received, first, WM_ACTIVATE, WA_INACTIVE},
        {Seen::received, second, WM_ACTIVATE, WA_ACTIVE},
    };
    EXPECT_EQ(mismatch(message_log(), expected), "");
}

TEST(WindowLongs, StandardIndicesReadTheWindowsRecord) {
    const HWND top = make_top_window();
    // The window is created directly, not with make_child, so that it can carry WS_EX_CLIENTEDGE
    // and the value 42 in the menu argument, which for a child window is its identifier.
    const HWND child =
        CreateWindowExA(WS_EX_CLIENTEDGE, recording_class(), "", WS_CHILD | WS_VISIBLE, 0, 0, 20,
                        20, top, reinterpret_cast<HMENU>(42), GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(child, nullptr);
    // Both the 32-bit and the pointer-sized reads must return the 42 passed as the menu argument.
    EXPECT_EQ(GetWindowLongA(child, GWL_ID), 42);
    EXPECT_EQ(GetWindowLongPtrA(child, GWLP_ID), 42);
    EXPECT_EQ(GetWindowLongA(child, GWL_STYLE) & (WS_CHILD | WS_VISIBLE), WS_CHILD | WS_VISIBLE);
    EXPECT_NE(GetWindowLongA(child, GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
    // For a child window, GWLP_HWNDPARENT reads the parent.
    EXPECT_EQ(GetWindowLongPtrA(child, GWLP_HWNDPARENT), reinterpret_cast<LONG_PTR>(top));
    EXPECT_EQ(GetWindowLongPtrA(top, GWLP_HWNDPARENT), 0) << "a top window without owner";
    EXPECT_EQ(GetWindowLongPtrA(child, GWLP_HINSTANCE),
              reinterpret_cast<LONG_PTR>(GetModuleHandleA(nullptr)));
    // Without subclassing, the window's procedure is the one its class was registered with.
    EXPECT_EQ(GetWindowLongPtrA(child, GWLP_WNDPROC),
              static_cast<LONG_PTR>(GetClassLongPtrA(child, GCLP_WNDPROC)));
}

TEST(WindowLongs, SetReturnsThePreviousValue) {
    const HWND top = make_top_window();
    const HWND child = make_child(top, recording_class(), 7, 0, 0, 20, 20);
    const struct {
        int index;
        LONG_PTR first, second;
    } cases[] = {
        {GWLP_USERDATA, 0x1234, -5},
        {GWLP_ID, 8, 9},
    };
    for (const auto& c : cases) {
        // The value before any write is read first, so the first Set can be checked against it;
        // for GWLP_ID it is the 7 given to make_child.
        const LONG_PTR before = GetWindowLongPtrA(child, c.index);
        EXPECT_EQ(SetWindowLongPtrA(child, c.index, c.first), before) << c.index;
        EXPECT_EQ(SetWindowLongPtrA(child, c.index, c.second), c.first) << c.index;
        EXPECT_EQ(GetWindowLongPtrA(child, c.index), c.second) << c.index;
        // SetWindowLongA returns the previous value as a LONG. Both -5 and 9 fit in a LONG, so the
        // cast compares exactly.
        EXPECT_EQ(SetWindowLongA(child, c.index, 3), static_cast<LONG>(c.second)) << c.index;
        EXPECT_EQ(GetWindowLongA(child, c.index), 3) << c.index;
    }
    // The GWLP_ID row runs last and leaves the identifier at 3 through SetWindowLongA, so
    // GetDlgItem(top, 3) must find the child.
    EXPECT_EQ(GetDlgItem(top, 3), child) << "the identifier is the one GetDlgItem looks for";
}

TEST(WindowLongs, StyleChangeIsAnnouncedBeforeAndAfter) {
    const HWND top = make_top_window();
    const HWND child = make_child(top, recording_class(), 1, 0, 0, 20, 20);
    const LONG style = GetWindowLongA(child, GWL_STYLE);
    clear_log();
    // Setting the style returns the old style. The window is expected to be told twice, before and
    // after, each time with wparam GWL_STYLE.
    EXPECT_EQ(SetWindowLongA(child, GWL_STYLE, style | WS_BORDER), style);
    EXPECT_EQ(GetWindowLongA(child, GWL_STYLE), style | WS_BORDER);
    const std::vector<Expected> expected = {
        {Seen::received, child, WM_STYLECHANGING, static_cast<WPARAM>(GWL_STYLE)},
        {Seen::received, child, WM_STYLECHANGED, static_cast<WPARAM>(GWL_STYLE)},
    };
    EXPECT_EQ(mismatch(message_log(), expected), "");
}

// 4096 and -100 are indices the test expects no window to have; 0x7777 and null are handles it
// expects to name no window.
TEST(WindowLongs, BadIndexOrWindowReadsZeroWithALastError) {
    const HWND top = make_top_window();
    const struct {
        HWND window;
        int index;
        DWORD error;
    } cases[] = {
        {top, 4096, ERROR_INVALID_INDEX},
        {top, -100, ERROR_INVALID_INDEX},
        {reinterpret_cast<HWND>(0x7777), GWLP_USERDATA, ERROR_INVALID_WINDOW_HANDLE},
        {nullptr, GWL_STYLE, ERROR_INVALID_WINDOW_HANDLE},
    };
    for (const auto& c : cases) {
        // The error is reset before each of the three calls, so a value left by the previous call
        // cannot satisfy the next check.
        SetLastError(0);
        EXPECT_EQ(GetWindowLongPtrA(c.window, c.index), 0) << c.index;
        EXPECT_EQ(GetLastError(), c.error) << c.index;
        SetLastError(0);
        EXPECT_EQ(SetWindowLongPtrA(c.window, c.index, 1), 0) << c.index;
        EXPECT_EQ(GetLastError(), c.error) << c.index;
        SetLastError(0);
        EXPECT_EQ(GetWindowLongA(c.window, c.index), 0) << c.index;
        EXPECT_EQ(GetLastError(), c.error) << c.index;
    }
}

// The procedure that replaces the recorder's in a subclassed window: it answers WM_USER + 1
// itself and hands everything else on to the procedure it replaced.
WNDPROC replaced_procedure = nullptr;
// replaced_procedure is filled by the test below from SetWindowLongPtrA's return value. Every
// message except WM_USER + 1 is passed on through CallWindowProcA, so it still reaches the
// recorder and appears in the log.
LRESULT CALLBACK subclass_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // WM_USER + 1 is answered here and never passed on, so the recorder must not log it.
    if (message == WM_USER + 1) return 77;
    return CallWindowProcA(replaced_procedure, window, message, wparam, lparam);
}

TEST(WindowLongs, SubclassedWindowRunsTheNewProcedureWhichCanCallTheOld) {
    const HWND top = make_top_window();
    // Replacing GWLP_WNDPROC returns the procedure that was in place, and subclass_procedure
    // forwards to it.
    replaced_procedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(top, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&subclass_procedure)));
    ASSERT_NE(replaced_procedure, nullptr);
    EXPECT_EQ(GetWindowLongPtrA(top, GWLP_WNDPROC),
              reinterpret_cast<LONG_PTR>(&subclass_procedure));
    clear_log();
    EXPECT_EQ(SendMessageA(top, WM_USER + 1, 1, 2), 77);
    // Returning 5 for WM_USER + 2 is what the test expects to see, whether the replaced procedure
    // is reached through the subclass or called directly.
    set_answer([](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_USER + 2) return 5;
        return std::nullopt;
    });
    EXPECT_EQ(SendMessageA(top, WM_USER + 2, 3, 4), 5);
    EXPECT_EQ(CallWindowProcA(replaced_procedure, top, WM_USER + 2, 6, 7), 5)
        << "the old procedure can be called directly as well";
    set_answer({});
    // The log was cleared just before WM_USER + 1 was sent. It should therefore hold exactly the
    // two WM_USER + 2 messages, identified by their parameters 3,4 and 6,7.
    EXPECT_EQ(mismatch(message_log(), {{Seen::received, top, WM_USER + 2, 3, 4},
                                       {Seen::received, top, WM_USER + 2, 6, 7}}),
              "");
    // Any WM_USER + 1 in the log means the subclass procedure passed on a message it was meant to
    // answer itself.
    for (const Message& message : relevant(message_log(), {{Seen::received, top, WM_USER + 1}}))
        ADD_FAILURE() << "reached the replaced procedure: " << describe(message);
    // The class keeps the procedure it was registered with.
    EXPECT_EQ(GetClassLongPtrA(top, GCLP_WNDPROC), reinterpret_cast<ULONG_PTR>(replaced_procedure));
}

// A top window with three children made in the order first, second, third.
struct Family {
    // Members are initialised in declaration order. top must exist before its children, and first
    // before grandchild, and this order also fixes the children's creation order first, second,
    // third.
    HWND top = make_top_window();
    HWND first = make_child(top, recording_class(), 1, 10, 10, 40, 40);
    HWND second = make_child(top, recording_class(), 2, 60, 10, 40, 40);
    HWND third = make_child(top, recording_class(), 3, 110, 10, 40, 40);
    HWND grandchild = make_child(first, recording_class(), 4, 5, 5, 10, 10);
};

// The walk starts at the parent's first child and follows GW_HWNDNEXT until null, so the list runs
// from the top of the z-order down. It is empty for a window with no children.
std::vector<HWND> children_in_z_order(HWND parent) {
    std::vector<HWND> order;
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        order.push_back(child);
    return order;
}

TEST(WindowWalks, ChildrenAreListedTopmostFirstInTheOrderTheyWereMade) {
    const Family family;
    const struct {
        HWND from;
        UINT relation;
        HWND expected;
    } cases[] = {
        {family.top, GW_CHILD, family.first},      {family.first, GW_HWNDNEXT, family.second},
        {family.third, GW_HWNDNEXT, nullptr},      {family.second, GW_HWNDPREV, family.first},
        {family.first, GW_HWNDPREV, nullptr},      {family.second, GW_HWNDFIRST, family.first},
        {family.first, GW_HWNDLAST, family.third}, {family.first, GW_CHILD, family.grandchild},
        {family.second, GW_CHILD, nullptr},        {family.first, GW_OWNER, nullptr},
        {family.grandchild, GW_HWNDNEXT, nullptr},
    };
    for (const auto& c : cases) {
        // Failures name each window by its control identifier, 1 to 4 as set up by Family.
        EXPECT_EQ(GetWindow(c.from, c.relation), c.expected)
            << "from " << GetDlgCtrlID(c.from) << " relation " << c.relation;
    }
    SetLastError(0);
    EXPECT_EQ(GetWindow(reinterpret_cast<HWND>(0x7777), GW_CHILD), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

// Destroying a middle child, then the first, must leave the remaining siblings linked both forward
// and backward.
TEST(WindowWalks, ChildrenLeftAfterADestructionStayInOrder) {
    const Family family;
    DestroyWindow(family.second);
    EXPECT_EQ(children_in_z_order(family.top), (std::vector<HWND>{family.first, family.third}));
    EXPECT_EQ(GetWindow(family.third, GW_HWNDPREV), family.first);
    DestroyWindow(family.first);
    EXPECT_EQ(children_in_z_order(family.top), std::vector<HWND>{family.third});
    EXPECT_EQ(GetWindow(family.third, GW_HWNDFIRST), family.third);
    EXPECT_EQ(GetWindow(family.third, GW_HWNDPREV), nullptr);
    // Most of many children gone: those left keep their order, either way round.
    std::vector<HWND> made;
    // Identifiers 10 to 49 add forty children, each placed below the existing ones in the z-order.
    for (int id = 10; id < 50; ++id)
        made.push_back(make_child(family.top, recording_class(), id, 0, 0, 5, 5));
    std::vector<HWND> expected{family.third};
    for (size_t i = 0; i < made.size(); ++i) {
        // Only the indices 3, 10, 17, 24, 31 and 38 are kept: six survivors behind third, while
        // thirty-four are destroyed.
        if (i % 7 == 3)
            expected.push_back(made[i]);
        else
            DestroyWindow(made[i]);
    }
    EXPECT_EQ(children_in_z_order(family.top), expected);
    std::vector<HWND> backwards;
    // The same list must also come out in reverse when the walk starts at GW_HWNDLAST and follows
    // GW_HWNDPREV.
    for (HWND child = GetWindow(family.third, GW_HWNDLAST); child;
         child = GetWindow(child, GW_HWNDPREV))
        backwards.push_back(child);
    EXPECT_EQ(backwards, std::vector<HWND>(expected.rbegin(), expected.rend()));
}

// The rows apply one after another, starting from first, second, third. HWND_TOP gives third,
// first, second. HWND_BOTTOM gives first, second, third. Putting first after second gives second,
// first, third. Putting third after second gives second, third, first.
TEST(WindowWalks, SetWindowPosReordersTheSiblings) {
    const Family family;
    const UINT only_order = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    const struct {
        HWND window;
        HWND insert_after;
        std::vector<HWND> expected;
    } cases[] = {
        {family.third, HWND_TOP, {family.third, family.first, family.second}},
        {family.third, HWND_BOTTOM, {family.first, family.second, family.third}},
        {family.first, family.second, {family.second, family.first, family.third}},
        {family.third, family.second, {family.second, family.third, family.first}},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(SetWindowPos(c.window, c.insert_after, 0, 0, 0, 0, only_order));
        EXPECT_EQ(children_in_z_order(family.top), c.expected) << GetDlgCtrlID(c.window);
    }
    RECT rect;
    GetWindowRect(family.first, &rect);
    // Both corners are mapped from screen coordinates to the top window's client area, where first
    // was placed at x 10 with width 40.
    MapWindowPoints(nullptr, family.top, reinterpret_cast<POINT*>(&rect), 2);
    EXPECT_EQ(rect.left, 10) << "reordering alone moves nothing";
    EXPECT_EQ(rect.right - rect.left, 40);
}

// IsChild holds for any descendant. It is false for a sibling's child, for an ancestor, and for a
// window tested against itself.
TEST(WindowWalks, ParentageReachesEveryDescendant) {
    const Family family;
    const struct {
        HWND parent, window;
        bool child;
    } cases[] = {
        {family.top, family.first, true},        {family.top, family.grandchild, true},
        {family.first, family.grandchild, true}, {family.second, family.grandchild, false},
        {family.first, family.top, false},       {family.top, family.top, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsChild(c.parent, c.window) != 0, c.child)
            << GetDlgCtrlID(c.parent) << " " << GetDlgCtrlID(c.window);
}

TEST(PointLookup, WindowAndChildUnderAPoint) {
    const Family family;
    ShowWindow(family.third, SW_HIDE);
    // The top window is brought to the front so that WindowFromPoint sees it rather than some
    // other window.
    SetForegroundWindow(family.top);
    pump();
    const struct {
        POINT client; // in the top window's client area
        HWND from_point;
        HWND child_from_point;
    } cases[] = {
        {{20, 30}, family.first, family.first},
        {{17, 17}, family.grandchild, family.first}, // only the parent's own children count
        {{70, 20}, family.second, family.second},
        {{200, 100}, family.top, family.top},
        {{120, 20}, family.top, family.third}, // a hidden child is found by its parent only
    };
    for (const auto& c : cases) {
        POINT screen = c.client;
        // WindowFromPoint takes screen coordinates, while ChildWindowFromPoint takes the parent's
        // client coordinates, so only the first call gets the converted point.
        ClientToScreen(family.top, &screen);
        EXPECT_EQ(WindowFromPoint(screen), c.from_point) << c.client.x << "," << c.client.y;
        EXPECT_EQ(ChildWindowFromPoint(family.top, c.client), c.child_from_point)
            << c.client.x << "," << c.client.y;
    }
    // A point outside the parent yields null. By contrast, 200,100 is inside the parent but over
    // no child, and yields the parent itself.
    EXPECT_EQ(ChildWindowFromPoint(family.top, POINT{-5, -5}), nullptr)
        << "a point outside the parent";
    EXPECT_EQ(ChildWindowFromPoint(family.top, POINT{5000, 5}), nullptr);
}

// Each window's client area is mapped to the screen and grown by AdjustWindowRectEx. The result
// must match GetWindowRect exactly, including the menu bar band when the case has a menu.
TEST(FrameSizes, AdjustedRectangleIsTheWindowAroundTheClientArea) {
    const HMENU bar = CreateMenu();
    AppendMenuA(bar, MF_STRING, 1, "Game");
    const struct {
        DWORD style;
        DWORD extended_style;
        bool menu;
    } cases[] = {
        {WS_OVERLAPPEDWINDOW, 0, false},
        {WS_OVERLAPPEDWINDOW, 0, true},
        {WS_POPUP, 0, false},
        {WS_POPUP | WS_BORDER, 0, false},
        {WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, false},
        {WS_POPUP, WS_EX_CLIENTEDGE, false},
        {WS_OVERLAPPEDWINDOW, WS_EX_CLIENTEDGE, false},
    };
    for (const auto& c : cases) {
        const HWND window =
            CreateWindowExA(c.extended_style, recording_class(), "Frame", c.style | WS_VISIBLE, 100,
                            100, 300, 200, nullptr, c.menu ? bar : nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        RECT frame, client;
        GetWindowRect(window, &frame);
        GetClientRect(window, &client);
        // GetClientRect starts at 0,0, so both corners are mapped to the screen before being
        // compared with the frame.
        MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
        RECT adjusted = client;
        EXPECT_TRUE(AdjustWindowRectEx(&adjusted, c.style, c.menu, c.extended_style));
        EXPECT_EQ(adjusted.left, frame.left) << std::hex << c.style << " " << c.extended_style;
        EXPECT_EQ(adjusted.top, frame.top) << std::hex << c.style << " " << c.extended_style;
        EXPECT_EQ(adjusted.right, frame.right) << std::hex << c.style << " " << c.extended_style;
        EXPECT_EQ(adjusted.bottom, frame.bottom) << std::hex << c.style << " " << c.extended_style;
        // AdjustWindowRect takes no extended style, so it is compared only for rows that have
        // none.
        if (c.extended_style == 0) {
            RECT plain = client;
            EXPECT_TRUE(AdjustWindowRect(&plain, c.style, c.menu));
            EXPECT_EQ(plain.left, adjusted.left) << std::hex << c.style;
            EXPECT_EQ(plain.top, adjusted.top) << std::hex << c.style;
            EXPECT_EQ(plain.right, adjusted.right) << std::hex << c.style;
            EXPECT_EQ(plain.bottom, adjusted.bottom) << std::hex << c.style;
        }
        // Detaching the bar keeps DestroyWindow from destroying it along with the window. The same
        // bar is used by later rows and destroyed once after the loop.
        if (c.menu) SetMenu(window, nullptr);
        DestroyWindow(window);
    }
    DestroyMenu(bar);
}

} // namespace
} // namespace conformance
