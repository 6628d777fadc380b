// Static-text gadgets: one-line texts that report clicks, and the text of any gadget.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/gadget_windows.h"
#include "win32/win32_api.h"

// The colours of a new static-text gadget: light grey background, black text.
constexpr uint32_t default_gadget_background = 0xF0F0F0;
constexpr uint32_t default_gadget_text_colour = 0;

// Creates a static control in the current window whose control identifier is the gadget
// number, registers it with the default colour record, and returns its handle (0 on failure).
HWND create_text_gadget(int32_t gadget, int32_t x, int32_t y, int32_t width, int32_t height,
                        const std::string& text, uint32_t style);
int32_t write_gadget_text(int32_t gadget, const std::string& text);
std::string read_gadget_text(int32_t gadget);

// `count` characters of the buffer, or those before the first NUL when the count is 0.
std::string text_from_chars(const char* buffer, int32_t count);

// Gadget -1 chooses the font of later gadgets (font -1: the platform's standard font);
// any other gadget number is sent the font now. Returns the platform's result, or 0.
constexpr intptr_t choose_for_new_gadgets = -1;
constexpr intptr_t no_chosen_font = -1;
LRESULT choose_gadget_font(RegistryKey gadget, intptr_t font);
