// The record behind every window and the lookups by handle, shared by the files of the subset
// that implement windows (window.cpp owns them): classes, painting, input, messages and the
// built-in controls.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "display/framebuffer.h"
#include "win32/linux/child_list.h"
#include "win32/linux/sibling_list.h"
#include "win32/win32_api.h"

namespace subset {

struct WindowClass;

// Scroll position and range of one scroll bar (a window's own bars, or a ScrollBar control).
struct ScrollState {
    int minimum = 0;
    int maximum = 100;
    UINT page = 0;
    int position = 0;
    bool exists = false;
};

struct Property {
    std::string name;
    HANDLE value = nullptr;
};

struct Window {
    HWND handle = nullptr;
    WindowClass* window_class = nullptr;
    WNDPROC procedure = nullptr;
    DWORD style = 0;
    DWORD extended_style = 0;
    HWND parent = nullptr;
    ChildList children;              // z order: the first is on top
    SiblingLinks<Window> siblings{}; // the place in the parent's children or the top-level list
    GridPlace grid_place{};          // the place on the grid of the parent's children
    // The outer rectangle, in the parent's client coordinates (screen for a top-level window),
    // and the client area in the same coordinates.
    RECT window_rect{};
    RECT client_rect{};
    std::string text;
    LONG_PTR identifier = 0; // control identifier of a child window
    HMENU menu = nullptr;    // menu bar of a top-level window
    HINSTANCE instance = nullptr;
    LONG_PTR user_data = 0;
    std::vector<BYTE> extra; // window extra bytes
    std::vector<Property> properties;
    // Painting: the part of the client area (client coordinates) waiting to be painted.
    bool needs_paint = false;
    bool needs_erase = false;
    RECT update_rect{};
    // Built-in controls and scroll bars.
    HFONT font = nullptr;
    ScrollState horizontal_bar;
    ScrollState vertical_bar;
    ScrollState control_bar;
    bool created = false;    // WM_CREATE succeeded
    bool destroying = false; // DestroyWindow has begun
    bool shown_once = false;
    // Top-level windows only: menu bar and client area as shown.
    std::unique_ptr<Framebuffer> framebuffer;
    int menu_bar_height = 0;
    RECT presented_dirty{}; // framebuffer area waiting to be presented
};

// The window named by a handle, or null (and last error ERROR_INVALID_WINDOW_HANDLE).
Window* find_window(HWND handle);
// The same without touching the last error.
Window* peek_window(HWND handle);

// Every live top-level window, oldest first.
const SiblingList<Window>& top_level_windows();

// Sets a window's client area (the parent's client coordinates), and its place among the
// parent's children.
void set_client_rect(Window& window, const RECT& client);

} // namespace subset
