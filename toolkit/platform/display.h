// The display backend: what the Win32 subset asks of whatever shows its windows (SDL windows,
// or nothing at all in the headless backend), and the one entry through which a backend
// feeds input back. Exactly one backend is linked into a program; it implements every
// display_* function below. The subset implements platform_push_input.
#pragma once

#include <cstdint>

#include <cstddef>

#include "toolkit/platform/framebuffer.h"
#include "toolkit/platform/win32_api.h"

// What happened, as a backend reports it. Points are in the framebuffer coordinates of
// `window` (0,0 is the top left of its menu bar, or of its client area when it has no menu)
// when `window` is set, otherwise in screen coordinates.
enum class InputKind { mouse_move, button_down, button_up, wheel, key_down, key_up, close_request };
enum class InputButton { left, right, middle };

// Modifier keys held while the event happened (bit flags).
constexpr uint32_t input_shift = 1;
constexpr uint32_t input_control = 2;
constexpr uint32_t input_alt = 4;

struct InputEvent {
    InputKind kind = InputKind::mouse_move;
    HWND window = nullptr;     // the top-level window the event belongs to, or none
    POINT point = {0, 0};      // see above
    InputButton button = InputButton::left;
    int wheel_delta = 0;       // multiples of 120, positive away from the user
    uint32_t virtual_key = 0;  // VK_* for key events
    uint32_t modifiers = 0;    // input_shift | input_control | input_alt
};

// Implemented by the subset, called by backends (and the headless test support): queue one
// event for the input path. The event is turned into window messages when the program next
// looks at its queue, and makes a waiting WaitMessage return.
void platform_push_input(const InputEvent& event);

// ---- Implemented by the backend ----

// The size of the screen in pixels (the headless backend says 1920 x 1080).
SIZE display_screen_size();

// A top-level window came into being, with its framebuffer (menu bar plus client area). The
// framebuffer belongs to the subset and stays at this address until display_window_destroyed.
// `screen_x`, `screen_y` is where the framebuffer's top left lies on the screen. The window is
// not shown yet.
void display_window_created(HWND window, Framebuffer* framebuffer, int screen_x, int screen_y);

// The window was shown or hidden.
void display_window_shown(HWND window, bool shown);

// The window moved or its framebuffer changed size (already resized when this is called; its
// pixels are repainted and presented afterwards).
void display_window_moved(HWND window, int screen_x, int screen_y, int width, int height);

// The window's title changed; the text is UTF-8.
void display_window_titled(HWND window, const char* title);

// The window is gone; its framebuffer must not be touched any more.
void display_window_destroyed(HWND window);

// Show a part of the window's framebuffer (framebuffer coordinates, right and bottom
// exclusive). Called after painting, once per batch of paints rather than per control.
void display_present(HWND window, const RECT& area);

// Deliver the backend's pending events through platform_push_input. With `block` true, and
// nothing pending, sleep without using the processor until at least one event arrives.
// Returns true when at least one event was delivered. The headless backend runs the test
// support's idle handler instead of sleeping and returns false when that injects nothing, so
// nothing ever hangs.
bool display_wait_for_input(bool block);

// Play a tone and return when it has ended (the headless backend records it).
void display_beep(uint32_t frequency, uint32_t duration);
