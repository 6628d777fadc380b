// Polling and waiting for events, the translation of captured messages, the accelerator
// tables and the accessors of the last event.
#include "toolkit/event_pump.h"

#include <vector>

#include "toolkit/control_classes.h"
#include "toolkit/notifications.h"
#include "toolkit/registry.h"
#include "toolkit/window_procedure.h"

namespace {

// Process-wide: the thread has one queue and one pump, and the program reads the last
// event through accessors without a context.
struct EventState {
    // Reset to 0 by each poll_event, so 0 means the last poll reported nothing.
    int32_t code = 0;
    HWND source = nullptr;
    int32_t item = 0;
    // poll_event does not reset this field, so an event that leaves it alone still reports the
    // detail of an earlier event.
    int32_t detail = 0;
    int32_t cursor_x = 0;
    int32_t cursor_y = 0;
    WPARAM raw_wparam = 0;
    LPARAM raw_lparam = 0;
    // The item of the last WM_COMMAND accepted from a control, or -1 once a WM_NOTIFY has been
    // polled; polling never resets it.
    int32_t last_gadget_command = 0;
};
EventState event_state;
// The last message PeekMessageA removed; it outlives the poll, so the message hook and
// last_message_record see the same record.
MSG message_record = {};

struct AcceleratorEntry {
    HACCEL table = nullptr;
    // A null window marks an empty slot.
    HWND window = nullptr;
};
// Set up by a module initialiser: one empty entry, not in use.
struct AcceleratorTables {
    // The initial empty entry guarantees that entries[0] exists, so dispatch and
    // register_accelerators can read it before any table is registered.
    std::vector<AcceleratorEntry> entries{AcceleratorEntry{}};
    // The index of the last slot dispatch scans; the scan includes it.
    size_t highest = 0;
    // Set by the first register_accelerators call; until then dispatch does not try accelerator
    // translation.
    bool in_use = false;
};
AcceleratorTables accelerator_table;

// True only when the property's handle, read as a key, equals 1; any other value counts as not
// set.
bool property_is_one(HWND window, const char* name) {
    return key_of(GetPropA(window, name)) == 1;
}

// Both words are read unsigned, so an x of -5 comes back as 65531.
void set_cursor(LPARAM lParam) {
    event_state.cursor_x = LOWORD(lParam);
    event_state.cursor_y = HIWORD(lParam);
}

// The scan goes through every slot, and any later match replaces an earlier choice, so the last
// entry whose window is the message's window or its outermost ancestor decides the table.
void dispatch(MSG& message) {
    if (accelerator_table.in_use) {
        HWND chosen_window = nullptr;
        HACCEL chosen_table = nullptr;
        for (size_t index = 0; index <= accelerator_table.highest; ++index) {
            const AcceleratorEntry& entry = accelerator_table.entries[index];
            if (entry.window == message.hwnd) {
                chosen_window = entry.window;
                chosen_table = entry.table;
                continue;
            }
            HWND top = message.hwnd;
            // The loop follows GetParent until it gives null, so top is the message's own window
            // when that window has no parent.
            for (HWND parent = GetParent(top); parent != nullptr; parent = GetParent(top)) {
                top = parent;
            }
            if (entry.window == top) {
                chosen_window = top;
                chosen_table = entry.table;
            }
        }
        // A nonzero result means the key was already turned into a command, so the message must
        // not be translated or dispatched a second time.
        if (TranslateAcceleratorA(chosen_window, chosen_table, &message) != 0) return;
    }
    TranslateMessage(&message);
    DispatchMessageA(&message);
}

// A control's command becomes a gadget event only if the control has focus, or the window's
// WM_NOTIFY_Event property is 1, or the control is a Static or a toolbar.
bool command_accepted(HWND window, HWND control) {
    if (GetFocus() == control) return true;
    if (property_is_one(window, "WM_NOTIFY_Event")) return true;
    const int32_t kind = classify_control(control);
    return kind == control_static || kind == control_toolbar;
}

void translate_command(const CapturedMessage& captured) {
    const int32_t item = LOWORD(captured.wParam);
    // An lParam of 0 means no control sent the command: it came from a menu entry or an
    // accelerator.
    if (captured.lParam == 0) {
        event_state.code = menu_event;
        event_state.source = captured.window;
        event_state.item = item;
        return;
    }
    HWND control = handle_of<HWND>(captured.lParam);
    // The source is set even when the command is refused, but then code stays 0 and the poll
    // reports nothing.
    event_state.source = control;
    if (!command_accepted(captured.window, control)) return;
    event_state.code = gadget_event;
    event_state.item = item;
    event_state.last_gadget_command = item;
    // The mark is cleared so that it accepts only this one command.
    SetPropA(captured.window, "WM_NOTIFY_Event", nullptr);
}

void translate_notify(const CapturedMessage& captured) {
    // Clearing the flag here means translate_parent_notify ignores button notifications only until
    // the next WM_NOTIFY is polled.
    if (notify_consumed() == 1) clear_notify_consumed();
    event_state.last_gadget_command = -1;
    // Only the low word is used: an identifier of 65537 is looked up as gadget 1.
    const int32_t gadget = LOWORD(captured.wParam);
    HWND sender = gadget_handle(gadget);
    const int32_t kind = classify_control(sender);
    // Only these kinds report an event, along with a control whose addparam60000 property holds an
    // up-down window; other notifications only reset last_gadget_command.
    const bool reports =
        kind == control_trackbar || kind == control_date_time_picker ||
        kind == control_month_calendar || kind == control_static ||
        classify_control(static_cast<HWND>(GetPropA(sender, "addparam60000"))) == control_up_down;
    if (!reports) return;
    event_state.code = gadget_event;
    event_state.item = gadget;
    event_state.source = sender;
}

void translate_parent_notify(const CapturedMessage& captured) {
    if (notify_consumed() == 1) return;
    int32_t code = 0;
    switch (LOWORD(captured.wParam)) {
    case WM_LBUTTONDOWN:
        code = WM_LBUTTONDOWN;
        break;
    case WM_RBUTTONDOWN:
        code = WM_RBUTTONDOWN;
        break;
    case WM_MBUTTONDOWN:
        code = WM_MBUTTONDOWN;
        break;
    default:
        return; // a child created or destroyed
    }
    // The eventmousebutton mark swallows one click, then it is reset.
    if (property_is_one(captured.window, "eventmousebutton")) {
        SetPropA(captured.window, "eventmousebutton", nullptr);
        return;
    }
    // With panelevent set, the click reports no event, but its cursor position is still recorded.
    if (!property_is_one(captured.window, "panelevent")) event_state.code = code;
    set_cursor(captured.lParam);
}

enum class ButtonChange { down, up };

void translate_button(const CapturedMessage& captured, ButtonChange change) {
    // Mouse buttons on a window marked panelevent give no event at all.
    if (property_is_one(captured.window, "panelevent")) return;
    event_state.code = static_cast<int32_t>(captured.message);
    event_state.source = captured.window;
    // A click relayed by the window procedure carries lParam -1 and a number in wParam.
    if (change == ButtonChange::down && captured.lParam == -1)
        event_state.item = static_cast<int32_t>(captured.wParam);
    event_state.detail = static_cast<int32_t>(captured.wParam);
    // For a relayed click the lParam is -1, so both cursor values read 65535.
    set_cursor(captured.lParam);
}

void translate(const CapturedMessage& captured) {
    const UINT message = captured.message;
    switch (message) {
    case WM_CLOSE:
    case WM_SIZE:
        event_state.code = static_cast<int32_t>(message);
        event_state.source = captured.window;
        break;
    case WM_COMMAND:
        translate_command(captured);
        break;
    case WM_KEYDOWN:
        event_state.code = static_cast<int32_t>(message);
        event_state.source = captured.window;
        // Key down puts the key in detail, while key up puts it in item.
        event_state.detail = LOWORD(captured.wParam);
        break;
    case WM_KEYUP:
        event_state.code = static_cast<int32_t>(message);
        event_state.source = captured.window;
        event_state.item = LOWORD(captured.wParam);
        break;
    case WM_MOUSEMOVE:
    case WM_MOUSEWHEEL:
        event_state.code = static_cast<int32_t>(message);
        event_state.source = captured.window;
        event_state.detail = static_cast<int32_t>(captured.wParam);
        set_cursor(captured.lParam);
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        translate_button(captured, ButtonChange::down);
        break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        translate_button(captured, ButtonChange::up);
        break;
    case WM_HSCROLL:
    case WM_VSCROLL:
        event_state.code = static_cast<int32_t>(message);
        // The scroll bar control from lParam; item holds the scroll request code.
        event_state.source = handle_of<HWND>(captured.lParam);
        event_state.item = LOWORD(captured.wParam);
        break;
    case WM_TIMER:
        event_state.code = static_cast<int32_t>(message);
        event_state.source = captured.window;
        event_state.item = static_cast<int32_t>(captured.wParam);
        break;
    case WM_ACTIVATE:
        // Only activation by a click is reported; other activation leaves code at 0.
        if (LOWORD(captured.wParam) == WA_CLICKACTIVE) {
            event_state.code = static_cast<int32_t>(message);
            event_state.source = captured.window;
        }
        break;
    case WM_NOTIFY:
        translate_notify(captured);
        break;
    case WM_PARENTNOTIFY:
        translate_parent_notify(captured);
        break;
    case WM_VKEYTOITEM:
        event_state.code = gadget_event;
        // The list box's gadget number goes in item and the key goes in detail; source stays null
        // from the reset.
        event_state.item = static_cast<int32_t>(gadget_number_of(handle_of<HWND>(captured.lParam)));
        event_state.detail = LOWORD(captured.wParam);
        break;
    default:
        // Any other captured message is reported under its own number, with source null.
        event_state.code = static_cast<int32_t>(message);
        break;
    }
}

} // namespace

