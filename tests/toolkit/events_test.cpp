// The window procedure's capture and answers, and the event pump that turns captured
// messages into event codes: clicks, menu choices, close requests, keys and the LIFO order.
#include "tests/toolkit/toolkit_fixture.h"

namespace {

using namespace toolkit_test;

class Events : public ToolkitWindow {
  protected:
    // The same layout as in the colour tests, without text: cell 1 at x 2, cell 3 at x 42.
    HWND make_cell(int32_t gadget) {
        return create_text_gadget(gadget, 2 + (gadget - 1) * 20, 8, 20, 20, "",
                                  SS_CENTER | SS_NOTIFY);
    }
    // SendMessageA runs the window procedure before returning, so a captured message is on the
    // stack as soon as this returns.
    LRESULT send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return SendMessageA(window, message, wParam, lParam);
    }
};

// The person's click on a cell: first the command (gadget event), then the button press
// reported by the parent notification, popped in reverse order of their arrival.
TEST_F(Events, ClickOnACellGivesItsGadgetEvent) {
    // A second cell, so the event's item must name the one that was clicked.
    make_cell(1);
    HWND cell = make_cell(3);
    UpdateWindow(window);
    // Clears the creation and paint traffic so the click's events come first.
    drain_events();
    RECT area = {};
    GetWindowRect(cell, &area);
    // The centre in screen coordinates, then converted to client coordinates for the click and the
    // cursor check.
    POINT centre = {(area.left + area.right) / 2, (area.top + area.bottom) / 2};
    ScreenToClient(window, &centre);
    test_support::click(window, centre.x, centre.y);

    // Skips any earlier events until the gadget event, which is popped first although it arrived
    // second.
    ASSERT_TRUE(poll_until(gadget_event));
    EXPECT_EQ(event_item(), 3);
    EXPECT_EQ(event_source_window(), cell);
    EXPECT_EQ(last_gadget_command(), 3);
    EXPECT_EQ(LOWORD(event_raw_wparam()), 3);
    // The press comes next: it arrived first and so sits below the command in last-in, first-out
    // order.
    EXPECT_EQ(poll_event(), WM_LBUTTONDOWN) << "the button press, reported by the parent";
    EXPECT_EQ(event_cursor_x(), centre.x);
    EXPECT_EQ(event_cursor_y(), centre.y);
    // A plain press names no item.
    EXPECT_EQ(event_item(), 0);
    EXPECT_FALSE(poll_until(gadget_event)) << "one click, one gadget event";
}

TEST_F(Events, CloseButtonGivesTheCloseEventAndTheWindowStays) {
    test_support::request_close(window);
    ASSERT_TRUE(poll_until(close_event));
    EXPECT_EQ(event_source_window(), window);
    EXPECT_TRUE(IsWindow(window));
}

// With no control in lParam the command is a menu choice, even though gadget 3 exists.
TEST_F(Events, MenuCommandIsAMenuEventEvenWhenAGadgetHasItsNumber) {
    make_cell(3);
    drain_events();
    PostMessageA(window, WM_COMMAND, MAKEWPARAM(3, 0), 0);
    EXPECT_EQ(poll_event(), menu_event);
    EXPECT_EQ(event_item(), 3);
    EXPECT_EQ(event_source_window(), window);
    // The high word (1) is dropped, leaving 0x2345.
    PostMessageA(window, WM_COMMAND, 0x12345, 0);
    EXPECT_EQ(poll_event(), menu_event);
    EXPECT_EQ(event_item(), 0x2345) << "only the low 16 bits";
}

