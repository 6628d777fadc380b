// Top-level windows: each with a class of its own, centred on the screen, moved and sized.
#pragma once

#include <cstdint>
#include <string>

#include "win32/win32_api.h"

// The argument that leaves a coordinate or size unchanged.
constexpr int32_t keep_value = 999999;

// Registers a new class "CLASSCLASS_" + hh:mm:ss + counter, creates the window and makes it
// the current window. Returns 0 when the class or the window cannot be made.
HWND open_top_window(const std::string& title, int32_t x, int32_t y, int32_t width, int32_t height,
                     uint32_t style, uint32_t extended_style);
int32_t centre_on_screen(HWND window);
int32_t move_and_size_window(HWND window, int32_t x, int32_t y, int32_t width, int32_t height);
