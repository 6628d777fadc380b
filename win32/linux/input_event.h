// Input as the Linux Win32 subset keeps it before it becomes window messages: what a display
// backend reported (turned into the subset's windows, points and virtual keys), or what the
// test support injected as a person would.
#pragma once

#include <cstdint>

#include "display/display.h"
#include "win32/win32_api.h"

// Points are in the framebuffer coordinates of `window` (0,0 is the top left of its menu bar,
// or of its client area when it has no menu) when `window` is set, otherwise in screen
// coordinates.
struct InputEvent {
    InputKind kind = InputKind::mouse_move;
    HWND window = nullptr; // the top-level window the event belongs to, or none
    POINT point = {0, 0};  // see above
    InputButton button = InputButton::left;
    int wheel_delta = 0;      // multiples of 120, positive away from the user
    uint32_t virtual_key = 0; // VK_* for key events
    uint32_t modifiers = 0;   // input_shift | input_control | input_alt
    uint32_t command = 0;     // menu_command: the menu entry's identifier
};

// Queues one event for the input path. The event is turned into window messages when the
// program next looks at its queue, and makes a waiting WaitMessage return.
void platform_push_input(const InputEvent& event);
