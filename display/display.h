// The display backend: what the Win32 subset asks of whatever shows its windows (SDL windows,
// or nothing at all in the headless backend), and the events a backend reports back. The
// interface knows windows only as opaque identities, with framebuffers, points, sizes, keys
// and input events of its own: nothing of the Win32 API. Exactly one backend is linked into a
// program. The display core (display_core.cpp) implements every display_* function below for
// all of them, apart from the input sink's two; a backend supplies only its driver.
#pragma once

#include <cstdint>

#include "display/framebuffer.h"

// A window as the backend knows it: an identity the subset chooses, never dereferenced here.
struct DisplayWindowIdentity;
using DisplayWindow = DisplayWindowIdentity*;

struct DisplayPoint {
    int x = 0;
    int y = 0;
};
struct DisplaySize {
    int width = 0;
    int height = 0;
};
// Right and bottom exclusive.
struct DisplayRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// What happened, as a backend reports it. window_moved and window_resized: a person (through
// the window manager) gave the window a new place or size, which the subset then takes on.
// menu_command: a person chose the entry `command` of the window's menu by another way than
// the menu drawn in the window (the page's accessible menu), which the window then gets as if
// chosen from its own menu.
// focus_gained and focus_lost: the window got or lost the desktop's keyboard focus, with the
// modifiers held at that moment.
enum class InputKind {
    mouse_move,
    button_down,
    button_up,
    wheel,
    key_down,
    key_up,
    close_request,
    window_moved,
    window_resized,
    menu_command,
    focus_gained,
    focus_lost
};
enum class InputButton { left, right, middle };

// Modifier keys held while the event happened (bit flags).
constexpr uint32_t input_shift = 1;
constexpr uint32_t input_control = 2;
constexpr uint32_t input_alt = 4;

// Keys the program knows: a letter or digit is its upper-case character ('A'..'Z', '0'..'9');
// the other keys are numbered from 0x100 on, apart from every character.
enum DisplayKey : uint32_t {
    key_none = 0,
    key_backspace = 0x100,
    key_tab,
    key_enter,
    key_escape,
    key_space,
    key_page_up,
    key_page_down,
    key_end,
    key_home,
    key_left,
    key_up,
    key_right,
    key_down,
    key_insert,
    key_delete,
    key_pause,
    key_shift,
    key_control,
    key_alt,
    key_f1,
    key_f2,
    key_f3,
    key_f4,
    key_f5,
    key_f6,
    key_f7,
    key_f8,
    key_f9,
    key_f10,
    key_f11,
    key_f12,
};

// Points are in the framebuffer coordinates of `window` (0,0 is the top left of its menu bar,
// or of its client area when it has no menu) when `window` is set, otherwise in screen
// coordinates. For window_moved and window_resized, `point` is where the framebuffer's top left
// now lies on the screen and `size` the framebuffer's new size.
struct DisplayEvent {
    InputKind kind = InputKind::mouse_move;
    DisplayWindow window = nullptr; // the top-level window the event belongs to, or none
    DisplayPoint point;             // see above
    InputButton button = InputButton::left;
    int wheel_delta = 0;       // multiples of 120, positive away from the user
    DisplayKey key = key_none; // for key events
    uint32_t modifiers = 0;    // input_shift | input_control | input_alt
    DisplaySize size;          // window_resized and window_moved
    uint32_t command = 0;      // menu_command: the entry's identifier
};

// ---- The input sink (display/input_sink.cpp): how reported events reach the subset ----

// The function that takes every event a backend reports, set by the subset before it creates
// its first window. Until then events are dropped.
using DisplayInputSink = void (*)(const DisplayEvent& event);
void display_set_input_sink(DisplayInputSink sink);

// Called by backends: hands one event to the sink.
void display_report(const DisplayEvent& event);

// ---- Implemented by the display core, over the linked backend's driver ----

// The size of the screen in pixels. A backend without a screen of its own (headless, the page)
// says 1920 x 1080.
DisplaySize display_screen_size();

// A top-level window came into being, with its framebuffer (menu bar plus client area). The
// framebuffer belongs to the subset and stays at this address until display_window_destroyed.
// `screen_x`, `screen_y` is where the framebuffer's top left lies on the screen. The window is
// not shown yet.
void display_window_created(DisplayWindow window, Framebuffer* framebuffer, int screen_x,
                            int screen_y);

// The window was shown or hidden.
void display_window_shown(DisplayWindow window, bool shown);

// The window moved or its framebuffer changed size (already resized when this is called; its
// pixels are repainted and presented afterwards).
void display_window_moved(DisplayWindow window, int screen_x, int screen_y, int width, int height);

// The window's title changed; the text is UTF-8.
void display_window_titled(DisplayWindow window, const char* title);

// The window is gone; its framebuffer must not be touched any more.
void display_window_destroyed(DisplayWindow window);

// Show a part of the window's framebuffer (framebuffer coordinates, right and bottom
// exclusive). Called after painting, once per batch of paints rather than per control.
void display_present(DisplayWindow window, const DisplayRect& area);

// Why display_wait_for_input is called: to look for input in passing (poll), or because the
// program waits for input, without a time limit (block) or with one (timed: the subset sleeps
// between looks, so the backend only looks, as for poll). A backend shows the windows the
// program has shown when it waits, block or timed: by then they are in place and painted.
enum class DisplayWait { poll, block, timed };

// Report the backend's pending events through display_report. With DisplayWait::block, and
// nothing pending, sleep without using the processor until at least one event arrives;
// events the program has no use for do not end the sleep. Returns true when at least one event
// was reported. The headless backend runs its idle
// handler instead of sleeping and returns false when that injects nothing, so nothing ever
// hangs.
bool display_wait_for_input(DisplayWait wait);

// Play a tone and return when it has ended (the headless backend records it).
void display_beep(uint32_t frequency, uint32_t duration);
