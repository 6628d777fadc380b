// Menus as the rest of the Linux Win32 subset sees them: the bar's height, painting the bar,
// the modal menu session, and where each item is shown on screen.
#pragma once

#include <cstddef>
#include <cstdint>

#include "display/framebuffer.h"
#include "win32/win32_api.h"

// Height of a one-line menu bar in pixels (Windows 10 look).
constexpr int menu_bar_height = 20;

// True when `menu` names a live menu (bar or pop-up).
bool menu_is_valid(HMENU menu);

// Paints the bar `menu` into `bar_rect` (framebuffer pixels): light background, the
// headings' texts left to right; `hot_position` (or -1) is drawn highlighted.
// A null or bad menu paints the empty bar background.
void menu_paint_bar(HMENU menu, Framebuffer& framebuffer, const RECT& bar_rect,
                    int hot_position = -1);

// The menu session for a click on the bar of top-level window `window` at `screen_point`
// (what DefWindowProcA runs for WM_SYSCOMMAND SC_MOUSEMENU). Sends WM_ENTERMENULOOP,
// WM_INITMENU, WM_INITMENUPOPUP, WM_MENUSELECT ... WM_EXITMENULOOP as Windows does, takes
// input until an entry is chosen or the menu is cancelled, restores the pixels it drew
// over, and POSTS WM_COMMAND(MAKEWPARAM(id, 0), 0) for a chosen entry. Returns when the
// session is over; in the headless backend, running out of input cancels the session.
void menu_track_bar_click(HWND window, POINT screen_point);

// The same session opened from the keyboard: by the menu key (F10 or Alt, `character` 0) with
// the first heading selected and nothing dropped down yet, or by Alt and a character, which
// opens the heading whose mnemonic it is (or, when none is, tells the window with WM_MENUCHAR
// and ends at once).
void menu_track_keyboard(HWND window, uint32_t character);

// The screen rectangle of item `position` of `menu` as shown on `window`: a heading of the
// window's bar, an entry of a drop-down, or an entry of a sub-menu at any depth, placed
// where it is (or will be) shown once its menu is opened through its parents.
// False when `menu` is not reachable from the window's bar or has no such item.
bool menu_item_screen_rect(HWND window, HMENU menu, uint32_t position, RECT* screen_rect);
