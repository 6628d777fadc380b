// Building menus on the current window.
#include "toolkit/menus.h"

#include "toolkit/gadget_registration.h"
#include "toolkit/registry.h"
#include "win32/portable.h"

namespace {

// As an insert position, -1 makes the entry go at the end of the menu.
constexpr UINT at_the_end = 0xFFFFFFFF;
constexpr UINT popup_entry = MF_POPUP | MF_STRING | MF_BYCOMMAND;

HMENU insert_drop_down(HMENU menu, const std::string& title) {
    HMENU drop_down = CreatePopupMenu();
    // With MF_POPUP, the drop-down menu's handle takes the place of the entry identifier.
    insert_menu_utf8(menu, at_the_end, popup_entry, reinterpret_cast<UINT_PTR>(drop_down),
                     title.c_str());
    return drop_down;
}

} // namespace

// The bar is registered as a gadget under its own handle's key.
HMENU make_menu_bar() {
    HMENU bar = CreateMenu();
    // The bar is remembered as a pair (bar, the window current now); it is never released.
    register_gadget(key_of(bar), current_window());
    return bar;
}

HMENU add_menu_heading(HMENU bar, const std::string& title) {
    HMENU drop_down = insert_drop_down(bar, title);
    // The bar is attached to whatever window is current when the heading is added, which may
    // differ from the window it was registered with.
    SetMenu(current_window(), bar);
    return drop_down;
}

HMENU add_nested_menu(HMENU menu, const std::string& title) {
    return insert_drop_down(menu, title);
}

int32_t append_menu_entry(int32_t identifier, HMENU menu, const std::string& text, uint32_t flags) {
    return append_menu_entry(identifier, menu, text.c_str(), flags);
}

int32_t append_menu_entry(int32_t identifier, HMENU menu, const char* text, uint32_t flags) {
    // The identifier becomes the entry's command number, which a menu event reports as its item;
    // the result is append_menu_utf8's.
    return append_menu_utf8(menu, flags, static_cast<UINT_PTR>(identifier), text);
}