TEST_F(Events, CommandsFromControlsAreAcceptedByKind) {
    HWND cell = make_cell(4);
    HWND button = make_stand_in("TirrelButton", window, 5);
    HWND toolbar = make_stand_in("ToolbarWindow32", window, 6);
    drain_events();
    // Statics and toolbars are always accepted; a button only when it has the focus or after the
    // notification property was set.
    const struct {
        const char* name;
        HWND control;
        int id;
        bool focus;
        bool notified;
        int32_t code;
    } cases[] = {
        {"static without focus", cell, 4, false, false, gadget_event},
        {"toolbar", toolbar, 6, false, false, gadget_event},
        {"button without focus", button, 5, false, false, 0},
        {"button with focus", button, 5, true, false, gadget_event},
        {"button after a notification", button, 5, false, true, gadget_event},
    };
    for (const auto& c : cases) {
        // Focus on the window itself leaves the button without it.
        SetFocus(c.focus ? c.control : window);
        // A zero handle leaves the property reading as null, the same as absent.
        SetPropA(window, "WM_NOTIFY_Event", reinterpret_cast<HANDLE>(c.notified ? 1 : 0));
        drain_events();
        // The notification code is passed through; only the sender's class and state decide.
        send(WM_COMMAND, MAKEWPARAM(c.id, STN_DBLCLK), reinterpret_cast<LPARAM>(c.control));
        EXPECT_EQ(poll_event(), c.code) << c.name;
        EXPECT_EQ(event_source_window(), c.control) << c.name;
        // A refused command still reports the control as its source, but as event code 0 with item
        // 0.
        EXPECT_EQ(event_item(), c.code == 0 ? 0 : c.id) << c.name;
        if (c.code != 0) {
            // An accepted command clears the notification property, so it helps only once.
            EXPECT_EQ(GetPropA(window, "WM_NOTIFY_Event"), nullptr) << c.name;
        }
    }
}

TEST_F(Events, KeysLeaveTheirCodeInDetailOrItem) {
    send(WM_KEYDOWN, 'A', 0);
    EXPECT_EQ(poll_event(), WM_KEYDOWN);
    // Key presses leave the key in detail; key releases below leave it in item.
    EXPECT_EQ(event_detail(), 'A');
    EXPECT_EQ(event_item(), 0);
    send(WM_KEYUP, 'B', 0);
    EXPECT_EQ(poll_event(), WM_KEYUP);
    EXPECT_EQ(event_item(), 'B');
    // Detail keeps the earlier press's key, since the release only set item.
    EXPECT_EQ(event_detail(), 'A') << "detail is not reset by a poll";
}

TEST_F(Events, ButtonMessagesCarryCursorAndRelayedNumber) {
    const struct {
        const char* name;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        int32_t item;
        int32_t x, y;
    } cases[] = {
        {"press", WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 40), 0, 30, 40},
        {"relayed press", WM_LBUTTONDOWN, 7, -1, 7, 65535, 65535},
        {"right press", WM_RBUTTONDOWN, 9, -1, 9, 65535, 65535},
        {"release", WM_LBUTTONUP, 0, MAKELPARAM(5, 6), 0, 5, 6},
        {"relayed release", WM_MBUTTONUP, 7, -1, 0, 65535, 65535},
        {"move", WM_MOUSEMOVE, MK_SHIFT, MAKELPARAM(1, 2), 0, 1, 2},
    };
    for (const auto& c : cases) {
        send(c.message, c.wParam, c.lParam);
        EXPECT_EQ(poll_event(), static_cast<int32_t>(c.message)) << c.name;
        EXPECT_EQ(event_item(), c.item) << c.name;
        EXPECT_EQ(event_detail(), static_cast<int32_t>(c.wParam)) << c.name;
        EXPECT_EQ(event_cursor_x(), c.x) << c.name;
        EXPECT_EQ(event_cursor_y(), c.y) << c.name;
    }
}

TEST_F(Events, RelayMessageTurnsIntoAButtonPressWithANumber) {
    // lParam names the button message and wParam the number, giving the same event as a relayed
    // press.
    send(relay_message, 7, WM_LBUTTONDOWN);
    EXPECT_EQ(poll_event(), WM_LBUTTONDOWN);
    EXPECT_EQ(event_item(), 7);
    EXPECT_EQ(event_cursor_x(), 65535);
    EXPECT_EQ(event_cursor_y(), 65535);
}

