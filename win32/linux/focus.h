// Focus and activation (focus.cpp) as input and window destruction change them.
#pragma once

#include "win32/win32_api.h"

namespace subset {

// Activation when a click reaches an inactive top-level window.
void activate_window(HWND top_level, WORD how);

// Focus and activation bookkeeping when a window goes away.
void forget_window_focus(HWND window);

} // namespace subset
