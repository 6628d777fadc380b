// The toolkit's window procedure, its message stack, hooks and client size.
#include "toolkit/window_procedure.h"

#include "toolkit/colours.h"
#include "toolkit/control_classes.h"
#include "toolkit/notifications.h"
#include "toolkit/window_properties.h"

namespace {

// Process-wide: one procedure serves every top-level window of the toolkit, and the one
// pump of the thread drains what it captured.
MessageStack message_stack;
// Width and height from the latest WM_SIZE of any window this procedure serves. One pair is shared
// by all those windows, so the last resize wins.
struct {
    uint16_t width = 0;
    uint16_t height = 0;
} client_size;
// The slot-0 hook. window_procedure calls it only while it is enabled and non-null; disabling
// keeps the function pointer.
struct {
    WindowProcedureHook function = nullptr;
    bool enabled = false;
} window_procedure_hook;
// The slot-1 hook. enabled_message_hook hands it out only while enabled; removing it clears the
// flag but keeps the pointer.
struct {
    MessageHook function = nullptr;
    bool enabled = false;
} message_hook;
// An MDI client window; its parent gets DefFrameProcA instead of DefWindowProcA. Null until
// set_frame_client is called.
HWND frame_client = nullptr;

// The named property of the window, as an integer through key_of. A property that was never set
// reads 0, which callers treat as "use the default".
intptr_t property_of(HWND window, const char* name) {
    return key_of(GetPropA(window, name));
}

// Depth is raised before writing, so the first message lands in slot 1 and slot 0 stays unused. On
// a full stack of 20, any message other than WM_CLOSE is dropped, and the waiting ones are kept.
void capture(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!is_captured_message(message)) return;
    if (message == WM_CLOSE) {
        // A close request replaces whatever waits, even on a full stack: it is never lost.
        message_stack.depth = 1;
    } else if (message_stack.depth < MessageStack::capacity) {
        ++message_stack.depth;
    } else {
        return;
    }
    message_stack.slots[static_cast<size_t>(message_stack.depth)] = {window, message, wParam,
                                                                     lParam};
}

// Moves the scroll-bar control `control` to `position`; false when the source is no
// scroll-bar control: none at all (the window's own bars name no control) or a control of
// another kind. SetScrollPos cannot tell: it returns the previous position, and a bar at 0
// answers 0 although it moved.
bool set_control_position(HWND control, int position) {
    if (classify_control(control) != control_scroll_bar) return false;
    SetScrollPos(control, SB_CTL, position, TRUE);
    return true;
}

// lParam names a scroll-bar control. When it names none, the window's own bar on the message's
// axis moves instead. Page moves use the control's page step, with 0 or missing meaning 10:
// SB_PAGEUP on a bar at 35 moves it to 25. Line moves are always 1.
void scroll(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const int axis = message == WM_HSCROLL ? SB_HORZ : SB_VERT;
    HWND control = handle_of<HWND>(lParam);
    intptr_t step = property_of(control, window_property::page_step);
    if (step == 0) step = 10;
    int change = 0;
    switch (LOWORD(wParam)) {
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
        // The thumb position arrives in the high word of wParam, so only values from 0 to 65535
        // reach here. It is set as is, with no step applied.
        const int position = HIWORD(wParam);
        if (!set_control_position(control, position)) SetScrollPos(window, axis, position, TRUE);
        return;
    }
    case SB_LINEDOWN:
        change = 1;
        break;
    case SB_LINEUP:
        change = -1;
        break;
    case SB_PAGEDOWN:
        change = static_cast<int>(step);
        break;
    case SB_PAGEUP:
        change = -static_cast<int>(step);
        break;
    // Other codes, such as SB_ENDSCROLL, move nothing.
    default:
        return;
    }
    // Moves to the current position plus change. When the source is no scroll-bar control, the
    // window's own bar moves by the same change instead.
    if (!set_control_position(control, GetScrollPos(control, SB_CTL) + change)) {
        SetScrollPos(window, axis, GetScrollPos(window, axis) + change, TRUE);
    }
}

