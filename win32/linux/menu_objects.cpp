// Menus and their items in the Linux Win32 subset: creation, insertion, queries, destruction.
//
// Notes: an item found by command is searched for in sub-menus too, as on Windows. A pop-up
// cannot be inserted into itself or into one of its own sub-menus (that would loop forever
// when drawn); such an insertion fails. Bitmap and owner-drawn items are kept as text items.
#include "win32/linux/menu_objects.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

#include "win32/linux/handle_table.h"
#include "win32/linux/menu_internal.h"
#include "win32/win32_api.h"

namespace menu {
namespace {

using subset::handle_value;
using subset::HandleKind;
using subset::HandleTable;

// One table per process: menus are process objects, used from the one user-interface thread.
HandleTable<Menu>& table() {
    // The table is a function-local static, so it is built on first use and every caller in the
    // process shares the same one.
    static HandleTable<Menu> menus;
    return menus;
}

enum class MenuKind { popup, bar };

HMENU make(MenuKind kind) {
    auto menu = std::make_unique<Menu>();
    menu->is_bar = kind == MenuKind::bar;
    // The table returns a 32-bit value, and the handle is that value widened to pointer size.
    // find() turns it back through handle_value, so no real pointer ever leaves this file.
    const uint32_t value = table().insert(HandleKind::menu, std::move(menu));
    return reinterpret_cast<HMENU>(static_cast<uintptr_t>(value));
}

// Where an item named by position or (recursively) by command lives.
struct Place {
    Menu* menu = nullptr;
    size_t index = 0;
};

// By position, only the owner's own items count. By command, the owner's own items are checked
// before any sub-menu, and then sub-menus are searched depth first in item order. Pop-up items and
// separators never match a command, because a pop-up's id holds its sub-menu handle. Only the
// outermost call sets the last error for a bad handle, and the search gives up past 64 levels.
Place locate(HMENU handle, UINT item, UINT flags, int depth = 0) {
    Menu* owner = depth == 0 ? find_or_fail(handle) : find(handle);
    if (owner == nullptr || depth > 64) return {};
    if ((flags & MF_BYPOSITION) != 0) {
        // A position equal to the item count is already out of range: position 3 in a three-item
        // menu fails.
        if (item >= owner->items.size()) return {};
        return Place{owner, item};
    }
    for (size_t index = 0; index < owner->items.size(); ++index) {
        const Item& entry = owner->items[index];
        if (!entry.opens_sub_menu() && !entry.is_separator() && entry.id == item)
            return Place{owner, index};
    }
    for (const Item& entry : owner->items) {
        if (entry.opens_sub_menu()) {
            if (Place found = locate(entry.sub_menu, item, flags, depth + 1); found.menu != nullptr)
                return found;
        }
    }
    return {};
}

// True when `inner` is `outer` or one of its sub-menus at any depth.
bool contains(HMENU outer, HMENU inner, int depth = 0) {
    // Equality is tested before the lookup, so a menu always contains itself, even when its handle
    // is no longer in the table.
    if (outer == inner) return true;
    const Menu* owner = find(outer);
    if (owner == nullptr || depth > 64) return false;
    return std::any_of(owner->items.begin(), owner->items.end(), [&](const Item& entry) {
        return entry.opens_sub_menu() && contains(entry.sub_menu, inner, depth + 1);
    });
}

// Insert-mode flags are stripped, so an item keeps only its kind and look. For MF_POPUP, item_id
// is read as the sub-menu handle. It must name a live menu that does not contain `menu`, which
// rejects putting a pop-up inside itself or its descendants. Text is stored only for a non-null
// string when none of MF_SEPARATOR, MF_BITMAP or MF_OWNERDRAW is set.
bool make_item(HMENU menu, UINT flags, UINT_PTR item_id, LPCSTR text, Item* item) {
    item->flags =
        flags & ~(MF_BYPOSITION | MF_INSERT | MF_CHANGE | MF_APPEND | MF_DELETE | MF_REMOVE);
    if ((flags & MF_POPUP) != 0) {
        auto sub_menu = reinterpret_cast<HMENU>(item_id);
        if (find(sub_menu) == nullptr || contains(sub_menu, menu)) return false;
        item->sub_menu = sub_menu;
    }
    item->id = item_id;
    const bool has_text = (flags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW)) == 0;
    if (has_text && text != nullptr) item->text = text;
    return true;
}

void destroy(HMENU handle, int depth) {
    Menu* owner = find(handle);
    if (owner == nullptr || depth > 64) return;
    // The sub-menu handles are copied out first, because removing the menu from the table frees it
    // and its items. A sub-menu reached twice, or already destroyed, fails find() on the later
    // visit and is skipped.
    std::vector<HMENU> sub_menus;
    for (const Item& entry : owner->items) {
        if (entry.opens_sub_menu()) sub_menus.push_back(entry.sub_menu);
    }
    table().remove(handle_value(handle));
    for (HMENU sub_menu : sub_menus)
        destroy(sub_menu, depth + 1);
}

} // namespace

