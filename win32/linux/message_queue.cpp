// The thread's message queue: sent, posted, input and paint messages, PeekMessageA's order,
// the wake-up rules of WaitMessage and MsgWaitForMultipleObjectsEx, dispatching and
// translating keys.
//
// Notes: one thread uses the subset, so SendMessageA always calls the window procedure
// directly. PeekMessageA's order is posted messages, then input, then WM_QUIT, then WM_PAINT.
// When input at the head of the queue does not match a filter, later input is not searched.
// In the headless backend GetMessageA returns FALSE (as for WM_QUIT) when no input can come.
// There are no waitable objects: MsgWaitForMultipleObjectsEx takes no handles. It waits a
// finite time in slices of a few milliseconds; with no time limit it sleeps like WaitMessage,
// and when no input can come (the headless backend with nothing injected) it reports
// WAIT_TIMEOUT instead of hanging.
#include "win32/linux/message_queue.h"

#include <algorithm>
#include <chrono>
#include <deque>

#include "win32/linux/input.h"
#include "win32/linux/painting.h"
#include "win32/linux/system.h"
#include "win32/linux/window.h"
#include "win32/linux/window_internal.h"

namespace subset {
namespace {

struct Queue {
    std::deque<MSG> posted;
    bool quit_pending = false;
    int quit_code = 0;
    // What arrived since the queue was last looked at (QS_* bits): WaitMessage wakes for it.
    UINT changed = 0;
    LONG last_time = 0;
    DWORD last_position = 0;
};

// The one queue of the one user-interface thread.
Queue& queue() {
    static Queue instance;
    return instance;
}

bool in_range(UINT message, UINT minimum, UINT maximum) {
    if (minimum == 0 && maximum == 0) return true;
    return message >= minimum && message <= maximum;
}

UINT character_of_key(WPARAM key, bool shift) {
    if (key >= 'A' && key <= 'Z') return static_cast<UINT>(shift ? key : key - 'A' + 'a');
    if (key >= '0' && key <= '9' && !shift) return static_cast<UINT>(key);
    switch (key) {
    case VK_SPACE:
        return ' ';
    case VK_RETURN:
        return '\r';
    case VK_ESCAPE:
        return 0x1B;
    case VK_BACK:
        return 0x08;
    case VK_TAB:
        return '\t';
    default:
        return 0;
    }
}

void remember(const MSG& message) {
    queue().last_time = static_cast<LONG>(message.time);
    queue().last_position = static_cast<DWORD>(MAKELONG(message.pt.x, message.pt.y));
}

MSG make_message(HWND window, UINT number, WPARAM wParam, LPARAM lParam) {
    MSG message{};
    message.hwnd = window;
    message.message = number;
    message.wParam = wParam;
    message.lParam = lParam;
    message.time = GetTickCount();
    GetCursorPos(&message.pt);
    return message;
}

// The QS_* bits of what the queue holds now, seen or not.
UINT current_status() {
    Queue& state = queue();
    UINT current = 0;
    if (!state.posted.empty() || state.quit_pending) current |= QS_POSTMESSAGE | QS_ALLPOSTMESSAGE;
    if (input_pending()) current |= QS_INPUT;
    if (window_needing_paint(nullptr)) current |= QS_PAINT;
    return current;
}

// Whether a wait for `mask` would return now: something new since the queue was last looked
// at, or with MWMO_INPUTAVAILABLE anything still queued.
bool wait_satisfied(UINT mask, DWORD flags) {
    if (queue().changed & mask) return true;
    return (flags & MWMO_INPUTAVAILABLE) && (current_status() & mask);
}

} // namespace

void note_queue_change(UINT bits) {
    queue().changed |= bits;
}

void note_queue_looked() {
    queue().changed = 0;
}

void drop_messages_of(HWND window) {
    std::erase_if(queue().posted, [window](const MSG& message) { return message.hwnd == window; });
    drop_input_of(window);
}

bool message_matches(const MSG& message, HWND filter, UINT minimum, UINT maximum) {
    if (!in_range(message.message, minimum, maximum)) return false;
    if (filter == nullptr) return true;
    if (filter == reinterpret_cast<HWND>(static_cast<intptr_t>(-1))) return message.hwnd == nullptr;
    return message.hwnd == filter || IsChild(filter, message.hwnd);
}

} // namespace subset

using namespace subset;

LRESULT SendMessageA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = find_window(handle);
    if (!window || !window->procedure) return 0;
    return window->procedure(handle, message, wParam, lParam);
}

LRESULT CallWindowProcA(WNDPROC procedure, HWND handle, UINT message, WPARAM wParam,
                        LPARAM lParam) {
    if (!procedure) return 0;
    return procedure(handle, message, wParam, lParam);
}

BOOL InSendMessage(void) {
    return FALSE;
}

BOOL PostMessageA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    if (handle != nullptr && !find_window(handle)) return FALSE;
    queue().posted.push_back(make_message(handle, message, wParam, lParam));
    note_queue_change(QS_POSTMESSAGE | QS_ALLPOSTMESSAGE);
    return TRUE;
}

void PostQuitMessage(int exit_code) {
    queue().quit_pending = true;
    queue().quit_code = exit_code;
    note_queue_change(QS_POSTMESSAGE | QS_ALLPOSTMESSAGE);
}

