// Menus: a bar on the current window, drop-down menus, sub-menus and numbered entries.
#pragma once

#include <cstdint>
#include <string>

#include "win32/win32_api.h"

HMENU make_menu_bar();
HMENU add_menu_heading(HMENU bar, const std::string& title);
HMENU add_nested_menu(HMENU menu, const std::string& title);
int32_t append_menu_entry(int32_t identifier, HMENU menu, const std::string& text, uint32_t flags);
int32_t append_menu_entry(int32_t identifier, HMENU menu, const char* text, uint32_t flags);
