// Windows: creation and destruction with their notifications, the window tree, window data
// (GetWindowLongPtrA and friends) and window text.
//
// Notes: children are kept in z order with the oldest on top, as dialogs order their
// controls. Owners of top-level windows are accepted and ignored. A window's messages all go
// to the one thread that uses the subset.
#include "win32/linux/window.h"

#include <algorithm>
#include <cstring>

#include "win32/linux/focus.h"
#include "win32/linux/gdi_internal.h"
#include "win32/linux/handle_table.h"
#include "win32/linux/menu_internal.h"
#include "win32/linux/message_queue.h"
#include "win32/linux/painting.h"
#include "win32/linux/system.h"
#include "win32/linux/window_class.h"
#include "win32/linux/window_geometry.h"
#include "win32/linux/window_internal.h"

namespace subset {
namespace {

// Every window of the process (one user-interface thread), named by its handle.
struct WindowTable {
    // Owns every window's record. A handle is the value that insert returned, and removing the
    // entry at the very end of destroy_tree is what makes IsWindow and peek_window fail for it.
    HandleTable<Window> windows;
    // Windows without a parent, appended as they are made; GetWindow walks this list for the
    // siblings of a top-level window.
    SiblingList<Window> top_levels;
    // Counts the windows placed with CW_USEDEFAULT, so that each one is set off from the last,
    // cycling through 8 places.
    int default_position_step = 0;
};

// A function-local static, so the table is made on first use.
WindowTable& table() {
    static WindowTable instance;
    return instance;
}

constexpr DWORD error_top_level_with_child_style = 1406;

// A handle is the table's 32-bit value widened to a pointer; no memory lies behind it.
HWND hwnd_of(uint32_t value) {
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(value));
}

// Only a child without WS_EX_NOPARENTNOTIFY tells its parent. The wParam packs the event in the
// low word and the identifier, cut to 16 bits, in the high word: event WM_CREATE with identifier
// 0x10005 gives a high word of 5.
void send_parent_notify(const Window& child, UINT event) {
    if ((child.extended_style & WS_EX_NOPARENTNOTIFY) || !(child.style & WS_CHILD)) return;
    SendMessageA(child.parent, WM_PARENTNOTIFY,
                 MAKEWPARAM(event, static_cast<WORD>(child.identifier)),
                 reinterpret_cast<LPARAM>(child.handle));
}

// When the parent's record is already gone, there is no list left to take the window out of.
void unlink(Window& window) {
    if (window.parent) {
        if (Window* parent = peek_window(window.parent)) parent->children.remove(window);
    } else {
        table().top_levels.remove(window);
    }
}

// Destroys a window and everything below it: WM_DESTROY goes to the window before its
// children, WM_NCDESTROY after them.
void destroy_tree(HWND handle) {
    // Each SendMessageA below can run code that destroys this window, so the record is looked up
    // again after every message and never kept across one.
    Window* window = peek_window(handle);
    if (!window) return;
    // Set before WM_DESTROY so that a DestroyWindow on this window from inside its own messages
    // returns TRUE at once instead of starting a second destruction.
    window->destroying = true;
    forget_window_focus(handle);
    SendMessageA(handle, WM_DESTROY, 0, 0);
    window = peek_window(handle);
    if (!window) return;
    // Children already marked destroying are being destroyed further up the stack, and that call
    // finishes them.
    for (HWND child : window->children.handles()) {
        Window* child_window = peek_window(child);
        if (child_window && !child_window->destroying) destroy_tree(child);
    }
    SendMessageA(handle, WM_NCDESTROY, 0, 0);
    window = peek_window(handle);
    if (!window) return;
    // The children left now were made during destruction; they go too, quietly.
    while (Window* child_window = window->children.last()) {
        if (child_window->destroying) {
            // Its destruction is under way further up the stack (its own WM_DESTROY destroyed
            // this window); that call finishes it, so it must not get WM_DESTROY again here.
            window->children.remove(*child_window);
            continue;
        }
        child_window->destroying = true;
        const HWND child = child_window->handle;
        destroy_tree(child);
        window = peek_window(handle);
        if (!window) return;
        // If the child's own destruction stopped early and left it linked, it is removed here so
        // that last() moves on and the loop cannot spin.
        if ((child_window = peek_window(child))) window->children.remove(*child_window);
    }
    // The record is erased only after everything else, so the window stays findable while its
    // queued messages, framebuffer, menu and display window are let go.
    unlink(*window);
    drop_messages_of(handle);
    if (window->framebuffer) gdi_forget_framebuffer(window->framebuffer.get());
    if (!window->parent) {
        if (window->menu && IsMenu(window->menu)) DestroyMenu(window->menu);
        forget_presented(handle);
        display_window_destroyed(display_window_of(handle));
    }
    table().windows.remove(handle_value(handle));
}

// With x as CW_USEDEFAULT both x and y are replaced, and with width as CW_USEDEFAULT both width
// and height are, whatever the other value was. The fourth default window gets a step of (3 % 8) *
// 26 = 78, so it lands at 138,40+78=118; the ninth wraps back to 60,40. On a 1920x1080 screen the
// default size is 1440x810.
void choose_default_geometry(int& x, int& y, int& width, int& height) {
    SIZE screen = screen_size();
    if (x == CW_USEDEFAULT) {
        int step = (table().default_position_step++ % 8) * 26;
        x = 60 + step;
        y = 40 + step;
    }
    if (width == CW_USEDEFAULT) {
        width = screen.cx * 3 / 4;
        height = screen.cy * 3 / 4;
    }
}

} // namespace

