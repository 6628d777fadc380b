// The game's window: its handle, and what it does for the rules.
#pragma once

#include <cstdint>
#include <string>

#include "game/rules/window_calls.h"
#include "win32/win32_api.h"

// The game's top-level window, set once when the window opens.
extern HWND GAME_WINDOW;

// The sound of a five in a row, through the platform's beep: 1000 Hz for 250 ms.
void sound_five_beep();

// A cell's text and colours through the toolkit, told to the board's description too: what
// the rules and the game show on the board goes through these.
int32_t write_cell_text(int32_t gadget, const std::string& text);
void apply_cell_colours(int32_t gadget, uint32_t background, uint32_t text, ColourSetting kind);

// The rules' calls answered by the two above and the beep; the window hands them to the
// rules when it opens.
extern const WindowCalls toolkit_window;