int32_t poll_event() {
    event_state.code = 0;
    event_state.source = nullptr;
    event_state.item = 0;
    event_state.cursor_x = 0;
    event_state.cursor_y = 0;

    CapturedMessage captured;
    // Each pass dispatches one queued message, and dispatching can capture new ones, so one poll
    // may empty the queue before it returns 0 or finds a captured message.
    while (!pop_captured_message(&captured)) {
        if (!PeekMessageA(&message_record, nullptr, 0, 0, PM_REMOVE)) return 0;
        dispatch(message_record);
        if (MessageHook hook = enabled_message_hook(); hook != nullptr) {
            hook(message_record.hwnd, message_record.message, message_record.wParam,
                 message_record.lParam, message_record.time, message_record.pt.x,
                 message_record.pt.y);
        }
    }
    event_state.raw_wparam = captured.wParam;
    event_state.raw_lparam = captured.lParam;
    translate(captured);
    // When an event is reported, the window's pending invalid area is repainted before the program
    // handles the event.
    if (event_state.code != 0) UpdateWindow(captured.window);
    return event_state.code;
}

// Sleeps only while nothing at all waits. WaitMessage would also sleep with messages in hand:
// with messages still on the stack, or with messages in the queue that were looked at
// already (a menu session looks at the queue after posting the chosen command).
int32_t wait_for_event() {
    if (captured_messages().depth == 0)
        MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    return poll_event();
}

