// Painting entry points (painting.cpp) used by windows, geometry and the message queue.
#pragma once

#include "win32/win32_api.h"

namespace subset {

struct Window;

// Whether the invalidated area is erased before it is painted, and whether the window's
// children in the area are invalidated too.
enum class Erase { keep_background, background };
enum class Reach { window_only, with_children };
void invalidate_window(Window& window, const RECT* client_area, Erase erase, Reach reach);
void paint_menu_bar(Window& top_level);
HWND window_needing_paint(HWND filter); // parents before children; null when none
void forget_presented(HWND top_level);

} // namespace subset