TEST_F(Events, PanelWindowsMakeNoButtonEvents) {
    // The panelevent property suppresses presses and releases, but not double clicks.
    SetPropA(window, "panelevent", reinterpret_cast<HANDLE>(1));
    for (UINT message : {WM_LBUTTONDOWN, WM_RBUTTONUP, WM_MBUTTONDOWN}) {
        send(message, 1, MAKELPARAM(3, 4));
        EXPECT_EQ(poll_event(), 0) << message;
        EXPECT_EQ(event_cursor_x(), 0);
    }
    send(WM_LBUTTONDBLCLK, 1, MAKELPARAM(3, 4));
    EXPECT_EQ(poll_event(), WM_LBUTTONDBLCLK) << "double clicks are not suppressed";
    // A child's press reported by the parent makes no event here, but still records the cursor.
    send(WM_PARENTNOTIFY, WM_LBUTTONDOWN, MAKELPARAM(8, 9));
    EXPECT_EQ(poll_event(), 0);
    EXPECT_EQ(event_cursor_x(), 8) << "the cursor is kept all the same";
}

TEST_F(Events, SwallowedParentNotifyOnlyOnce) {
    // The property swallows one parent notification, leaves the cursor unrecorded, and then
    // removes itself.
    SetPropA(window, "eventmousebutton", reinterpret_cast<HANDLE>(1));
    send(WM_PARENTNOTIFY, WM_RBUTTONDOWN, MAKELPARAM(8, 9));
    EXPECT_EQ(poll_event(), 0);
    EXPECT_EQ(event_cursor_x(), 0);
    EXPECT_EQ(GetPropA(window, "eventmousebutton"), nullptr);
    send(WM_PARENTNOTIFY, WM_RBUTTONDOWN, MAKELPARAM(8, 9));
    EXPECT_EQ(poll_event(), WM_RBUTTONDOWN);
    EXPECT_EQ(event_cursor_y(), 9);
    // A child's creation reported to the parent is never an event.
    send(WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, 4), 0);
    EXPECT_EQ(poll_event(), 0) << "creation is no event";
}

