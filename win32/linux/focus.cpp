// Keyboard focus and window activation: GetFocus, SetFocus, the active and foreground window,
// with WM_ACTIVATE, WM_NCACTIVATE, WM_SETFOCUS and WM_KILLFOCUS as Windows sends them.
//
// Notes: the active window is also the foreground window. Another program takes the foreground
// only as the display reports it (the keyboard focus going elsewhere, a press outside the
// program's windows); the program then forgets which keys are held, where Wine keeps them until
// the program is active again.
#include "win32/linux/focus.h"

#include "win32/linux/key_state.h"
#include "win32/linux/window.h"
#include "win32/linux/window_internal.h"

namespace subset {
namespace {

// Focus and activation of the one user-interface thread.
struct FocusState {
    HWND focus = nullptr;
    HWND active = nullptr;
    bool application_active = false;
};

FocusState& state() {
    static FocusState instance;
    return instance;
}

HWND live(HWND window) {
    return peek_window(window) ? window : nullptr;
}

} // namespace

void activate_window(HWND top_level, WORD how) {
    FocusState& focus = state();
    HWND previous = live(focus.active);
    if (previous == top_level) return;
    if (previous) {
        SendMessageA(previous, WM_NCACTIVATE, FALSE, 0);
        SendMessageA(previous, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0),
                     reinterpret_cast<LPARAM>(top_level));
    }
    focus.active = top_level;
    if (!top_level) {
        if (focus.application_active && previous) SendMessageA(previous, WM_ACTIVATEAPP, FALSE, 0);
        focus.application_active = false;
        if (live(focus.focus)) SetFocus(nullptr);
        // Keys let go meanwhile are let go elsewhere: nothing held now may stay down, nor open
        // the menu when its release comes after the program is active again.
        forget_keys();
        return;
    }
    if (!focus.application_active) {
        focus.application_active = true;
        SendMessageA(top_level, WM_ACTIVATEAPP, TRUE, 0);
    }
    SendMessageA(top_level, WM_NCACTIVATE, TRUE, 0);
    SendMessageA(top_level, WM_ACTIVATE, MAKEWPARAM(how, 0), reinterpret_cast<LPARAM>(previous));
}

void forget_window_focus(HWND window) {
    FocusState& focus = state();
    if (focus.focus == window || (focus.focus && IsChild(window, focus.focus))) {
        Window* record = peek_window(window);
        HWND parent = record ? record->parent : nullptr;
        focus.focus = nullptr;
        if (parent && !peek_window(parent)->destroying) SetFocus(parent);
    }
    if (focus.active == window) {
        focus.active = nullptr;
        focus.application_active = false;
    }
}

} // namespace subset

using namespace subset;

HWND GetFocus(void) {
    return live(state().focus);
}

HWND SetFocus(HWND window) {
    FocusState& focus = state();
    HWND previous = live(focus.focus);
    if (window == nullptr) {
        focus.focus = nullptr;
        if (previous) SendMessageA(previous, WM_KILLFOCUS, 0, 0);
        return previous;
    }
    Window* record = find_window(window);
    if (!record || (record->style & WS_DISABLED)) return nullptr;
    if (previous == window) return previous;
    HWND top = top_level_of(window);
    if (live(focus.active) != top) activate_window(top, WA_ACTIVE);
    if (!peek_window(window)) return nullptr;
    previous = live(focus.focus);
    if (previous == window) return previous;
    if (previous) SendMessageA(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
    if (!peek_window(window)) return nullptr;
    focus.focus = window;
    SendMessageA(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    return previous;
}

HWND GetActiveWindow(void) {
    return live(state().active);
}

HWND SetActiveWindow(HWND window) {
    HWND previous = GetActiveWindow();
    if (window != nullptr) {
        if (!find_window(window)) return nullptr;
        window = top_level_of(window);
    }
    activate_window(window, WA_ACTIVE);
    return previous;
}

HWND GetForegroundWindow(void) {
    return GetActiveWindow();
}

BOOL SetForegroundWindow(HWND window) {
    if (!find_window(window)) return FALSE;
    activate_window(top_level_of(window), WA_ACTIVE);
    return TRUE;
}
