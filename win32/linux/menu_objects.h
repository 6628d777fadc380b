// The menu table shared by the menu source files: menus and their items behind handles that
// detect destroyed and never-made values.
#pragma once

#include <string>
#include <vector>

#include "win32/declarations/menu.h"

namespace menu {

struct Item {
    UINT flags = 0;  // MF_ flags: MF_POPUP, MF_SEPARATOR, MF_GRAYED, MF_CHECKED ...
    UINT_PTR id = 0; // command identifier; for MF_POPUP the sub-menu handle
    HMENU sub_menu = nullptr;
    std::string text;

    bool is_separator() const { return (flags & MF_SEPARATOR) != 0; }
    bool opens_sub_menu() const { return (flags & MF_POPUP) != 0 && sub_menu != nullptr; }
    bool is_enabled() const { return (flags & (MF_GRAYED | MF_DISABLED)) == 0; }
};

struct Menu {
    bool is_bar = false;
    std::vector<Item> items;
};

// The menu behind a handle, or null for a destroyed or never-made one.
Menu* find(HMENU handle);
// The same, setting the last error ERROR_INVALID_MENU_HANDLE when there is none.
Menu* find_or_fail(HMENU handle);

} // namespace menu