TEST_F(Events, ActivationCountsOnlyWhenByClick) {
    // Activation by keyboard or program is ignored; only activation by a click is an event.
    send(WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_EQ(poll_event(), 0);
    send(WM_ACTIVATE, WA_CLICKACTIVE, 0);
    EXPECT_EQ(poll_event(), WM_ACTIVATE);
    EXPECT_EQ(event_source_window(), window);
}

TEST_F(Events, UntranslatedMessagesAreEventsOfTheirOwnNumberWithTheirParameters) {
    const struct {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        int32_t item;
    } cases[] = {
        {WM_TIMER, 42, 0, 42},    {WM_HSCROLL, MAKEWPARAM(SB_ENDSCROLL, 9), 0, SB_ENDSCROLL},
        {WM_USER, 1, 2, 0},       {WM_HOTKEY, 3, 0, 0},
        {WM_SYSKEYDOWN, 4, 0, 0}, {WM_SETFOCUS, 0, 0, 0},
    };
    for (const auto& c : cases) {
        send(c.message, c.wParam, c.lParam);
        EXPECT_EQ(poll_event(), static_cast<int32_t>(c.message));
        EXPECT_EQ(event_item(), c.item) << c.message;
        EXPECT_EQ(event_raw_wparam(), c.wParam);
        EXPECT_EQ(event_raw_lparam(), c.lParam);
    }
    // WM_USER + 1 falls outside the captured set, so the stack stays empty.
    send(WM_USER + 1);
    EXPECT_EQ(captured_messages().depth, 0) << "not in the capture set";
}

TEST_F(Events, ListBoxKeyNamesTheListBoxGadget) {
    HWND list_box = make_stand_in("ListBox", window, 12);
    register_gadget(12, list_box);
    // The list box in lParam is looked up among the registered gadgets: item 12, detail the key
    // from the low word.
    send(WM_VKEYTOITEM, MAKEWPARAM(VK_DOWN, 3), reinterpret_cast<LPARAM>(list_box));
    EXPECT_EQ(poll_event(), gadget_event);
    EXPECT_EQ(event_item(), 12);
    EXPECT_EQ(event_detail(), VK_DOWN);
}

TEST_F(Events, LaterCaptureIsPoppedFirstWithoutNewMessages) {
    send(WM_TIMER, 1);
    send(WM_KEYUP, 'Q');
    // Posted, so it waits in the queue, while the two sends are already on the capture stack.
    PostMessageA(window, WM_TIMER, 2, 0);
    EXPECT_EQ(poll_event(), WM_KEYUP);
    EXPECT_EQ(poll_event(), WM_TIMER);
    // The stack is emptied, newest first, before the queue is read.
    EXPECT_EQ(event_item(), 1) << "the captured one, not the posted one";
    EXPECT_EQ(poll_event(), WM_TIMER);
    EXPECT_EQ(event_item(), 2);
}

TEST_F(Events, CloseRequestReplacesWhatWaits) {
    for (int count = 0; count < 5; ++count)
        send(WM_TIMER, count);
    // The close request answers 0 and does not destroy the window.
    EXPECT_EQ(send(WM_CLOSE), 0);
    EXPECT_TRUE(IsWindow(window));
    // The five timers are gone; only the close request remains.
    EXPECT_EQ(captured_messages().depth, 1);
    EXPECT_EQ(poll_event(), close_event);
    EXPECT_EQ(captured_messages().depth, 0);
}

// Twenty messages fill the stack; more are not stored, but a close request never gets lost.
TEST_F(Events, FullStackKeepsItsTwentyButStillTakesTheClose) {
    // The 21st timer finds the stack full and is dropped, so 20 is on top.
    for (int count = 1; count <= 21; ++count)
        send(WM_TIMER, count);
    EXPECT_EQ(captured_messages().depth, 20);
    EXPECT_EQ(poll_event(), WM_TIMER);
    EXPECT_EQ(event_item(), 20);
    // After one pop, timer 22 fills the stack again; the close still gets in and replaces
    // everything.
    send(WM_TIMER, 22);
    send(WM_CLOSE);
    EXPECT_EQ(captured_messages().depth, 1);
    EXPECT_EQ(poll_event(), close_event);
}

TEST_F(Events, SizeMessageKeepsTheClientSize) {
    // keep_value leaves the position unchanged; 220 by 275 is the outer size, and the client size
    // is recorded from WM_SIZE.
    move_and_size_window(window, keep_value, keep_value, 220, 275);
    RECT client = {};
    GetClientRect(window, &client);
    EXPECT_EQ(last_client_width(), client.right);
    EXPECT_EQ(last_client_height(), client.bottom);
    EXPECT_TRUE(poll_until(WM_SIZE));
}

TEST_F(Events, SizeLimitsApplyOnlyWithTheFlag) {
    MINMAXINFO limits = {};
    // The limits are stored as window properties but take effect only once MINMAXFLAG is set.
    SetPropA(window, "MINIMALWIDTH", reinterpret_cast<HANDLE>(100));
    SetPropA(window, "MINIMALHEIGHT", reinterpret_cast<HANDLE>(110));
    SetPropA(window, "MAXIMALWIDTH", reinterpret_cast<HANDLE>(500));
    SetPropA(window, "MAXIMALHEIGHT", reinterpret_cast<HANDLE>(510));
    send(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    EXPECT_NE(limits.ptMinTrackSize.x, 100);
    SetPropA(window, "MINMAXFLAG", reinterpret_cast<HANDLE>(1));
    // With the flag set the message answers 0 and all four track sizes are filled.
    EXPECT_EQ(send(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits)), 0);
    EXPECT_EQ(limits.ptMinTrackSize.x, 100);
    EXPECT_EQ(limits.ptMinTrackSize.y, 110);
    EXPECT_EQ(limits.ptMaxTrackSize.x, 500);
    EXPECT_EQ(limits.ptMaxTrackSize.y, 510);
}

// A page_step of -1 means no step is set; the bar runs from 0 to 100 and starts at 50.
struct ScrollCase {
    const char* name;
    int32_t page_step;
    WPARAM request;
    int expected;
};
void PrintTo(const ScrollCase& c, std::ostream* out) {
    *out << c.name;
}
class Scrolling : public Events, public testing::WithParamInterface<ScrollCase> {};

TEST_P(Scrolling, MovesTheBarByTheRequest) {
    const ScrollCase& c = GetParam();
    HWND bar = CreateWindowExA(0, "ScrollBar", "", WS_CHILD | WS_VISIBLE | SBS_HORZ, 0, 0, 100, 16,
                               window, reinterpret_cast<HMENU>(20), nullptr, nullptr);
    ASSERT_NE(bar, nullptr);
    SetScrollRange(bar, SB_CTL, 0, 100, FALSE);
    SetScrollPos(bar, SB_CTL, 50, FALSE);
    register_gadget(20, bar);
    if (c.page_step >= 0) set_gadget_page_step(20, c.page_step);
    send(WM_HSCROLL, c.request, reinterpret_cast<LPARAM>(bar));
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), c.expected);
    EXPECT_EQ(poll_event(), WM_HSCROLL);
    EXPECT_EQ(event_source_window(), bar);
    EXPECT_EQ(event_item(), LOWORD(c.request));
}