// An MDI frame, the parent of frame_client, must pass unhandled messages to DefFrameProcA. Every
// other window gets DefWindowProcA.
LRESULT default_processing(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (frame_client != nullptr && GetParent(frame_client) == window) {
        return DefFrameProcA(window, frame_client, message, wParam, lParam);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

bool is_captured_message(UINT message) {
    switch (message) {
    case WM_SIZE:
    case WM_ACTIVATE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_PAINT:
    case WM_CLOSE:
    case WM_VKEYTOITEM:
    case WM_NOTIFY:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_COMMAND:
    case WM_SYSCOMMAND:
    case WM_TIMER:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_MENUSELECT:
    case WM_PARENTNOTIFY:
    case WM_DROPFILES:
    case WM_HOTKEY:
    case WM_USER:
        return true;
    default:
        // Besides the listed messages, every number from WM_MOUSEMOVE through WM_MOUSEWHEEL is
        // captured, including the button and wheel messages.
        return message >= WM_MOUSEMOVE && message <= WM_MOUSEWHEEL;
    }
}

const MessageStack& captured_messages() {
    return message_stack;
}

bool pop_captured_message(CapturedMessage* message) {
    // The slot numbered by depth is the top, so reading before the decrement returns the message
    // pushed last.
    if (message_stack.depth <= 0) return false;
    *message = message_stack.slots[static_cast<size_t>(message_stack.depth)];
    --message_stack.depth;
    return true;
}

int32_t install_event_hook(WindowProcedureHook hook, int32_t slot) {
    if (slot == window_procedure_hook_slot) window_procedure_hook = {hook, true};
    // Returns 1 whether or not the slot matched.
    return 1;
}

int32_t install_event_hook(MessageHook hook, int32_t slot) {
    if (slot == message_hook_slot) message_hook = {hook, true};
    return 1;
}

int32_t remove_event_hook(int32_t slot) {
    // Only the flag is cleared; installing a hook again enables the slot once more.
    if (slot == window_procedure_hook_slot) window_procedure_hook.enabled = false;
    if (slot == message_hook_slot) message_hook.enabled = false;
    return 1;
}

MessageHook enabled_message_hook() {
    return message_hook.enabled ? message_hook.function : nullptr;
}

void set_frame_client(HWND window) {
    frame_client = window;
}

BOOL set_gadget_page_step(RegistryKey gadget, int32_t step) {
    return set_window_page_step(gadget_handle(gadget), step);
}

BOOL set_window_page_step(HWND window, int32_t step) {
    return SetPropA(window, window_property::page_step, handle_of<HANDLE>(step));
}

int32_t last_client_width() {
    return client_size.width;
}
int32_t last_client_height() {
    return client_size.height;
}

WNDPROC window_procedure_address() {
    return window_procedure;
}

LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // A result of 0 passes the message on to the toolkit's own handling, so a hook cannot itself
    // answer 0.
    if (window_procedure_hook.enabled && window_procedure_hook.function != nullptr) {
        const LRESULT answer = window_procedure_hook.function(window, message, wParam, lParam);
        if (answer != 0) return answer;
    }
    switch (message) {
    // Colour requests are answered here with a brush handle. They are never captured and never
    // reach default processing.
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return reinterpret_cast<LRESULT>(
            answer_colour_request(handle_of<HDC>(static_cast<RegistryKey>(wParam)),
                                  handle_of<HWND>(lParam), window, message));
    default:
        break;
    }

    // Capture runs before the handling below, so WM_CLOSE is still stored for the pump even though
    // this procedure returns early for it.
    capture(window, message, wParam, lParam);

    switch (message) {
    case WM_GETMINMAXINFO:
        // Applies only when the flag property is 1 and lParam points to the record. A limit that
        // was never set reads 0 and is written as 0. Returning 0 skips default processing.
        if (property_of(window, window_property::size_limits_apply) == 1 && lParam != 0) {
            auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
            limits->ptMinTrackSize.x =
                static_cast<LONG>(property_of(window, window_property::minimal_width));
            limits->ptMinTrackSize.y =
                static_cast<LONG>(property_of(window, window_property::minimal_height));
            limits->ptMaxTrackSize.x =
                static_cast<LONG>(property_of(window, window_property::maximal_width));
            limits->ptMaxTrackSize.y =
                static_cast<LONG>(property_of(window, window_property::maximal_height));
            return 0;
        }
        break;
    // Brings the window to the front, then sends it the message numbered by lParam, with wParam
    // unchanged and lParam -1. The relay message itself still goes on to default processing.
    case relay_message:
        SetForegroundWindow(window);
        SendMessageA(window, static_cast<UINT>(lParam), wParam, -1);
        break;
    case WM_HSCROLL:
    case WM_VSCROLL:
        scroll(window, message, wParam, lParam);
        break;
    case WM_CLOSE:
        return 0; // the window stays open; the program decides what a close request means
    case WM_SIZE:
        if (HWND status_bar =
                static_cast<HWND>(GetPropA(window, window_property::status_bar_window));
            status_bar != nullptr) {
            // The status bar is told of the resize before the new client size is recorded.
            SendMessageA(status_bar, WM_SIZE, 0, 0);
        }
        // Example: lParam 0x01E00280 gives a width of 640 (0x0280) and a height of 480 (0x01E0).
        client_size.width = LOWORD(lParam);
        client_size.height = HIWORD(lParam);
        break;
    case WM_NOTIFY:
        // The lParam of WM_NOTIFY points to the sending control's notification header.
        translate_notification(window, reinterpret_cast<const NMHDR*>(lParam));
        break;
    default:
        break;
    }
    return default_processing(window, message, wParam, lParam);
}
