// The input path: raw events from the display backend become mouse and keyboard messages, with
// hit testing (children above their parent, transparent windows skipped), WM_PARENTNOTIFY,
// WM_MOUSEACTIVATE, WM_SETCURSOR, double clicks and mouse capture, as Windows does it.
//
// Notes: a raw event becomes its message when it reaches the head of the queue during
// PeekMessageA, once. Mouse moves are not merged. A press outside every window of the program
// deactivates it, as the desktop taking the click would. The wheel goes to the window under the
// cursor. Keys go to the focus window, or to the active window when nothing has the focus.
// The display's keyboard focus activates the program and deactivates it; the key releases it
// reports as the focus leaves are dropped (on Windows they reach the program that takes the
// focus).
#include "win32/linux/input.h"

#include <algorithm>
#include <cstdlib>
#include <deque>

#include "win32/linux/focus.h"
#include "win32/linux/key_state.h"
#include "win32/linux/message_queue.h"
#include "win32/linux/window.h"
#include "win32/linux/window_class.h"
#include "win32/linux/window_geometry.h"
#include "win32/linux/window_internal.h"

namespace subset {
namespace {

struct QueuedInput {
    InputEvent event;
    DWORD time = 0;
    uint64_t sequence = 0;
    bool converted = false;
    bool usable = false;
    MSG message{};
};

struct InputState {
    std::deque<QueuedInput> events;
    uint64_t next_sequence = 1;
    bool converting = false;
    POINT cursor{0, 0};
    HWND capture = nullptr;
    WPARAM buttons = 0; // MK_LBUTTON | MK_RBUTTON | MK_MBUTTON held now
    uint32_t modifiers = 0;
    HCURSOR cursor_shape = nullptr;
    // The last button press, for telling double clicks.
    HWND last_press_window = nullptr;
    InputButton last_press_button = InputButton::left;
    DWORD last_press_time = 0;
    POINT last_press_point{0, 0};
    bool last_press_was_double = false;
};

// The input of the one user-interface thread.
InputState& input() {
    static InputState state;
    return state;
}

constexpr DWORD double_click_time = 500;

bool takes_mouse(const Window& window) {
    return (window.style & WS_VISIBLE) && !(window.style & WS_DISABLED) && !window.destroying;
}

RECT client_on_screen(const Window& window) {
    POINT origin = client_origin_on_screen(window);
    return RECT{origin.x, origin.y, origin.x + window.client_rect.right - window.client_rect.left,
                origin.y + window.client_rect.bottom - window.client_rect.top};
}

// The deepest window at `point` below `handle` that does not call itself transparent.
HWND descend(HWND handle, POINT point, int* hit) {
    Window* window = peek_window(handle);
    if (!window) return nullptr;
    const RECT client = client_on_screen(*window);
    if (PtInRect(&client, point)) {
        for (HWND child : window->children.handles()) {
            Window* child_window = peek_window(child);
            if (!child_window || !takes_mouse(*child_window)) continue;
            const RECT child_rect = window_rect_on_screen(*child_window);
            if (!PtInRect(&child_rect, point)) continue;
            HWND found = descend(child, point, hit);
            if (found) return found;
        }
    }
    if (!peek_window(handle)) return nullptr;
    LRESULT code = SendMessageA(handle, WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y));
    if (code == HTTRANSPARENT) return nullptr;
    *hit = static_cast<int>(code);
    return handle;
}

// Where on the window a button event lands, and what it is; a button's messages follow its
// press in this order.
enum class Area { non_client, client };
enum class ButtonStep : UINT { down = 0, up = 1, double_click = 2 };

Area area_of(bool client) {
    return client ? Area::client : Area::non_client;
}

UINT button_message(InputButton button, Area area, ButtonStep step) {
    const bool client = area == Area::client;
    UINT base = 0;
    switch (button) {
    case InputButton::left:
        base = client ? WM_LBUTTONDOWN : WM_NCLBUTTONDOWN;
        break;
    case InputButton::right:
        base = client ? WM_RBUTTONDOWN : WM_NCRBUTTONDOWN;
        break;
    case InputButton::middle:
        base = client ? WM_MBUTTONDOWN : WM_NCMBUTTONDOWN;
        break;
    }
    return base + static_cast<UINT>(step);
}

WPARAM button_bit(InputButton button) {
    switch (button) {
    case InputButton::left:
        return MK_LBUTTON;
    case InputButton::right:
        return MK_RBUTTON;
    case InputButton::middle:
        return MK_MBUTTON;
    }
    return 0;
}

WPARAM key_state() {
    WPARAM state = input().buttons;
    if (input().modifiers & input_shift) state |= MK_SHIFT;
    if (input().modifiers & input_control) state |= MK_CONTROL;
    return state;
}

bool is_double_click(HWND target, InputButton button, POINT point, DWORD time, bool client) {
    InputState& state = input();
    Window* window = peek_window(target);
    if (client && (!window || !(window->window_class->style & CS_DBLCLKS))) return false;
    return !state.last_press_was_double && state.last_press_window == target &&
           state.last_press_button == button && time - state.last_press_time <= double_click_time &&
           std::abs(point.x - state.last_press_point.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
           std::abs(point.y - state.last_press_point.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
}

// Tells the ancestors of a child that a button went down over it, nearest first.
void notify_parents_of_press(HWND target, UINT press_message, POINT screen_point) {
    HWND current = target;
    for (;;) {
        Window* window = peek_window(current);
        if (!window || !(window->style & WS_CHILD) ||
            (window->extended_style & WS_EX_NOPARENTNOTIFY))
            return;
        HWND parent = window->parent;
        Window* parent_window = peek_window(parent);
        if (!parent_window) return;
        POINT origin = client_origin_on_screen(*parent_window);
        SendMessageA(parent, WM_PARENTNOTIFY, MAKEWPARAM(press_message, 0),
                     MAKELPARAM(screen_point.x - origin.x, screen_point.y - origin.y));
        current = parent;
    }
}

bool resolve_screen_point(const InputEvent& event, POINT* screen_point) {
    if (!event.window) {
        *screen_point = event.point;
        return true;
    }
    if (!peek_window(event.window)) return false;
    *screen_point = framebuffer_to_screen(event.window, event.point);
    return true;
}

// The key message of a key event, by the thread's key state once this key is taken into it:
// - with Alt held (and Ctrl not), a key is a system key, and so is F10 always; lParam's bit 29
//   says whether Alt is held;
// - Alt let go is a system key only when nothing came between its press and its release;
// - with nothing focused, keys go to the active window as system keys.
// The display's report of Alt and Ctrl counts as held too, for one that went down while no
// window of the program took keys.
bool convert_key(const QueuedInput& queued, MSG* message) {
    const InputEvent& event = queued.event;
    const HWND focus = GetFocus();
    const HWND target = focus ? focus : GetActiveWindow();
    if (!target) return false;
    const uint32_t key = event.virtual_key;
    const bool down = event.kind == InputKind::key_down;
    if (down && take_late_press(key)) return false;
    const bool was_down = key_is_down(key);
    const bool alt_alone = !down && key == VK_MENU && alt_pressed_last();
    note_key(key, down ? KeyMotion::down : KeyMotion::up);
    const bool alt_held = key_is_down(VK_MENU) || (event.modifiers & input_alt);
    const bool control_held = key_is_down(VK_CONTROL) || (event.modifiers & input_control);
    const bool system = !focus || key == VK_F10 || ((alt_held || alt_alone) && !control_held);
    const UINT number =
        down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    LPARAM flags = 1; // the repeat count
    if (alt_held) flags |= LPARAM{1} << 29;
    if (was_down) flags |= LPARAM{1} << 30;
    if (!down) flags |= LPARAM{1} << 31;
    *message = MSG{target, number, key, flags, queued.time, input().cursor};
    return true;
}

// An entry of the window's menu chosen without that menu: the window gets what its menu sends
// for the entry, a WM_COMMAND with the identifier. Only an entry the menu itself could choose
// counts: one that the window's menu holds, enabled.
bool convert_menu_command(const QueuedInput& queued, MSG* message) {
    HWND window = queued.event.window;
    if (!peek_window(window)) return false;
    const HMENU menu = GetMenu(window);
    if (!menu) return false;
    const UINT state = GetMenuState(menu, queued.event.command, MF_BYCOMMAND);
    if (state == static_cast<UINT>(-1) || (state & (MF_GRAYED | MF_DISABLED)) != 0) return false;
    *message = MSG{window, WM_COMMAND,  MAKEWPARAM(queued.event.command, 0),
                   0,      queued.time, input().cursor};
    return true;
}

bool convert_mouse(const QueuedInput& queued, MSG* message) {
    InputState& state = input();
    const InputEvent& event = queued.event;
    POINT point;
    if (!resolve_screen_point(event, &point)) return false;
    state.cursor = point;
    int hit = HTCLIENT;
    HWND target = state.capture;
    if (target && !peek_window(target)) target = state.capture = nullptr;
    if (!target) {
        target = window_from_screen_point(point, &hit);
        if (event.window && target && top_level_of(target) != event.window) target = nullptr;
    }
    if (!target) {
        // A press where no window of the program is lands on the desktop, which takes the
        // activation from the program.
        if (event.kind == InputKind::button_down && !window_from_screen_point(point, nullptr))
            activate_window(nullptr, WA_INACTIVE);
        return false;
    }
    Window* window = peek_window(target);
    if (!window) return false;
    bool client = hit == HTCLIENT;
    POINT origin = client_origin_on_screen(*window);
    LPARAM position =
        client ? MAKELPARAM(point.x - origin.x, point.y - origin.y) : MAKELPARAM(point.x, point.y);
    UINT number = 0;
    WPARAM wParam = 0;

    switch (event.kind) {
    case InputKind::mouse_move:
        SendMessageA(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
                     MAKELPARAM(hit, WM_MOUSEMOVE));
        number = client ? WM_MOUSEMOVE : WM_NCMOUSEMOVE;
        wParam = client ? key_state() : static_cast<WPARAM>(hit);
        break;
    case InputKind::button_down: {
        bool twice = is_double_click(target, event.button, point, queued.time, client);
        state.last_press_window = target;
        state.last_press_button = event.button;
        state.last_press_time = queued.time;
        state.last_press_point = point;
        state.last_press_was_double = twice;
        state.buttons |= button_bit(event.button);
        number = button_message(event.button, area_of(client),
                                twice ? ButtonStep::double_click : ButtonStep::down);
        wParam = client ? key_state() : static_cast<WPARAM>(hit);
        notify_parents_of_press(
            target, button_message(event.button, Area::client, ButtonStep::down), point);
        if (!peek_window(target)) return false;
        HWND top = top_level_of(target);
        LRESULT activation = SendMessageA(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top),
                                          MAKELPARAM(hit, number));
        if ((activation == MA_ACTIVATE || activation == MA_ACTIVATEANDEAT || activation == 0) &&
            GetActiveWindow() != top && peek_window(top))
            activate_window(top, WA_CLICKACTIVE);
        if (!peek_window(target)) return false;
        SendMessageA(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
                     MAKELPARAM(hit, number));
        if (!peek_window(target)) return false;
        if (activation == MA_ACTIVATEANDEAT || activation == MA_NOACTIVATEANDEAT) return false;
        break;
    }
    case InputKind::button_up:
        state.buttons &= ~button_bit(event.button);
        number = button_message(event.button, area_of(client), ButtonStep::up);
        wParam = client ? key_state() : static_cast<WPARAM>(hit);
        break;
    case InputKind::wheel:
        number = WM_MOUSEWHEEL;
        wParam = MAKEWPARAM(key_state(), static_cast<WORD>(static_cast<SHORT>(event.wheel_delta)));
        position = MAKELPARAM(point.x, point.y);
        break;
    default:
        return false;
    }
    *message = MSG{target, number, wParam, position, queued.time, point};
    return true;
}

// The desktop gave the keyboard focus to one of the program's windows: it becomes the active
// window, and the modifier keys held as it came are down from now on, without key messages
// (on Windows they went down while another program was active).
void take_focus(const InputEvent& event) {
    if (!peek_window(event.window)) return;
    if (GetActiveWindow() != event.window) activate_window(event.window, WA_ACTIVE);
    const struct {
        uint32_t modifier;
        uint32_t virtual_key;
    } modifiers[] = {{input_shift, VK_SHIFT}, {input_control, VK_CONTROL}, {input_alt, VK_MENU}};
    for (const auto& held : modifiers)
        if (event.modifiers & held.modifier) note_key_held_on_activation(held.virtual_key);
}

bool convert(const QueuedInput& queued, MSG* message) {
    input().modifiers = queued.event.modifiers;
    switch (queued.event.kind) {
    case InputKind::key_down:
    case InputKind::key_up:
        return convert_key(queued, message);
    case InputKind::focus_gained:
        take_focus(queued.event);
        return false;
    case InputKind::focus_lost:
        // Another program took the keyboard: this one is no longer active.
        if (GetActiveWindow() == queued.event.window) activate_window(nullptr, WA_INACTIVE);
        return false;
    case InputKind::close_request: {
        HWND window = queued.event.window;
        if (!peek_window(window)) return false;
        *message = MSG{window, WM_SYSCOMMAND, SC_CLOSE, 0, queued.time, input().cursor};
        return true;
    }
    case InputKind::menu_command:
        return convert_menu_command(queued, message);
    default:
        return convert_mouse(queued, message);
    }
}

} // namespace

HWND window_from_screen_point(POINT point, int* hit_test_code) {
    int hit = HTNOWHERE;
    std::vector<HWND> order;
    HWND active = GetActiveWindow();
    if (active) order.push_back(active);
    const SiblingList<Window>& tops = top_level_windows();
    for (auto it = tops.rbegin(); it != tops.rend(); ++it)
        if (*it != active) order.push_back(*it);
    for (HWND top : order) {
        Window* window = peek_window(top);
        if (!window || !takes_mouse(*window) || !PtInRect(&window->window_rect, point)) continue;
        HWND found = descend(top, point, &hit);
        if (found) {
            if (hit_test_code) *hit_test_code = hit;
            return found;
        }
    }
    if (hit_test_code) *hit_test_code = HTNOWHERE;
    return nullptr;
}

void drop_input_of(HWND window) {
    InputState& state = input();
    if (state.capture == window) state.capture = nullptr;
    if (state.last_press_window == window) state.last_press_window = nullptr;
    std::erase_if(state.events, [window](const QueuedInput& queued) {
        return queued.event.window == window || (queued.converted && queued.message.hwnd == window);
    });
}

bool next_input_message(HWND filter, UINT minimum, UINT maximum, Removal removal, MSG* message) {
    InputState& state = input();
    if (state.converting) return false;
    while (!state.events.empty()) {
        QueuedInput& front = state.events.front();
        if (!front.converted) {
            QueuedInput copy = front;
            state.converting = true;
            bool usable = convert(copy, &copy.message);
            state.converting = false;
            auto it = std::find_if(
                state.events.begin(), state.events.end(),
                [&](const QueuedInput& queued) { return queued.sequence == copy.sequence; });
            if (it == state.events.end()) continue;
            it->converted = true;
            it->usable = usable;
            it->message = copy.message;
        }
        QueuedInput& head = state.events.front();
        if (!head.usable) {
            state.events.pop_front();
            continue;
        }
        if (!message_matches(head.message, filter, minimum, maximum)) return false;
        *message = head.message;
        if (removal == Removal::remove) state.events.pop_front();
        return true;
    }
    return false;
}

bool input_pending() {
    return !input().events.empty();
}

uint32_t current_key_modifiers() {
    uint32_t modifiers = input().modifiers;
    if (key_is_down(VK_SHIFT)) modifiers |= input_shift;
    if (key_is_down(VK_CONTROL)) modifiers |= input_control;
    if (key_is_down(VK_MENU)) modifiers |= input_alt;
    return modifiers;
}

bool take_input_event(InputEvent* event, InputWait wait) {
    InputState& state = input();
    for (;;) {
        if (state.events.empty())
            display_wait_for_input(wait == InputWait::block ? DisplayWait::block
                                                            : DisplayWait::poll);
        if (state.events.empty()) return false;
        *event = state.events.front().event;
        const bool converted = state.events.front().converted;
        state.events.pop_front();
        // Presses taken here (by the menu session) are no half of a double click.
        state.last_press_window = nullptr;
        const bool key = event->kind == InputKind::key_down || event->kind == InputKind::key_up;
        if (converted || !key) return true;
        // The thread retrieves a key it takes here as it would its message.
        const bool down = event->kind == InputKind::key_down;
        if (down && take_late_press(event->virtual_key)) continue;
        note_key(event->virtual_key, down ? KeyMotion::down : KeyMotion::up);
        return true;
    }
}

namespace {

// An input event as the queue keeps it: with its time and its place in the order of arrival.
QueuedInput stamped(const InputEvent& event) {
    QueuedInput queued;
    queued.event = event;
    queued.time = GetTickCount();
    queued.sequence = input().next_sequence++;
    return queued;
}

} // namespace

void unread_input_event(const InputEvent& event) {
    input().events.push_front(stamped(event));
}

} // namespace subset