INSTANTIATE_TEST_SUITE_P(
    Bar, Scrolling,
    testing::Values(ScrollCase{"PageDownWithoutStep", -1, SB_PAGEDOWN, 60},
                    ScrollCase{"PageUpStepZero", 0, SB_PAGEUP, 40},
                    ScrollCase{"PageDownStepThree", 3, SB_PAGEDOWN, 53},
                    ScrollCase{"LineUp", 3, SB_LINEUP, 49},
                    ScrollCase{"LineDown", 3, SB_LINEDOWN, 51},
                    ScrollCase{"Thumb", 3, MAKEWPARAM(SB_THUMBPOSITION, 70), 70},
                    ScrollCase{"Track", 3, MAKEWPARAM(SB_THUMBTRACK, 20), 20},
                    ScrollCase{"Top", 3, SB_TOP, 50}),
    [](const testing::TestParamInfo<ScrollCase>& info) { return info.param.name; });

// Which bar a scroll request moves, in a window that has a horizontal bar of its own at 30.
// SetScrollPos returns the previous position, so a control bar at 0 answers 0 although it
// moved: only a source that has no bar of its own (none, or another kind of control) moves
// the window's bar.
enum class ScrollSource { bar_at_zero, none, static_control };
struct FallbackCase {
    const char* name;
    ScrollSource source;
    WPARAM request;
    int control_position; // -1: the source has no bar
    int window_position;
};
void PrintTo(const FallbackCase& c, std::ostream* out) {
    *out << c.name;
}
// Opens its own window with a horizontal scroll bar instead of using the fixture's window.
class ScrollingWithItsOwnBar : public testing::TestWithParam<FallbackCase> {};

