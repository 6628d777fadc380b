// The window toolkit as its users see it: gadgets named by numbers, their text and colours,
// menus, top-level windows and the event pump. The game includes this header only.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/platform/win32_api.h"

// Registry keys hold gadget numbers, colours and handles, so they are pointer-sized.
using RegistryKey = intptr_t;

// Top-level windows.
HWND open_top_window(const std::string& title, int32_t x, int32_t y, int32_t width,
                     int32_t height, uint32_t style, uint32_t extended_style);
int32_t centre_on_screen(HWND window);
int32_t move_and_size_window(HWND window, int32_t x, int32_t y, int32_t width, int32_t height);
constexpr int32_t keep_value = 999999;

// Static-text gadgets and gadget text.
HWND create_text_gadget(int32_t gadget, int32_t x, int32_t y, int32_t width, int32_t height,
                        const std::string& text, uint32_t style);
int32_t write_gadget_text(int32_t gadget, const std::string& text);
std::string read_gadget_text(int32_t gadget);

// Gadget colours: kind 1 background, 2 text colour, 3 both.
void apply_gadget_colours(int32_t gadget, uint32_t background, uint32_t text, int32_t kind);

// Gadget registration and release.
int32_t register_gadget(RegistryKey gadget, HWND window);
void release_gadget(RegistryKey gadget);

// Menus.
HMENU make_menu_bar();
HMENU add_menu_heading(HMENU bar, const std::string& title);
HMENU add_nested_menu(HMENU menu, const std::string& title);
int32_t append_menu_entry(int32_t identifier, HMENU menu, const std::string& text, uint32_t flags);
int32_t append_menu_entry(int32_t identifier, HMENU menu, const char* text, uint32_t flags);

// Event pump: 1025 gadget event, 1026 menu event, otherwise the message number, 0 none.
constexpr int32_t gadget_event = 1025;
constexpr int32_t menu_event = 1026;
constexpr int32_t close_event = 16;
int32_t wait_for_event();
int32_t poll_event();
int32_t event_item();