// Sets no error; find_window is the same lookup, but it also sets ERROR_INVALID_WINDOW_HANDLE on a
// miss.
Window* peek_window(HWND handle) {
    return table().windows.find(handle);
}

Window* find_window(HWND handle) {
    Window* window = peek_window(handle);
    if (!window) set_last_error(ERROR_INVALID_WINDOW_HANDLE);
    return window;
}

// For a child, the parent's child list is told that the window moved.
void set_client_rect(Window& window, const RECT& client) {
    window.client_rect = client;
    if (!window.parent) return;
    if (Window* parent = peek_window(window.parent)) parent->children.moved(window);
}

const SiblingList<Window>& top_level_windows() {
    return table().top_levels;
}

// Climbs through the parents; the result is null when the handle, or any ancestor on the way up,
// no longer exists.
HWND top_level_of(HWND handle) {
    Window* window = peek_window(handle);
    while (window && window->parent) {
        handle = window->parent;
        window = peek_window(handle);
    }
    return window ? handle : nullptr;
}

} // namespace subset

using namespace subset;

namespace {

// Refuses what Windows refuses before anything is made: an unknown class, a child without a
// parent, a parent or a menu that does not exist.
WindowClass* creation_class(LPCSTR class_name, DWORD style, HWND parent, HMENU menu_or_id) {
    // The order of the checks decides which error is reported when several apply.
    WindowClass* window_class = find_class(class_name);
    if (!window_class) {
        set_last_error(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    const bool child = (style & WS_CHILD) != 0;
    if (child && parent == nullptr) {
        set_last_error(error_top_level_with_child_style);
        return nullptr;
    }
    // find_window has already set ERROR_INVALID_WINDOW_HANDLE when it fails.
    if (parent != nullptr && !find_window(parent)) return nullptr;
    // For a child, menu_or_id is its identifier, so only a top-level window's menu is checked.
    if (!child && menu_or_id != nullptr && !menu_is_valid(menu_or_id)) {
        set_last_error(ERROR_INVALID_MENU_HANDLE);
        return nullptr;
    }
    return window_class;
}

// The styles and the place a window is made with, once the system's defaults are applied.
void apply_creation_defaults(DWORD& style, DWORD& extended_style, int& x, int& y, int& width,
                             int& height) {
    // Top-level windows always get WS_CLIPSIBLINGS, and a caption unless they are pop-ups.
    // WS_EX_WINDOWEDGE follows a full caption (both of its bits) or a sizing frame.
    if (!(style & WS_CHILD)) {
        // Overlapped windows always have a caption and border.
        style |= WS_CLIPSIBLINGS;
        if (!(style & WS_POPUP)) style |= WS_CAPTION;
        if ((style & WS_CAPTION) == WS_CAPTION || (style & WS_THICKFRAME))
            extended_style |= WS_EX_WINDOWEDGE;
        choose_default_geometry(x, y, width, height);
    } else {
        // A child given CW_USEDEFAULT is put at 0,0 or made 0 by 0, without the cascade of
        // top-level windows.
        if (x == CW_USEDEFAULT) x = y = 0;
        if (width == CW_USEDEFAULT) width = height = 0;
    }
    if (width < 0) width = 0;
    if (height < 0) height = 0;
}

// Makes the window's record and its handle, and links it to its parent or the top-level list.
HWND new_window(WindowClass* window_class, DWORD style, DWORD extended_style, HWND parent,
                HMENU menu_or_id, HINSTANCE instance) {
    // The record keeps the style without WS_VISIBLE, so the window stays hidden through
    // WM_NCCREATE and WM_CREATE; finish_creation shows it afterwards when the caller asked for
    // WS_VISIBLE.
    const bool child = (style & WS_CHILD) != 0;
    auto record = std::make_unique<Window>();
    Window* window = record.get();
    window->window_class = window_class;
    window->procedure = window_class->procedure;
    window->style = style & ~static_cast<DWORD>(WS_VISIBLE);
    window->extended_style = extended_style;
    window->parent = child ? parent : nullptr;
    window->instance = instance;
    // The same parameter is a child's identifier or a top-level window's menu, never both.
    window->identifier = child ? static_cast<LONG_PTR>(reinterpret_cast<uintptr_t>(menu_or_id)) : 0;
    window->menu = child ? nullptr : menu_or_id;
    window->menu_bar_height = window->menu ? menu_bar_height : 0;
    // The class's extra bytes start zeroed; GetWindowLongPtrA and the functions after it read and
    // write them by byte offset.
    window->extra.assign(static_cast<size_t>(window_class->window_extra), 0);
    const uint32_t value = table().windows.insert(HandleKind::window, std::move(record));
    // A value of 0 means the table could not take the record; nothing has been linked yet, so
    // there is nothing to undo.
    if (value == 0) {
        set_last_error(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    const HWND handle = hwnd_of(value);
    window->handle = handle;
    if (child) {
        // Cannot fail: creation_class checked the parent, and no message has been sent since.
        find_window(parent)->children.push_back(*window);
    } else {
        table().top_levels.push_back(*window);
        // Only a top-level window gets a framebuffer; the window rect and the display window
        // follow in set_up_client_area.
        window->framebuffer = std::make_unique<Framebuffer>();
    }
    return handle;
}

// WM_NCCALCSIZE gives the client area; a top-level window then gets its framebuffer and its
// window on the display. False when the window was destroyed meanwhile.
bool set_up_client_area(HWND handle, LPCSTR window_name) {
    // The procedure narrows the window rect to the client area. A reversed rect is collapsed to
    // zero width or height. The framebuffer also holds the menu bar: a 400x300 client area under a
    // menu gets a framebuffer of 400 by menu_bar_height + 300.
    Window* window = peek_window(handle);
    RECT client = window->window_rect;
    SendMessageA(handle, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&client));
    if (!(window = peek_window(handle))) return false;
    if (client.right < client.left) client.right = client.left;
    if (client.bottom < client.top) client.bottom = client.top;
    set_client_rect(*window, client);
    if (window->framebuffer) {
        window->framebuffer->resize(client.right - client.left,
                                    window->menu_bar_height + client.bottom - client.top);
        POINT origin = framebuffer_origin_on_screen(handle);
        connect_display_input();
        display_window_created(display_window_of(handle), window->framebuffer.get(), origin.x,
                               origin.y);
        // The title shown is the window's stored text, and only when window_name is a real string
        // and not a resource number.
        if (window_name && !IS_INTRESOURCE(window_name))
            display_window_titled(display_window_of(handle), window->text.c_str());
    }
    return true;
}

// WM_CREATE, then the first WM_SIZE and WM_MOVE, the parent's notification and the showing
// that WS_VISIBLE asks for. The window, or null when any step ended it.
HWND finish_creation(HWND handle, CREATESTRUCTA& create, DWORD style) {
    const bool child = (style & WS_CHILD) != 0;
    // A reply of -1 to WM_CREATE ends the creation: the window is destroyed if it still exists,
    // and the call fails.
    if (SendMessageA(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        if (peek_window(handle)) DestroyWindow(handle);
        return nullptr;
    }
    Window* window = peek_window(handle);
    if (!window) return nullptr;
    // Marked created only once WM_CREATE has been accepted.
    window->created = true;
    const RECT area = window->client_rect;
    // The first WM_SIZE and WM_MOVE carry the client rect as it stands after WM_NCCALCSIZE.
    SendMessageA(handle, WM_SIZE, SIZE_RESTORED,
                 MAKELPARAM(area.right - area.left, area.bottom - area.top));
    SendMessageA(handle, WM_MOVE, 0, MAKELPARAM(area.left, area.top));
    if (!(window = peek_window(handle))) return nullptr;
    if (child) send_parent_notify(*window, WM_CREATE);
    if (!peek_window(handle)) return nullptr;
    // A child is shown without being activated; a top-level window is shown normally.
    if (style & WS_VISIBLE) ShowWindow(handle, child ? SW_SHOWNA : SW_SHOWNORMAL);
    return peek_window(handle) ? handle : nullptr;
}

} // namespace

HWND CreateWindowExA(DWORD extended_style, LPCSTR class_name, LPCSTR window_name, DWORD style,
                     int x, int y, int width, int height, HWND parent, HMENU menu_or_id,
                     HINSTANCE instance, LPVOID create_parameter) {
    // The steps run in a fixed order: checks, defaults, the record, size limits, the rect,
    // WM_NCCREATE, the client area, then WM_CREATE and showing. Any step can end the window, so
    // each is followed by a check that it still exists.
    WindowClass* window_class = creation_class(class_name, style, parent, menu_or_id);
    if (!window_class) return nullptr;
    apply_creation_defaults(style, extended_style, x, y, width, height);
    const HWND handle =
        new_window(window_class, style, extended_style, parent, menu_or_id, instance);
    if (!handle) return nullptr;

    // The window is made within the size limits it asks for, where they hold it; its
    // CREATESTRUCT still tells the size the caller asked for.
    int made_width = width;
    int made_height = height;
    // The maximum is applied first and the minimum last, so the minimum wins when they conflict.
    // With limits of 136 and 1948, a width of 2000 is made 1948 and a width of 50 is made 136.
    if (is_held_to_size_limits(style)) {
        const MINMAXINFO limits = ask_size_limits(handle);
        made_width =
            std::max<int>(std::min<int>(width, limits.ptMaxTrackSize.x), limits.ptMinTrackSize.x);
        made_height =
            std::max<int>(std::min<int>(height, limits.ptMaxTrackSize.y), limits.ptMinTrackSize.y);
        // Covers a window that was destroyed while its limits were being asked.
        if (!peek_window(handle)) return nullptr;
    }
    x = clamp_coordinate(x);
    y = clamp_coordinate(y);
    made_width = clamp_size(made_width);
    made_height = clamp_size(made_height);
    Window* window = peek_window(handle);
    window->window_rect = {x, y, x + made_width, y + made_height};
    // Until WM_NCCALCSIZE narrows it, the client rect is the whole window rect.
    set_client_rect(*window, window->window_rect);

    CREATESTRUCTA create{};
    create.lpCreateParams = create_parameter;
    create.hInstance = instance;
    create.hMenu = menu_or_id;
    create.hwndParent = parent;
    create.cy = height;
    create.cx = width;
    create.y = y;
    create.x = x;
    // The style here includes the defaults applied above and still carries WS_VISIBLE, unlike the
    // stored style.
    create.style = static_cast<LONG>(style);
    create.lpszName = window_name;
    create.lpszClass = class_name;
    create.dwExStyle = extended_style;

    // A refused WM_NCCREATE tears the window down without the parent notification or the hiding
    // that DestroyWindow gives; the destroying flag makes DestroyWindow calls made during that
    // teardown return TRUE at once.
    if (!SendMessageA(handle, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create))) {
        if (peek_window(handle)) {
            find_window(handle)->destroying = true;
            destroy_tree(handle);
        }
        return nullptr;
    }
    // set_up_client_area reports false when the window was destroyed during WM_NCCALCSIZE.
    if (!peek_window(handle) || !set_up_client_area(handle, window_name)) return nullptr;
    return finish_creation(handle, create, style);
}

// The flag makes nested calls return TRUE. The parent hears first, then a visible window is
// hidden, and only then is the tree destroyed.
BOOL DestroyWindow(HWND handle) {
    Window* window = find_window(handle);
    if (!window) return FALSE;
    if (window->destroying) return TRUE;
    window->destroying = true;
    if (window->style & WS_CHILD) send_parent_notify(*window, WM_DESTROY);
    if ((window = peek_window(handle)) && (window->style & WS_VISIBLE))
        SetWindowPos(handle, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    destroy_tree(handle);
    return TRUE;
}

BOOL IsWindow(HWND handle) {
    return peek_window(handle) != nullptr;
}

// The answer comes from is_visible_on_screen, not from the window's own WS_VISIBLE bit alone.
BOOL IsWindowVisible(HWND handle) {
    Window* window = peek_window(handle);
    return window && is_visible_on_screen(*window);
}

BOOL IsWindowEnabled(HWND handle) {
    Window* window = find_window(handle);
    return window && !(window->style & WS_DISABLED);
}

// Returns whether the window was disabled before the call. Disabling sends WM_CANCELMODE before
// setting the flag, takes the focus away if the window held it, then sends WM_ENABLE FALSE.
// Enabling clears the flag before WM_ENABLE TRUE. A call that changes nothing sends no message.
BOOL EnableWindow(HWND handle, BOOL enable) {
    Window* window = find_window(handle);
    if (!window) return FALSE;
    BOOL was_disabled = (window->style & WS_DISABLED) != 0;
    if (enable && was_disabled) {
        window->style &= ~static_cast<DWORD>(WS_DISABLED);
        SendMessageA(handle, WM_ENABLE, TRUE, 0);
    } else if (!enable && !was_disabled) {
        SendMessageA(handle, WM_CANCELMODE, 0, 0);
        if ((window = peek_window(handle))) window->style |= WS_DISABLED;
        if (GetFocus() == handle) SetFocus(nullptr);
        SendMessageA(handle, WM_ENABLE, FALSE, 0);
    }
    return was_disabled;
}

// Any ancestor counts, not only the direct parent; a window is not its own child.
BOOL IsChild(HWND parent, HWND handle) {
    Window* window = peek_window(handle);
    while (window && window->parent) {
        if (window->parent == parent) return TRUE;
        window = peek_window(window->parent);
    }
    return FALSE;
}

HWND GetParent(HWND handle) {
    Window* window = find_window(handle);
    if (!window) return nullptr;
    // Goes by the current style, so a child whose WS_CHILD was cleared through SetWindowLongPtrA
    // reports no parent.
    return (window->style & WS_CHILD) ? window->parent : nullptr;
}

HWND GetWindow(HWND handle, UINT relation) {
    Window* window = find_window(handle);
    if (!window) return nullptr;
    // The first child is the oldest, which the child order puts on top.
    if (relation == GW_CHILD)
        return window->children.empty() ? nullptr : window->children.first()->handle;
    // Owners are not kept, so GW_OWNER always gives null.
    if (relation == GW_OWNER) return nullptr;
    // A window whose destruction is under way may have left its list, or lost its parent.
    const Window* parent = window->parent ? peek_window(window->parent) : nullptr;
    if (window->parent && !parent) return nullptr;
    const SiblingList<Window>& siblings = parent ? parent->children.order() : top_level_windows();
    // A window that has left its list during destruction has no siblings.
    if (!siblings.contains(*window)) return nullptr;
    const auto handle_of = [](const Window* sibling) {
        return sibling ? sibling->handle : nullptr;
    };
    switch (relation) {
    case GW_HWNDFIRST:
        return handle_of(siblings.first());
    case GW_HWNDLAST:
        return handle_of(siblings.last());
    case GW_HWNDNEXT:
        return handle_of(siblings.next(*window));
    case GW_HWNDPREV:
        return handle_of(siblings.previous(*window));
    default:
        set_last_error(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
}

HWND GetDlgItem(HWND parent, int identifier) {
    Window* window = find_window(parent);
    if (!window) return nullptr;
    // Only direct children are searched, in child order; the first one with the identifier wins.
    for (HWND child : window->children) {
        Window* child_window = peek_window(child);
        if (child_window && child_window->identifier == identifier) return child;
    }
    set_last_error(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
}

int GetDlgCtrlID(HWND handle) {
    Window* window = find_window(handle);
    // Top-level windows, and missing ones, give 0.
    return window && (window->style & WS_CHILD) ? static_cast<int>(window->identifier) : 0;
}

// The named indexes come first. Any other index is a byte offset into the extra bytes, and the
// whole LONG_PTR must fit: with 16 extra bytes and an 8-byte LONG_PTR, index 8 is read and index
// 12 fails with ERROR_INVALID_INDEX. memcpy allows offsets that are not aligned.
LONG_PTR GetWindowLongPtrA(HWND handle, int index) {
    Window* window = find_window(handle);
    if (!window) return 0;
    switch (index) {
    case GWL_STYLE:
        return static_cast<LONG_PTR>(window->style);
    case GWL_EXSTYLE:
        return static_cast<LONG_PTR>(window->extended_style);
    case GWLP_ID:
        return window->identifier;
    case GWLP_WNDPROC:
        return reinterpret_cast<LONG_PTR>(window->procedure);
    case GWLP_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(window->instance);
    case GWLP_HWNDPARENT:
        return reinterpret_cast<LONG_PTR>(window->parent);
    case GWLP_USERDATA:
        return window->user_data;
    default:
        break;
    }
    if (index >= 0 && static_cast<size_t>(index) + sizeof(LONG_PTR) <= window->extra.size()) {
        LONG_PTR value;
        std::memcpy(&value, window->extra.data() + index, sizeof(value));
        return value;
    }
    set_last_error(ERROR_INVALID_INDEX);
    return 0;
}

LONG_PTR SetWindowLongPtrA(HWND handle, int index, LONG_PTR value) {
    Window* window = find_window(handle);
    if (!window) return 0;
    LONG_PTR previous = 0;
    switch (index) {
    case GWL_STYLE:
    case GWL_EXSTYLE: {
        // The window hears of the change before, when it may still amend the new style, and
        // after.
        STYLESTRUCT change{index == GWL_STYLE ? window->style : window->extended_style,
                           static_cast<DWORD>(value)};
        SendMessageA(handle, WM_STYLECHANGING, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(&change));
        window = find_window(handle);
        if (!window) return 0;
        DWORD& current = index == GWL_STYLE ? window->style : window->extended_style;
        previous = static_cast<LONG_PTR>(current);
        change.styleOld = current;
        current = change.styleNew;
        SendMessageA(handle, WM_STYLECHANGED, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(&change));
        return previous;
    }
    case GWLP_ID:
        previous = window->identifier;
        window->identifier = value;
        return previous;
    case GWLP_WNDPROC:
        previous = reinterpret_cast<LONG_PTR>(window->procedure);
        window->procedure = reinterpret_cast<WNDPROC>(value);
        return previous;
    case GWLP_HINSTANCE:
        previous = reinterpret_cast<LONG_PTR>(window->instance);
        window->instance = reinterpret_cast<HINSTANCE>(value);
        return previous;
    case GWLP_USERDATA:
        previous = window->user_data;
        window->user_data = value;
        return previous;
    default:
        break;
    }
    // Only offsets inside the extra bytes can be written; other unknown indexes fail.
    if (index >= 0 && static_cast<size_t>(index) + sizeof(LONG_PTR) <= window->extra.size()) {
        std::memcpy(&previous, window->extra.data() + index, sizeof(previous));
        std::memcpy(window->extra.data() + index, &value, sizeof(value));
        return previous;
    }
    set_last_error(ERROR_INVALID_INDEX);
    return 0;
}

LONG GetWindowLongA(HWND handle, int index) {
    Window* window = find_window(handle);
    if (!window) return 0;
    // The extra bytes are tried first, with the 4-byte size of a LONG, so an offset too near the
    // end for a LONG_PTR still works: with 12 extra bytes, index 8 is read here although
    // GetWindowLongPtrA refuses it. The named indexes are negative, so they always fall through.
    if (index >= 0 && static_cast<size_t>(index) + sizeof(LONG) <= window->extra.size()) {
        LONG value;
        std::memcpy(&value, window->extra.data() + index, sizeof(value));
        return value;
    }
    return static_cast<LONG>(GetWindowLongPtrA(handle, index));
}

LONG SetWindowLongA(HWND handle, int index, LONG value) {
    Window* window = find_window(handle);
    if (!window) return 0;
    if (index >= 0 && static_cast<size_t>(index) + sizeof(LONG) <= window->extra.size()) {
        LONG previous;
        std::memcpy(&previous, window->extra.data() + index, sizeof(previous));
        std::memcpy(window->extra.data() + index, &value, sizeof(value));
        return previous;
    }
    // Style values are widened as DWORD, so a high bit such as WS_POPUP is not sign-extended;
    // other values keep their sign.
    LONG_PTR wide = (index == GWL_STYLE || index == GWL_EXSTYLE)
                        ? static_cast<LONG_PTR>(static_cast<DWORD>(value))
                        : static_cast<LONG_PTR>(value);
    return static_cast<LONG>(SetWindowLongPtrA(handle, index, wide));
}

BOOL SetWindowTextA(HWND handle, LPCSTR text) {
    if (!find_window(handle)) return FALSE;
    // Goes through WM_SETTEXT, so the window's procedure decides what is stored, and its reply is
    // the result.
    return static_cast<BOOL>(SendMessageA(handle, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)));
}

int GetWindowTextA(HWND handle, LPSTR buffer, int buffer_size) {
    // The buffer is emptied even when the handle turns out not to exist.
    if (buffer && buffer_size > 0) buffer[0] = '\0';
    if (!find_window(handle) || buffer == nullptr || buffer_size <= 0) return 0;
    return static_cast<int>(SendMessageA(handle, WM_GETTEXT, static_cast<WPARAM>(buffer_size),
                                         reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthA(HWND handle) {
    if (!find_window(handle)) return 0;
    return static_cast<int>(SendMessageA(handle, WM_GETTEXTLENGTH, 0, 0));
}

HMENU GetMenu(HWND handle) {
    Window* window = find_window(handle);
    if (!window || (window->style & WS_CHILD)) return nullptr;
    return window->menu;
}

BOOL SetMenu(HWND handle, HMENU menu) {
    Window* window = find_window(handle);
    if (!window) return FALSE;
    // Child windows cannot have a menu.
    if (window->style & WS_CHILD) {
        set_last_error(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (menu != nullptr && !menu_is_valid(menu)) {
        set_last_error(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    // The old menu is replaced without being destroyed; destroy_tree destroys only the menu held
    // at that time.
    window->menu = menu;
    window->menu_bar_height = menu ? menu_bar_height : 0;
    // The client area changes: WM_NCCALCSIZE ... WM_SIZE, as for any change of frame.
    SetWindowPos(handle, nullptr, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    // The bar is painted again only if the window survived the frame change.
    if ((window = peek_window(handle))) paint_menu_bar(*window);
    return TRUE;
}

// Repaints the bar without recomputing the client area; child windows are refused.
BOOL DrawMenuBar(HWND handle) {
    Window* window = find_window(handle);
    if (!window || (window->style & WS_CHILD)) return FALSE;
    paint_menu_bar(*window);
    return TRUE;
}
