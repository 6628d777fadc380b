// The records behind window classes and windows, shared by the files of the subset that
// implement them (classes, windows, painting, input, messages, built-in controls).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <cstddef>

#include "display/framebuffer.h"
#include "win32/linux/child_list.h"
#include "win32/linux/sibling_list.h"
#include "win32/win32_api.h"

namespace subset {

// SetWindowPos tells the default processing of WM_WINDOWPOSCHANGED whether the client area
// moved or changed size with these flags in WINDOWPOS, as Windows does (they are not public).
constexpr UINT client_size_unchanged = 0x0800;
constexpr UINT client_position_unchanged = 0x1000;

struct WindowClass {
    std::string name; // as registered: what GetClassNameA reports
    UINT style = 0;
    WNDPROC procedure = nullptr;
    int class_extra = 0;
    int window_extra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HICON small_icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    std::string menu_name;
    ATOM atom = 0;
    bool built_in = false;
    std::vector<BYTE> extra; // class extra bytes
};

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

// The class of a name or atom (MAKEINTATOM), registered or built in; null when none.
WindowClass* find_class(LPCSTR name_or_atom);

// Procedures of the built-in classes.
LRESULT CALLBACK static_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK scroll_bar_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Sets a window's client area (the parent's client coordinates), and its place among the
// parent's children.
void set_client_rect(Window& window, const RECT& client);

// Geometry helpers (all in screen coordinates unless said otherwise).
POINT client_origin_on_screen(const Window& window);
RECT window_rect_on_screen(const Window& window);
bool is_visible_on_screen(const Window& window); // the window and all its ancestors are visible

// Non-client sizes that surround the client area of a window with this style (and a menu bar
// of this height).
RECT non_client_insets(DWORD style, DWORD extended_style, bool child, int menu_bar_height);

// Clamps a new size to the window's limits (WM_GETMINMAXINFO) for sizeable top-level windows.
// The size limits a sizeable top-level window gives for WM_GETMINMAXINFO, starting from the
// system's defaults.
MINMAXINFO ask_size_limits(HWND handle);
void apply_size_limits(Window& window, WINDOWPOS& position);

// Painting entry points used by windows and input.
// Whether the invalidated area is erased before it is painted, and whether the window's
// children in the area are invalidated too.
enum class Erase { keep_background, background };
enum class Reach { window_only, with_children };
void invalidate_window(Window& window, const RECT* client_area, Erase erase, Reach reach);
void paint_menu_bar(Window& top_level);
HWND window_needing_paint(HWND filter); // parents before children; null when none
void forget_presented(HWND top_level);

// Mark the queue as having something new (QS_* bits), which wakes WaitMessage.
void note_queue_change(UINT bits);
// The thread has looked at its queue, as PeekMessageA does: nothing in it is new any more.
void note_queue_looked();

// Remove every queued message addressed to a destroyed window.
void drop_messages_of(HWND window);
void drop_input_of(HWND window);

// The next input event turned into a message (hit testing and the messages sent on the way
// happen here, once per event), if one matches the filter. Null filter: any window.
// Whether the message found is taken off the queue (PM_REMOVE) or left for the next look.
enum class Removal { leave, remove };
bool next_input_message(HWND filter, UINT minimum, UINT maximum, Removal removal, MSG* message);
bool input_pending();
uint32_t current_key_modifiers(); // input_shift | input_control | input_alt
bool message_matches(const MSG& message, HWND filter, UINT minimum, UINT maximum);

// Activation when a click reaches an inactive top-level window.
void activate_window(HWND top_level, WORD how);

// Focus and activation bookkeeping when a window goes away.
void forget_window_focus(HWND window);

// Last-error helper.
void set_last_error(DWORD error);

inline HWND hwnd_of(uint32_t value) {
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(value));
}

} // namespace subset
