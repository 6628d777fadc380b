// Giving a gadget number to a window, and releasing a gadget with all the toolkit keeps for it.
#pragma once

#include <cstdint>

#include "toolkit/gadget_windows.h"
#include "win32/win32_api.h"

// Releases whatever gadget holds the number, then records (number, window). Returns 1.
int32_t register_gadget(RegistryKey gadget, HWND window);

// Drops the gadget's properties and colour record, destroys its window and frees its number.
void release_gadget(RegistryKey gadget);

// A step of release_gadget: frees a status bar's field array and removes its properties.
// The array named by "STATUSBARARRAY" is a block allocated with std::malloc.
void drop_status_bar_properties(RegistryKey gadget);

// The clean-up procedure a compound gadget keeps in "EXPLORERLISTFREEPROC".
using ExplorerListFreeProc = void (*)(intptr_t companion);
