// The one header through which the toolkit and the game reach the platform: the system's
// headers on Windows, our own declarations of the same Win32 subset everywhere else.
#pragma once

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <commctrl.h>
#include <richedit.h>
#else
#include "toolkit/platform/win32_types.h"
#include "toolkit/platform/win32_constants.h"
#include "toolkit/platform/win32_commctrl.h"
#include "toolkit/platform/win32_user.h"
// Drawing and menus: brushes, device-context colours, fills, text, system colours, menus.
#include "toolkit/platform/gdi.h"
#include "toolkit/platform/menu.h"
#endif
