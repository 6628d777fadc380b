// The game's window: its handle, and what it does for the rules.
#pragma once

#include "game/rules/window_calls.h"
#include "win32/win32_api.h"

// The game's top-level window, set once when the window opens.
extern HWND GAME_WINDOW;

// The sound of a five in a row, through the platform's beep: 1000 Hz for 250 ms.
void sound_five_beep();

// The rules' calls answered by the toolkit and the beep above; the window hands them to the
// rules when it opens.
extern const WindowCalls toolkit_window;
