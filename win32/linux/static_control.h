// The built-in "Static" control (static_control.cpp), registered with the built-in classes.
#pragma once

#include "win32/win32_api.h"

namespace subset {

LRESULT CALLBACK static_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace subset