using namespace subset;

void platform_push_input(const InputEvent& event) {
    std::deque<QueuedInput>& events = input().events;
    if (event.kind == InputKind::focus_lost) {
        // The display lets go of every key held as the focus goes (SDL does): on Windows those
        // releases go to the program that takes the focus, and none of them to this one.
        while (!events.empty() && !events.back().converted &&
               events.back().event.kind == InputKind::key_up)
            events.pop_back();
    }
    events.push_back(stamped(event));
    switch (event.kind) {
    case InputKind::mouse_move:
        note_queue_change(QS_MOUSEMOVE);
        break;
    case InputKind::key_down:
    case InputKind::key_up:
        note_queue_change(QS_KEY);
        break;
    case InputKind::close_request:
    case InputKind::menu_command:
        note_queue_change(QS_POSTMESSAGE);
        break;
    case InputKind::focus_gained:
    case InputKind::focus_lost:
        note_queue_change(QS_SENDMESSAGE); // the activation messages are sent
        break;
    default:
        note_queue_change(QS_MOUSEBUTTON);
        break;
    }
}

BOOL GetCursorPos(LPPOINT point) {
    if (!point) return FALSE;
    *point = input().cursor;
    return TRUE;
}

HWND GetCapture(void) {
    HWND capture = input().capture;
    return peek_window(capture) ? capture : nullptr;
}

HWND SetCapture(HWND window) {
    HWND previous = GetCapture();
    if (window && !find_window(window)) return nullptr;
    input().capture = window;
    if (previous && previous != window)
        SendMessageA(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
    return previous;
}

BOOL ReleaseCapture(void) {
    HWND previous = GetCapture();
    input().capture = nullptr;
    if (previous) SendMessageA(previous, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND WindowFromPoint(POINT point) {
    return window_from_screen_point(point, nullptr);
}

HWND ChildWindowFromPoint(HWND parent, POINT point) {
    Window* window = find_window(parent);
    if (!window) return nullptr;
    RECT client{0, 0, window->client_rect.right - window->client_rect.left,
                window->client_rect.bottom - window->client_rect.top};
    if (!PtInRect(&client, point)) return nullptr;
    for (HWND child : window->children) {
        Window* child_window = peek_window(child);
        if (child_window && PtInRect(&child_window->window_rect, point)) return child;
    }
    return parent;
}

HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR previous = input().cursor_shape;
    input().cursor_shape = cursor;
    return previous;
}
