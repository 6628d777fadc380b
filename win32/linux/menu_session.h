// The modal menu session: tracks the mouse and keys over the bar and its drop-downs, sends
// the owner window the menu messages as Windows does, and posts the chosen command.
// Everything it needs of windows comes through MenuSessionHost, so it runs on scripted input.
#pragma once

#include <cstddef>
#include <functional>

#include "display/framebuffer.h"
#include "win32/linux/input_event.h"
#include "win32/win32_api.h"

struct MenuSessionHost {
    HWND window = nullptr; // the owner: receives every menu message
    HMENU bar = nullptr;
    RECT bar_rect{0, 0, 0, 0}; // framebuffer pixels
    // The owner's framebuffer now, or null once the window is gone (the session then ends).
    std::function<Framebuffer*()> framebuffer;
    // The next input event, waiting for it if need be; false when no more input will come.
    std::function<bool(InputEvent*)> next_input;
    // An event the session does not consume (it ends the session): queue it again.
    std::function<void(const InputEvent&)> give_back;
    // The framebuffer point of an event of another window or of none (screen coordinates);
    // false when the point is not over the owner's framebuffer.
    std::function<bool(const InputEvent&, POINT*)> owner_point;
    std::function<LRESULT(UINT, WPARAM, LPARAM)> send;
    std::function<void(UINT, WPARAM, LPARAM)> post;
    std::function<void(const RECT&)> present;
};

enum class MenuSessionStart { mouse, keyboard };

// Runs the session to its end. For a mouse start, `start_point` is the framebuffer point of
// the button press on the bar. A keyboard start with a `start_character` (Alt and a letter)
// opens the heading whose mnemonic it is, or ends at once when none is. Returns the chosen
// command identifier, or 0 when cancelled (the command has already been posted).
UINT run_menu_session(const MenuSessionHost& host, MenuSessionStart start, POINT start_point,
                      uint32_t start_character = 0);

// True while a session runs: a menu is open.
bool menu_session_running();
