// The one header through which the toolkit and the game reach the platform: the system's
// headers on Windows, our own declarations of the same Win32 subset everywhere else.
#pragma once

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
// windows.h first: the other headers build on its declarations.
// clang-format off
#include <windows.h>
#include <commctrl.h>
#include <richedit.h>
// clang-format on
#else
#include "win32/declarations/win32_commctrl.h"
#include "win32/declarations/win32_constants.h"
#include "win32/declarations/win32_types.h"
#include "win32/declarations/win32_user.h"
// Drawing and menus: brushes, device-context colours, fills, text, system colours, menus.
#include "win32/declarations/gdi.h"
#include "win32/declarations/menu.h"
#endif
