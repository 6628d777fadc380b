// Where windows are (window_geometry.cpp): screen positions, non-client sizes and the size
// limits, for the files that move, size, hit-test and paint windows.
#pragma once

#include "win32/win32_api.h"

namespace subset {

struct Window;

// SetWindowPos tells the default processing of WM_WINDOWPOSCHANGED whether the client area
// moved or changed size with these flags in WINDOWPOS, as Windows does (they are not public).
constexpr UINT client_size_unchanged = 0x0800;
constexpr UINT client_position_unchanged = 0x1000;

// Geometry helpers (all in screen coordinates unless said otherwise).
POINT client_origin_on_screen(const Window& window);
RECT window_rect_on_screen(const Window& window);
bool is_visible_on_screen(const Window& window); // the window and all its ancestors are visible

// Where a window stands: a child's sizing frame is thinner, and only a top-level window has a
// menu bar.
enum class WindowLevel { top_level, child };

// The thickness of the frame a window of this style has on each side (its sizing or fixed
// frame or its border), without the edges of WS_EX_CLIENTEDGE and WS_EX_STATICEDGE.
int frame_of(DWORD style, DWORD extended_style, WindowLevel level);

// Non-client sizes that surround the client area of a window with this style (and, at the top
// level, a menu bar of this height).
RECT non_client_insets(DWORD style, DWORD extended_style, WindowLevel level, int menu_bar_height);

// Whether a window of this style is held within the size limits it gives for WM_GETMINMAXINFO
// when it is made, moved or sized: overlapped windows, and any window with a sizing frame.
bool is_held_to_size_limits(DWORD style);

// The size limits a window gives for WM_GETMINMAXINFO, starting from the system's defaults for
// it: the screen (a child: its parent's client area) with the window's frame around it.
MINMAXINFO ask_size_limits(HWND handle);

// Holds the new size of a WM_WINDOWPOSCHANGING within the window's limits, where its style says
// so and the size changes at all.
void apply_size_limits(Window& window, WINDOWPOS& position);

} // namespace subset
