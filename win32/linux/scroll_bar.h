// The built-in "ScrollBar" control (scroll_bar.cpp), registered with the built-in classes.
#pragma once

#include "win32/win32_api.h"

namespace subset {

LRESULT CALLBACK scroll_bar_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace subset