Menu* find_or_fail(HMENU handle) {
    Menu* found = find(handle);
    if (found == nullptr) SetLastError(ERROR_INVALID_MENU_HANDLE);
    return found;
}

Menu* find(HMENU handle) {
    return table().find(handle_value(handle));
}

} // namespace menu

// Unlike IsMenu, this returns a plain bool.
bool menu_is_valid(HMENU menu) {
    return menu::find(menu) != nullptr;
}

HMENU WINAPI CreateMenu(void) {
    return menu::make(menu::MenuKind::bar);
}
HMENU WINAPI CreatePopupMenu(void) {
    return menu::make(menu::MenuKind::popup);
}

// IsMenu uses find rather than find_or_fail, so an invalid handle leaves the last error untouched.
BOOL WINAPI IsMenu(HMENU menu) {
    return menu::find(menu) != nullptr ? TRUE : FALSE;
}

BOOL WINAPI DestroyMenu(HMENU menu) {
    if (menu::find_or_fail(menu) == nullptr) return FALSE;
    menu::destroy(menu, 0);
    return TRUE;
}

// A position of -1 appends whatever the flags are. By position, a position past the end is
// clamped: 10 in a three-item menu inserts at index 3. By command, the new item goes just before
// the matched item, inside whichever menu holds it, sub-menus included.
BOOL WINAPI InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR item_id, LPCSTR text) {
    menu::Menu* owner = menu::find_or_fail(menu);
    if (owner == nullptr) return FALSE;
    menu::Item item;
    if (!menu::make_item(menu, flags, item_id, text, &item)) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    if (position == static_cast<UINT>(-1)) {
        owner->items.push_back(std::move(item));
        return TRUE;
    }
    if ((flags & MF_BYPOSITION) != 0) {
        const size_t index = std::min<size_t>(position, owner->items.size());
        owner->items.insert(owner->items.begin() + static_cast<ptrdiff_t>(index), std::move(item));
        return TRUE;
    }
    const menu::Place place = menu::locate(menu, position, flags);
    if (place.menu == nullptr) return FALSE;
    place.menu->items.insert(place.menu->items.begin() + static_cast<ptrdiff_t>(place.index),
                             std::move(item));
    return TRUE;
}

BOOL WINAPI AppendMenuA(HMENU menu, UINT flags, UINT_PTR item_id, LPCSTR text) {
    // MF_BYPOSITION is added, but the -1 position takes the append branch before the flag is
    // looked at.
    return InsertMenuA(menu, static_cast<UINT>(-1), flags | MF_BYPOSITION, item_id, text);
}

BOOL WINAPI RemoveMenu(HMENU menu, UINT position, UINT flags) {
    const menu::Place place = menu::locate(menu, position, flags);
    if (place.menu == nullptr) return FALSE;
    // Only the item is dropped, and a sub-menu it opened stays alive under its handle.
    place.menu->items.erase(place.menu->items.begin() + static_cast<ptrdiff_t>(place.index));
    return TRUE;
}

BOOL WINAPI DeleteMenu(HMENU menu, UINT position, UINT flags) {
    const menu::Place place = menu::locate(menu, position, flags);
    if (place.menu == nullptr) return FALSE;
    // The sub-menu handle is read before erase, because erasing invalidates the item.
    const HMENU sub_menu = place.menu->items[place.index].opens_sub_menu()
                               ? place.menu->items[place.index].sub_menu
                               : nullptr;
    place.menu->items.erase(place.menu->items.begin() + static_cast<ptrdiff_t>(place.index));
    // DestroyMenu tears down the sub-menu and every menu below it.
    if (sub_menu != nullptr) DestroyMenu(sub_menu);
    return TRUE;
}

