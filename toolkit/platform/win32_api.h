// The one header through which the toolkit and the game reach the platform: the system's
// headers on Windows, our own declarations of the same Win32 subset everywhere else.
#pragma once

#ifdef _WIN32
#include <windows.h>
#include <commctrl.h>
#else
#include <cstdint>

// Handles are opaque pointers, as on Windows, so that each kind is a distinct type.
#define TIRREL_DECLARE_HANDLE(name)                                                        \
    struct name##__ {                                                                      \
        int unused;                                                                        \
    };                                                                                     \
    typedef struct name##__* name

TIRREL_DECLARE_HANDLE(HWND);
TIRREL_DECLARE_HANDLE(HMENU);
#endif
