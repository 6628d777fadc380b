// What the drawing, menu, input and test-support code of the subset may know about windows: a
// top-level window's framebuffer and where its menu bar and client areas lie in it, screen
// positions, presenting painted pixels, and the raw input queue (for the modal menu session).
#pragma once

#include "display/display.h"
#include "display/framebuffer.h"
#include "win32/linux/input_event.h"
#include "win32/win32_api.h"

namespace subset {

// A window as the display backend knows it, and back.
inline DisplayWindow display_window_of(HWND window) {
    return reinterpret_cast<DisplayWindow>(window);
}
inline HWND window_of_display(DisplayWindow window) {
    return reinterpret_cast<HWND>(window);
}

// The screen's size, as the display backend gives it.
inline SIZE screen_size() {
    const DisplaySize size = display_screen_size();
    return SIZE{size.width, size.height};
}

// Makes the display backend report its events to the input path (display_events.cpp); done
// before the first top-level window is shown to the backend.
void connect_display_input();

// Non-client metrics of a top-level window, in pixels, like Windows 10's.
// (The menu bar's height is menu_bar_height, in menu_internal.h.)
constexpr int frame_thickness = 8;       // sizing frame (WS_THICKFRAME)
constexpr int fixed_frame_thickness = 3; // dialog frame without sizing
constexpr int caption_height = 23;
// The width of a vertical scroll bar and the height of a horizontal one (a window's own bars and
// the system metrics that give them); their arrow buttons are as long.
constexpr int scroll_bar_width = 17;

// Window coordinates and sizes are kept within 16 bits, as on Windows, so that an edge
// (position + size) can never overflow whatever a caller asks for.
constexpr int clamp_coordinate(int value) {
    return value < -32768 ? -32768 : value > 32767 ? 32767 : value;
}
constexpr int clamp_size(int value) {
    return value < 0 ? 0 : value > 32767 ? 32767 : value;
}

// The top-level window that holds `window` (itself for a top-level window), or none.
HWND top_level_of(HWND window);

// The framebuffer of a top-level window (menu bar and client area), or none for another or an
// invalid handle. Valid until the window is destroyed; resized when the window changes size.
Framebuffer* framebuffer_of(HWND top_level);

// The menu bar of a top-level window in its framebuffer's coordinates (empty without a menu).
RECT menu_bar_rect(HWND top_level);

// A window's client area in the coordinates of its top-level window's framebuffer. Empty for
// an invalid handle.
RECT client_rect_in_framebuffer(HWND window);

// The part of a window's client area that is visible (clipped by its ancestors), in
// framebuffer coordinates.
RECT visible_client_rect_in_framebuffer(HWND window);

// Where the framebuffer's top left lies on the screen.
POINT framebuffer_origin_on_screen(HWND top_level);

// Conversions between screen and framebuffer coordinates of a top-level window.
POINT screen_to_framebuffer(HWND top_level, POINT screen_point);
POINT framebuffer_to_screen(HWND top_level, POINT framebuffer_point);

// Record that a part of a framebuffer (framebuffer coordinates) has new pixels; they are shown
// by the next present_pending, which the subset calls before it waits and after each round of
// painting.
void mark_presented_area(HWND top_level, const RECT& area);
void present_pending();

// The raw input queue. take_input_event removes the oldest event; when none is queued and
// `wait` is InputWait::block, it waits through the display backend (headless: the idle
// handler) and returns false if still nothing came. unread_input_event puts an event back at
// the front, to be taken again or turned into messages later.
enum class InputWait { no_wait, block };
bool take_input_event(InputEvent* event, InputWait wait);
void unread_input_event(const InputEvent& event);

// The window under a screen point as the mouse would find it (hit testing, transparent
// statics skipped), with its hit-test code. None when no window of this program is there.
HWND window_from_screen_point(POINT screen_point, int* hit_test_code);

} // namespace subset