TEST_P(ScrollingWithItsOwnBar, MovesTheWindowsBarOnlyWhenTheSourceHasNone) {
    const FallbackCase& c = GetParam();
    HWND window = open_top_window("Scrolling", 10, 10, 420, 475,
                                  WS_VISIBLE | WS_OVERLAPPEDWINDOW | WS_HSCROLL, 0);
    ASSERT_NE(window, nullptr);
    SetScrollRange(window, SB_HORZ, 0, 100, FALSE);
    SetScrollPos(window, SB_HORZ, 30, FALSE);
    HWND source = nullptr;
    if (c.source == ScrollSource::bar_at_zero) {
        source = CreateWindowExA(0, "ScrollBar", "", WS_CHILD | WS_VISIBLE | SBS_HORZ, 0, 0, 100,
                                 16, window, reinterpret_cast<HMENU>(20), nullptr, nullptr);
        // The control bar starts at 0, so SetScrollPos returns 0 even after it moves, the case
        // named above.
        SetScrollRange(source, SB_CTL, 0, 100, FALSE);
    } else if (c.source == ScrollSource::static_control) {
        source = CreateWindowExA(0, "Static", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 16, window,
                                 reinterpret_cast<HMENU>(21), nullptr, nullptr);
    }
    // Checks that the source was made as the case says: none for a window's own bar, a control
    // otherwise.
    ASSERT_EQ(source != nullptr, c.source != ScrollSource::none);
    SendMessageA(window, WM_HSCROLL, c.request, reinterpret_cast<LPARAM>(source));
    // Sources without a bar of their own have nothing to read back.
    if (c.control_position >= 0) {
        EXPECT_EQ(GetScrollPos(source, SB_CTL), c.control_position);
    }
    EXPECT_EQ(GetScrollPos(window, SB_HORZ), c.window_position);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, ScrollingWithItsOwnBar,
    testing::Values(
        FallbackCase{"BarAtZeroLineDown", ScrollSource::bar_at_zero, SB_LINEDOWN, 1, 30},
        FallbackCase{"BarAtZeroPageDown", ScrollSource::bar_at_zero, SB_PAGEDOWN, 10, 30},
        FallbackCase{"BarAtZeroThumb", ScrollSource::bar_at_zero, MAKEWPARAM(SB_THUMBPOSITION, 70),
                     70, 30},
        FallbackCase{"WindowsOwnBarLineUp", ScrollSource::none, SB_LINEUP, -1, 29},
        FallbackCase{"WindowsOwnBarThumb", ScrollSource::none, MAKEWPARAM(SB_THUMBTRACK, 55), -1,
                     55},
        FallbackCase{"StaticPageDown", ScrollSource::static_control, SB_PAGEDOWN, -1, 40}),
    [](const testing::TestParamInfo<FallbackCase>& info) { return info.param.name; });

// A nonzero answer ends the handling; 0 lets the window procedure go on.
LRESULT CALLBACK swallow_timers(HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_TIMER ? 1 : 0;
}
// The hook is a plain function with no context, so the count lives in a global.
int hooked_messages = 0;
void count_message(HWND, UINT, WPARAM, LPARAM, DWORD, int32_t, int32_t) {
    ++hooked_messages;
}

TEST_F(Events, HooksSeeMessagesUntilRemoved) {
    // In the message slot this hook is of the wrong kind: the call still reports 1, but the timer
    // is not swallowed.
    EXPECT_EQ(install_event_hook(&swallow_timers, message_hook_slot), 1);
    EXPECT_EQ(send(WM_TIMER, 1), 0) << "a hook of the wrong kind is not installed";
    EXPECT_EQ(poll_event(), WM_TIMER);
    // In the window-procedure slot the same function swallows timers.
    install_event_hook(&swallow_timers, window_procedure_hook_slot);
    EXPECT_EQ(send(WM_TIMER, 1), 1);
    EXPECT_EQ(captured_messages().depth, 0) << "the hook's answer ends the handling";
    send(WM_KEYUP, 'K');
    EXPECT_EQ(captured_messages().depth, 1) << "a zero answer goes on";
    poll_event();
    // After removal, timers are captured again.
    remove_event_hook(window_procedure_hook_slot);
    send(WM_TIMER, 1);
    EXPECT_EQ(captured_messages().depth, 1);
    poll_event();

    // The message hook has its own signature and sees messages taken from the queue, here a posted
    // WM_USER.
    install_event_hook(&count_message, message_hook_slot);
    PostMessageA(window, WM_USER, 0, 0);
    EXPECT_EQ(poll_event(), WM_USER);
    EXPECT_EQ(hooked_messages, 1);
    EXPECT_EQ(last_message_record().message, static_cast<UINT>(WM_USER));
    remove_event_hook(message_hook_slot);
    PostMessageA(window, WM_USER, 0, 0);
    poll_event();
    // The removed hook no longer counts.
    EXPECT_EQ(hooked_messages, 1);
}

