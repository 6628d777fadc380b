// The registry's records as windows: the current window (where new gadgets go), the window of
// a gadget number and the number of a window, and the colour record of a window. The registry
// itself keeps only keys, so it needs no platform; these give its keys their window type.
#pragma once

#include <cstdint>

#include "toolkit/registry.h"
#include "win32/win32_api.h"

HWND current_window();
int32_t set_current_window(HWND window);
int32_t create_colour_record(HWND window, uint32_t background, uint32_t text);
HWND gadget_handle(RegistryKey gadget);
RegistryKey gadget_number_of(HWND window);
