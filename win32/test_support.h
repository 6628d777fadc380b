// What tests and tools use beside the Win32 API: input injected as a person would make it,
// pixels read back, beeps heard, the screen size. One implementation per platform: the
// headless display backend on Linux, SendInput / PostMessage and pixel reads on Windows.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "win32/win32_api.h"

namespace test_support {

enum class MouseButton { left, right, middle };

// Input goes through the platform's input path (hit testing, WM_PARENTNOTIFY, button
// messages, menus), exactly as a person's would; it is delivered when the program next
// looks at its queue. Points are in the client coordinates of `window` unless named screen.
void mouse_move(HWND window, int x, int y);
void mouse_down(HWND window, int x, int y, MouseButton button = MouseButton::left);
void mouse_up(HWND window, int x, int y, MouseButton button = MouseButton::left);
void click(HWND window, int x, int y);             // left button down and up at one point
void click_screen(int x, int y);                   // left button down and up at a screen point
void key_press(HWND window, uint32_t virtual_key); // down and up
void key_down(HWND window, uint32_t virtual_key);  // held (Alt, Ctrl, ...) until its key_up
void key_up(HWND window, uint32_t virtual_key);    // let go
void request_close(HWND top_level_window);         // the caption's close button

// Where an item of a menu shown on `window` is, or will be once its menu is opened through
// its parents, as a screen point at the item's centre. False when there is no such item.
bool menu_item_centre(HWND window, HMENU menu, uint32_t position, POINT* screen_point);

// True while a menu of this program is open (the menu bar or a drop-down is being tracked).
bool menu_open();

// The colour (0x00BBGGRR) shown at a client point of `window`, as last painted.
uint32_t read_pixel(HWND window, int x, int y);

// The whole client area of `window` as last painted, read at once: for a test that looks at many
// pixels, where a read_pixel each would cost a device context each.
struct ClientPixels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // 0x00BBGGRR, row by row from the top left

    // The colour at a client point; 0xFFFFFFFF (CLR_INVALID) outside the area read.
    uint32_t at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFFFFu;
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
};
// Empty (no pixels) when the window cannot be read.
ClientPixels capture_client(HWND window);

// Every Beep(frequency, duration) since the last call, oldest first.
struct BeepRecord {
    uint32_t frequency;
    uint32_t duration;
    friend bool operator==(const BeepRecord&, const BeepRecord&) = default;
};
std::vector<BeepRecord> take_beeps();

// Called when the program waits for input (WaitMessage, or MsgWaitForMultipleObjectsEx without
// a time limit and with no handles) and the wait would block. It may inject input; if it injects
// none, the wait returns anyway (MsgWaitForMultipleObjectsEx with WAIT_TIMEOUT), so nothing
// ever hangs. An empty function removes the handler.
void set_idle_handler(std::function<void()> handler);

} // namespace test_support