// A window already registered has its table replaced; a null window matches an empty slot 0. For
// example, registering A fills slot 0 with highest 0, then B is appended at slot 1 with highest 1,
// and registering A again replaces slot 0 while highest stays 1.
int32_t register_accelerators(HACCEL table, HWND window) {
    accelerator_table.in_use = true;
    auto& entries = accelerator_table.entries;
    for (AcceleratorEntry& entry : entries) {
        if (entry.window == window) {
            entry.table = table;
            return 1;
        }
    }
    size_t index = 0;
    if (entries[0].window != nullptr) {
        entries.push_back(AcceleratorEntry{});
        index = entries.size() - 1;
    }
    entries[index] = AcceleratorEntry{table, window};
    accelerator_table.highest = index;
    return 1;
}

int32_t event_item() {
    return event_state.item;
}
HWND event_source_window() {
    return event_state.source;
}
int32_t event_detail() {
    return event_state.detail;
}
int32_t event_cursor_x() {
    return event_state.cursor_x;
}
int32_t event_cursor_y() {
    return event_state.cursor_y;
}
WPARAM event_raw_wparam() {
    return event_state.raw_wparam;
}
LPARAM event_raw_lparam() {
    return event_state.raw_lparam;
}
// -1 after a polled WM_NOTIFY, until a control's command is accepted again.
int32_t last_gadget_command() {
    return event_state.last_gadget_command;
}
const MSG& last_message_record() {
    return message_record;
}