BOOL PeekMessageA(LPMSG message, HWND filter, UINT minimum, UINT maximum, UINT remove_flags) {
    if (!message) return FALSE;
    if (filter != nullptr && filter != reinterpret_cast<HWND>(static_cast<intptr_t>(-1)) &&
        !find_window(filter))
        return FALSE;
    bool remove = (remove_flags & PM_REMOVE) != 0;
    display_wait_for_input(DisplayWait::poll);
    Queue& state = queue();
    state.changed = 0;

    for (auto it = state.posted.begin(); it != state.posted.end(); ++it) {
        if (!message_matches(*it, filter, minimum, maximum)) continue;
        *message = *it;
        if (remove) state.posted.erase(it);
        remember(*message);
        return TRUE;
    }
    if (next_input_message(filter, minimum, maximum, remove ? Removal::remove : Removal::leave,
                           message)) {
        remember(*message);
        return TRUE;
    }
    if (state.quit_pending && in_range(WM_QUIT, minimum, maximum)) {
        *message = make_message(nullptr, WM_QUIT, static_cast<WPARAM>(state.quit_code), 0);
        if (remove) state.quit_pending = false;
        remember(*message);
        return TRUE;
    }
    if (in_range(WM_PAINT, minimum, maximum)) {
        HWND painting = window_needing_paint(
            filter == reinterpret_cast<HWND>(static_cast<intptr_t>(-1)) ? nullptr : filter);
        if (painting && filter != reinterpret_cast<HWND>(static_cast<intptr_t>(-1))) {
            *message = make_message(painting, WM_PAINT, 0, 0);
            remember(*message);
            return TRUE;
        }
    }
    present_pending();
    return FALSE;
}

BOOL WaitMessage(void) {
    if (queue().changed != 0) return TRUE;
    present_pending();
    for (;;) {
        bool delivered = display_wait_for_input(DisplayWait::block);
        if (queue().changed != 0 || !delivered) return TRUE;
    }
}

BOOL GetMessageA(LPMSG message, HWND filter, UINT minimum, UINT maximum) {
    if (!message) return -1;
    for (;;) {
        if (PeekMessageA(message, filter, minimum, maximum, PM_REMOVE))
            return message->message != WM_QUIT;
        bool delivered = display_wait_for_input(DisplayWait::block);
        if (!delivered && queue().changed == 0) {
            *message = make_message(nullptr, WM_QUIT, 0, 0);
            return FALSE;
        }
    }
}

DWORD GetQueueStatus(UINT flags) {
    display_wait_for_input(DisplayWait::poll);
    Queue& state = queue();
    UINT current = current_status();
    UINT changed = state.changed;
    state.changed &= ~flags;
    return static_cast<DWORD>(MAKELONG(changed & flags, current & flags));
}

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL wait_all,
                                DWORD milliseconds, DWORD wake_mask) {
    return MsgWaitForMultipleObjectsEx(count, handles, milliseconds, wake_mask,
                                       wait_all ? MWMO_WAITALL : 0);
}

// Like WaitMessage, a wait does not count as looking at the queue.
DWORD MsgWaitForMultipleObjectsEx(DWORD count, const HANDLE* /*handles*/, DWORD milliseconds,
                                  DWORD wake_mask, DWORD flags) {
    if (count != 0) {
        set_last_error(ERROR_INVALID_HANDLE); // nothing here can be waited for but the queue
        return WAIT_FAILED;
    }
    const UINT mask = static_cast<UINT>(wake_mask);
    display_wait_for_input(DisplayWait::poll);
    if (wait_satisfied(mask, flags)) return WAIT_OBJECT_0;
    if (milliseconds == 0) return WAIT_TIMEOUT;
    present_pending();
    if (milliseconds == INFINITE) {
        for (;;) {
            bool delivered = display_wait_for_input(DisplayWait::block);
            if (wait_satisfied(mask, flags)) return WAIT_OBJECT_0;
            if (!delivered) return WAIT_TIMEOUT;
        }
    }
    // The display sleeps only without a limit: a limited wait looks again every few milliseconds.
    constexpr DWORD slice = 5;
    const DWORD start = GetTickCount();
    for (;;) {
        const DWORD waited = GetTickCount() - start;
        if (waited >= milliseconds) return WAIT_TIMEOUT;
        Sleep(std::min(slice, milliseconds - waited));
        display_wait_for_input(DisplayWait::timed);
        if (wait_satisfied(mask, flags)) return WAIT_OBJECT_0;
    }
}

BOOL TranslateMessage(const MSG* message) {
    if (!message) return FALSE;
    if (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN) {
        return message->message == WM_KEYUP || message->message == WM_SYSKEYUP;
    }
    UINT character =
        character_of_key(message->wParam, (current_key_modifiers() & input_shift) != 0);
    if (character != 0 && !(current_key_modifiers() & input_control)) {
        MSG translated = *message;
        translated.message = message->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
        translated.wParam = character;
        queue().posted.push_front(translated);
        note_queue_change(QS_POSTMESSAGE | QS_ALLPOSTMESSAGE);
    }
    return TRUE;
}

LRESULT DispatchMessageA(const MSG* message) {
    if (!message || !message->hwnd) return 0;
    Window* window = find_window(message->hwnd);
    if (!window || !window->procedure) return 0;
    // There are no timers here, so no timer procedure was ever registered: a WM_TIMER's lParam
    // names nothing to call and the message goes to the window procedure like any other.
    return window->procedure(message->hwnd, message->message, message->wParam, message->lParam);
}

LONG GetMessageTime(void) {
    return queue().last_time;
}

DWORD GetMessagePos(void) {
    return queue().last_position;
}

DWORD GetTickCount(void) {
    static const auto start = std::chrono::steady_clock::now();
    auto elapsed = std::chrono::steady_clock::now() - start;
    // Start at a day's worth of milliseconds, so that no time is ever 0.
    return static_cast<DWORD>(
        86400000 + std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}