TEST_F(Events, PollWithNothingReturnsZeroAndResetsTheEvent) {
    send(WM_KEYUP, 'Z');
    poll_event();
    // An empty poll returns 0 and clears the event's item and source.
    EXPECT_EQ(poll_event(), 0);
    EXPECT_EQ(event_item(), 0);
    EXPECT_EQ(event_source_window(), nullptr);
}

// Waiting never sleeps with an event in hand: not with captures on the stack, nor with messages
// in the queue that were already looked at. It sleeps only when nothing waits, and each wait
// is one poll, in the pump's order: captures first, the latest first.
TEST_F(Events, WaitSleepsOnlyWhenNothingWaits) {
    drain_events();
    int idle_calls = 0;
    // The idle handler runs each time waiting would sleep, so its count shows how often that
    // happened.
    test_support::set_idle_handler([&] { ++idle_calls; });
    send(WM_TIMER, 5);
    PostMessageA(window, WM_USER, 0, 0);
    send(WM_KEYUP, 'K');
    MSG message;
    // A filter that matches nothing still marks the queue as looked at, so the posted WM_USER is
    // no longer new; waiting must still find it without sleeping.
    EXPECT_FALSE(PeekMessageA(&message, nullptr, WM_USER + 100, WM_USER + 100, PM_REMOVE))
        << "a look at the queue: the posted message is no longer new";
    EXPECT_EQ(wait_for_event(), WM_KEYUP);
    EXPECT_EQ(wait_for_event(), WM_TIMER);
    EXPECT_EQ(event_item(), 5);
    EXPECT_EQ(wait_for_event(), WM_USER);
    EXPECT_EQ(idle_calls, 0);
    // A wait with nothing left sleeps once and then returns 0 after a single poll.
    EXPECT_EQ(wait_for_event(), 0) << "one poll, with nothing to report";
    EXPECT_EQ(idle_calls, 1);
    test_support::set_idle_handler({});
}

TEST_F(Events, AcceleratorTurnsAKeyIntoAMenuEvent) {
    ACCEL keys[] = {{FVIRTKEY, VK_F5, 77}};
    HACCEL table = CreateAcceleratorTableA(keys, 1);
    ASSERT_NE(table, nullptr);
    HWND cell = make_cell(2);
    // The table is tied to the top-level window: F5 becomes command 77.
    EXPECT_EQ(register_accelerators(table, window), 1);
    drain_events();
    // A key on a child window is translated with its top-level window's table.
    MSG key = {cell, WM_KEYDOWN, VK_F5, 0, 0, {0, 0}};
    PostMessageA(key.hwnd, key.message, key.wParam, key.lParam);
    ASSERT_TRUE(poll_until(menu_event));
    EXPECT_EQ(event_item(), 77);
}

TEST_F(Events, WithoutAcceleratorsKeysAreDispatched) {
    // Without a table, F5 is dispatched as a plain key press with the key in detail.
    PostMessageA(window, WM_KEYDOWN, VK_F5, 0);
    EXPECT_EQ(poll_event(), WM_KEYDOWN);
    EXPECT_EQ(event_detail(), VK_F5);
}

} // namespace