int WINAPI GetMenuItemCount(HMENU menu) {
    const menu::Menu* owner = menu::find_or_fail(menu);
    return owner == nullptr ? -1 : static_cast<int>(owner->items.size());
}

UINT WINAPI GetMenuItemID(HMENU menu, int position) {
    const menu::Menu* owner = menu::find_or_fail(menu);
    // The same -1 result stands for both a bad position and a pop-up item, which has no command
    // id.
    if (owner == nullptr || position < 0 || static_cast<size_t>(position) >= owner->items.size()) {
        return static_cast<UINT>(-1);
    }
    const menu::Item& item = owner->items[static_cast<size_t>(position)];
    return item.opens_sub_menu() ? static_cast<UINT>(-1) : static_cast<UINT>(item.id);
}

HMENU WINAPI GetSubMenu(HMENU menu, int position) {
    const menu::Menu* owner = menu::find_or_fail(menu);
    if (owner == nullptr || position < 0 || static_cast<size_t>(position) >= owner->items.size())
        return nullptr;
    const menu::Item& item = owner->items[static_cast<size_t>(position)];
    return item.opens_sub_menu() ? item.sub_menu : nullptr;
}

int WINAPI GetMenuStringA(HMENU menu, UINT item, LPSTR buffer, int buffer_size, UINT flags) {
    const menu::Place place = menu::locate(menu, item, flags);
    if (place.menu == nullptr) return 0;
    const std::string& text = place.menu->items[place.index].text;
    // With no buffer, the full text length is returned, not counting the terminator.
    if (buffer == nullptr || buffer_size <= 0) return static_cast<int>(text.size());
    // The text is truncated to leave room for the terminator: "Open" into a 3-byte buffer copies
    // "Op" and returns 2.
    const size_t copied = std::min(text.size(), static_cast<size_t>(buffer_size - 1));
    std::memcpy(buffer, text.data(), copied);
    buffer[copied] = '\0';
    return static_cast<int>(copied);
}

UINT WINAPI GetMenuState(HMENU menu, UINT item, UINT flags) {
    const menu::Place place = menu::locate(menu, item, flags);
    if (place.menu == nullptr) return static_cast<UINT>(-1);
    const menu::Item& entry = place.menu->items[place.index];
    UINT state = entry.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR | MF_POPUP |
                                MF_MENUBREAK | MF_MENUBARBREAK | MF_HILITE | MF_DEFAULT);
    // A separator can never be chosen: it reads as grayed and disabled.
    if (state & MF_SEPARATOR) state |= MF_GRAYED | MF_DISABLED;
    if (entry.opens_sub_menu()) {
        // For a pop-up, the sub-menu's item count sits above bit 8 and the state flags in the low
        // byte. A five-item sub-menu with only MF_POPUP (0x10) gives 0x510.
        return (static_cast<UINT>(GetMenuItemCount(entry.sub_menu)) << 8) | (state & 0xFF);
    }
    return state;
}

UINT WINAPI EnableMenuItem(HMENU menu, UINT item, UINT enable) {
    // The `enable` argument also serves as the locate flags, so MF_BYPOSITION in it picks the item
    // by position. Only the grayed and disabled bits are replaced and returned.
    const menu::Place place = menu::locate(menu, item, enable);
    if (place.menu == nullptr) return static_cast<UINT>(-1);
    menu::Item& entry = place.menu->items[place.index];
    const UINT previous = entry.flags & (MF_GRAYED | MF_DISABLED);
    entry.flags = (entry.flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    return previous;
}

DWORD WINAPI CheckMenuItem(HMENU menu, UINT item, UINT check) {
    const menu::Place place = menu::locate(menu, item, check);
    if (place.menu == nullptr) return static_cast<DWORD>(-1);
    menu::Item& entry = place.menu->items[place.index];
    const DWORD previous = entry.flags & MF_CHECKED;
    // Only MF_CHECKED is changed. The previous check bit is returned, or -1 when the item is not
    // found.
    entry.flags = (entry.flags & ~static_cast<UINT>(MF_CHECKED)) | (check & MF_CHECKED);
    return previous;
}
