// Where windows are: non-client metrics, window and client rectangles, coordinate mapping,
// moving, sizing and showing windows with the messages Windows sends for it, and where a
// window lies in its top-level window's framebuffer.
//
// Notes: minimising and maximising show the window at its normal size. The caption and frame
// are not drawn (the display shows only the menu bar and the client area).
#include "win32/linux/window_geometry.h"

#include <algorithm>

#include "win32/linux/menu_internal.h"
#include "win32/linux/painting.h"
#include "win32/linux/window.h"
#include "win32/linux/window_internal.h"

namespace subset {
namespace {

// Window coordinates add and subtract as Windows' 32-bit integers do: a sum beyond 32 bits
// wraps around (computed in 64 bits, then cut), instead of overflowing.
LONG wrapped_sum(int64_t first, int64_t second) {
    // Example: 0x7FFFFFFF + 1 is 2147483648 in 64 bits, which is cut to 32 bits and read back as
    // -2147483648.
    return static_cast<LONG>(static_cast<uint32_t>(static_cast<uint64_t>(first + second)));
}

int width_of(const RECT& rect) {
    return rect.right - rect.left;
}
int height_of(const RECT& rect) {
    return rect.bottom - rect.top;
}

// The area a child covers, in its parent's client coordinates, is repainted by the parent
// (and the siblings there) when the child moves away or hides.
void expose_parent_area(const Window& window) {
    // A top-level window has no parent, so nothing is repainted for it here.
    if (!window.parent) return;
    Window* parent = peek_window(window.parent);
    if (!parent) return;
    // window_rect is already in the parent's client coordinates, so it is invalidated there
    // unchanged. SetWindowPos calls this while window_rect still holds the old rectangle.
    RECT area = window.window_rect;
    invalidate_window(*parent, &area, Erase::background, Reach::with_children);
}

} // namespace

// Windows with a sizing frame, and overlapped windows (neither popup nor child), are held to the
// WM_GETMINMAXINFO limits. Other popups and children may take any size.
bool is_held_to_size_limits(DWORD style) {
    return (style & WS_THICKFRAME) || !(style & (WS_POPUP | WS_CHILD));
}

// Builds default limits, then lets the window change them through WM_GETMINMAXINFO. A handle that
// does not resolve yields all zeros. Example: a top-level window with frame f on a 1024x768 screen
// gets ptMaxSize (1024+2f, 768+2f) at position (-f, -f).
MINMAXINFO ask_size_limits(HWND handle) {
    MINMAXINFO limits{};
    const Window* window = peek_window(handle);
    if (!window) return limits;
    // A maximised window fills the screen (a child: its parent's client area) with its frame
    // just beyond the edges.
    SIZE area = screen_size();
    // A child whose parent no longer resolves falls back to the screen size.
    if (const Window* parent = window->parent ? peek_window(window->parent) : nullptr)
        area = SIZE{width_of(parent->client_rect), height_of(parent->client_rect)};
    const WindowLevel level = window->parent ? WindowLevel::child : WindowLevel::top_level;
    const int frame = frame_of(window->style, window->extended_style, level);
    limits.ptMaxSize = {area.cx + 2 * frame, area.cy + 2 * frame};
    limits.ptMaxPosition = {-frame, -frame};
    // A window without a caption may shrink to its frame; one with a caption keeps room for it.
    if ((window->style & WS_CAPTION) == WS_CAPTION) {
        limits.ptMinTrackSize = {GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    } else {
        limits.ptMinTrackSize = {2 * frame, 2 * frame};
    }
    limits.ptMaxTrackSize = {GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
    // The procedure may rewrite any field, and the structure is returned as the procedure left it.
    SendMessageA(handle, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    return limits;
}

void apply_size_limits(Window& window, WINDOWPOS& position) {
    if (!is_held_to_size_limits(window.style) || (position.flags & SWP_NOSIZE)) return;
    const MINMAXINFO limits = ask_size_limits(window.handle);
    // The upper bound is raised to the minimum when a window reports a maximum below its minimum,
    // so std::clamp always gets lo <= hi. Example: minimum 100, maximum 50 and cx 30 give 100.
    position.cx = std::clamp<int>(position.cx, limits.ptMinTrackSize.x,
                                  std::max<int>(limits.ptMinTrackSize.x, limits.ptMaxTrackSize.x));
    position.cy = std::clamp<int>(position.cy, limits.ptMinTrackSize.y,
                                  std::max<int>(limits.ptMinTrackSize.y, limits.ptMaxTrackSize.y));
}

int frame_of(DWORD style, DWORD extended_style, WindowLevel level) {
    // A thick frame is 4 pixels on a child and frame_thickness on a top-level window. Dialog
    // frames are checked next, then a 1-pixel border, and otherwise there is no frame.
    if (style & WS_THICKFRAME) return level == WindowLevel::child ? 4 : frame_thickness;
    if ((style & WS_DLGFRAME) || (extended_style & WS_EX_DLGMODALFRAME))
        return fixed_frame_thickness;
    return (style & WS_BORDER) ? 1 : 0;
}

// A client edge adds 2 and a static edge adds 1 on every side, on top of the frame. The caption
// counts only when both WS_CAPTION bits are set, the menu height only for non-child windows, and
// scroll bars take room on the right and bottom.
RECT non_client_insets(DWORD style, DWORD extended_style, WindowLevel level, int menu_height) {
    const bool child = level == WindowLevel::child;
    int frame = frame_of(style, extended_style, level);
    if (extended_style & WS_EX_CLIENTEDGE) frame += 2;
    if (extended_style & WS_EX_STATICEDGE) frame += 1;
    RECT insets{frame, frame, frame, frame};
    if ((style & WS_CAPTION) == WS_CAPTION) insets.top += caption_height;
    if (!child) insets.top += menu_height;
    if (style & WS_VSCROLL) insets.right += scroll_bar_width;
    if (style & WS_HSCROLL) insets.bottom += scroll_bar_width;
    return insets;
}

// Adds each ancestor's client origin to the window's own, since every client_rect is relative to
// its parent's client area and a top-level one is already in screen coordinates. The walk stops at
// a parent that no longer resolves.
POINT client_origin_on_screen(const Window& window) {
    POINT origin{window.client_rect.left, window.client_rect.top};
    const Window* current = &window;
    while (current->parent) {
        current = peek_window(current->parent);
        if (!current) break;
        origin.x = wrapped_sum(origin.x, current->client_rect.left);
        origin.y = wrapped_sum(origin.y, current->client_rect.top);
    }
    return origin;
}

RECT window_rect_on_screen(const Window& window) {
    if (!window.parent) return window.window_rect;
    Window* parent = peek_window(window.parent);
    if (!parent) return window.window_rect;
    POINT origin = client_origin_on_screen(*parent);
    RECT rect = window.window_rect;
    OffsetRect(&rect, origin.x, origin.y);
    return rect;
}

// Needs WS_VISIBLE on the window and on every ancestor reached. A parent that no longer resolves
// ends the walk with true.
bool is_visible_on_screen(const Window& window) {
    const Window* current = &window;
    while (current) {
        if (!(current->style & WS_VISIBLE)) return false;
        current = current->parent ? peek_window(current->parent) : nullptr;
    }
    return true;
}

Framebuffer* framebuffer_of(HWND top_level) {
    Window* window = peek_window(top_level);
    return window ? window->framebuffer.get() : nullptr;
}

RECT menu_bar_rect(HWND top_level) {
    Window* window = peek_window(top_level);
    // The menu bar occupies the top rows of the framebuffer, as wide as the client area. The
    // result is empty when there is no framebuffer or no menu bar.
    if (!window || !window->framebuffer || window->menu_bar_height == 0) return RECT{0, 0, 0, 0};
    return RECT{0, 0, width_of(window->client_rect), window->menu_bar_height};
}

POINT framebuffer_origin_on_screen(HWND top_level) {
    Window* window = peek_window(top_level);
    if (!window) return POINT{0, 0};
    // The framebuffer begins menu_bar_height rows above the client area. Example: a client at
    // (100,200) with a 20-pixel menu bar gives (100,180).
    return POINT{window->client_rect.left, window->client_rect.top - window->menu_bar_height};
}

POINT screen_to_framebuffer(HWND top_level, POINT point) {
    POINT origin = framebuffer_origin_on_screen(top_level);
    return POINT{wrapped_sum(point.x, -int64_t{origin.x}),
                 wrapped_sum(point.y, -int64_t{origin.y})};
}

POINT framebuffer_to_screen(HWND top_level, POINT point) {
    POINT origin = framebuffer_origin_on_screen(top_level);
    return POINT{wrapped_sum(point.x, origin.x), wrapped_sum(point.y, origin.y)};
}

// Example: a child whose client area is at screen (130,250), in a top-level window whose
// framebuffer origin is (100,180), starts at (30,70) and keeps its client size.
RECT client_rect_in_framebuffer(HWND handle) {
    Window* window = peek_window(handle);
    if (!window) return RECT{0, 0, 0, 0};
    HWND top = top_level_of(handle);
    POINT origin = client_origin_on_screen(*window);
    POINT framebuffer_origin = framebuffer_origin_on_screen(top);
    const LONG x = wrapped_sum(origin.x, -int64_t{framebuffer_origin.x});
    const LONG y = wrapped_sum(origin.y, -int64_t{framebuffer_origin.y});
    return RECT{x, y, wrapped_sum(x, width_of(window->client_rect)),
                wrapped_sum(y, height_of(window->client_rect))};
}

// Each ancestor's client rectangle, in the same framebuffer coordinates, clips the result, so any
// part of a child beyond a parent is cut off. When they do not overlap, IntersectRect leaves the
// result empty.
RECT visible_client_rect_in_framebuffer(HWND handle) {
    RECT visible = client_rect_in_framebuffer(handle);
    Window* window = peek_window(handle);
    while (window && window->parent) {
        HWND parent = window->parent;
        const RECT parent_client = client_rect_in_framebuffer(parent);
        IntersectRect(&visible, &visible, &parent_client);
        window = peek_window(parent);
    }
    return visible;
}

} // namespace subset

using namespace subset;

BOOL GetWindowRect(HWND handle, LPRECT rect) {
    Window* window = find_window(handle);
    if (!window || !rect) return FALSE;
    *rect = window_rect_on_screen(*window);
    return TRUE;
}

BOOL GetClientRect(HWND handle, LPRECT rect) {
    Window* window = find_window(handle);
    if (!window || !rect) return FALSE;
    *rect = RECT{0, 0, width_of(window->client_rect), height_of(window->client_rect)};
    return TRUE;
}

BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD extended_style) {
    if (!rect) return FALSE;
    const WindowLevel level = (style & WS_CHILD) ? WindowLevel::child : WindowLevel::top_level;
    // A top-level window that is not a popup is sized as if it had a caption. A child never
    // includes a menu bar, whatever menu says.
    if (level == WindowLevel::top_level && !(style & WS_POPUP)) style |= WS_CAPTION;
    RECT insets = non_client_insets(style, extended_style, level, menu ? menu_bar_height : 0);
    rect->left -= insets.left;
    rect->top -= insets.top;
    rect->right += insets.right;
    rect->bottom += insets.bottom;
    return TRUE;
}

BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) {
    return AdjustWindowRectEx(rect, style, menu, 0);
}

BOOL ClientToScreen(HWND handle, LPPOINT point) {
    Window* window = find_window(handle);
    if (!window || !point) return FALSE;
    POINT origin = client_origin_on_screen(*window);
    point->x = wrapped_sum(point->x, origin.x);
    point->y = wrapped_sum(point->y, origin.y);
    return TRUE;
}

BOOL ScreenToClient(HWND handle, LPPOINT point) {
    Window* window = find_window(handle);
    if (!window || !point) return FALSE;
    POINT origin = client_origin_on_screen(*window);
    point->x = wrapped_sum(point->x, -int64_t{origin.x});
    point->y = wrapped_sum(point->y, -int64_t{origin.y});
    return TRUE;
}

// Either handle may be null, meaning screen coordinates. Example: from a client at screen (10,20)
// to one at (40,60), dx is -30 and dy is -40, and the return packs dx in the low word and dy in
// the high word.
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
    POINT from_origin{0, 0};
    POINT to_origin{0, 0};
    if (from) {
        Window* window = find_window(from);
        if (!window) return 0;
        from_origin = client_origin_on_screen(*window);
    }
    if (to) {
        Window* window = find_window(to);
        if (!window) return 0;
        to_origin = client_origin_on_screen(*window);
    }
    const LONG dx = wrapped_sum(from_origin.x, -int64_t{to_origin.x});
    const LONG dy = wrapped_sum(from_origin.y, -int64_t{to_origin.y});
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x = wrapped_sum(points[i].x, dx);
        points[i].y = wrapped_sum(points[i].y, dy);
    }
    return MAKELONG(dx, dy);
}

BOOL MoveWindow(HWND handle, int x, int y, int width, int height, BOOL repaint) {
    // Z order and activation stay unchanged. A false repaint adds SWP_NOREDRAW, which stops
    // SetWindowPos from invalidating the window after a resize or a move.
    return SetWindowPos(handle, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE |
                            (repaint ? 0u : static_cast<UINT>(SWP_NOREDRAW)));
}

namespace {

// WM_NCCALCSIZE for a window that moves, changes size or frame: the client area it answers,
// never of negative size. False when the window was destroyed meanwhile.
bool calculate_client_area(HWND handle, WINDOWPOS& position, const RECT& old_window,
                           const RECT& old_client, RECT* new_client) {
    NCCALCSIZE_PARAMS sizes{};
    // rgrc[0] goes in as the proposed window rectangle and comes back as the client rectangle the
    // window answers; the old rectangles fill the other two slots.
    sizes.rgrc[0] = *new_client;
    sizes.rgrc[1] = old_window;
    sizes.rgrc[2] = old_client;
    sizes.lppos = &position;
    SendMessageA(handle, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&sizes));
    // The window procedure may destroy the window while handling the message, and then the caller
    // stops with FALSE.
    if (!peek_window(handle)) return false;
    *new_client = sizes.rgrc[0];
    // An answer with right < left or bottom < top is collapsed to zero size at its left or top
    // edge.
    if (new_client->right < new_client->left) new_client->right = new_client->left;
    if (new_client->bottom < new_client->top) new_client->bottom = new_client->top;
    return true;
}

// Moves a child window in its parent's z-order: to the top, the bottom, or after a sibling.
void place_among_siblings(Window& window, HWND insert_after) {
    // Top-level windows and the topmost markers leave the z order unchanged here.
    if (!window.parent || insert_after == HWND_TOPMOST || insert_after == HWND_NOTOPMOST) return;
    Window* parent = peek_window(window.parent);
    if (!parent) return;
    // The window is removed before it is reinserted, so it never appears twice in the list,
    // whichever way it moves.
    parent->children.remove(window);
    if (insert_after == HWND_BOTTOM) {
        parent->children.push_back(window);
    } else if (insert_after == HWND_TOP) {
        parent->children.push_front(window);
    } else {
        // After the sibling named, or at the bottom when it is none of the siblings.
        parent->children.insert_after(peek_window(insert_after), window);
    }
}

// What changed of a top-level window that the display has to follow, as a set of flags.
enum class DisplayChange : unsigned {
    none = 0,
    client_resized = 1,
    client_moved = 2,
    showing = 4,
    hiding = 8,
};

constexpr DisplayChange operator|(DisplayChange a, DisplayChange b) {
    return static_cast<DisplayChange>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

constexpr DisplayChange change_if(bool condition, DisplayChange change) {
    return condition ? change : DisplayChange::none;
}

constexpr bool has(DisplayChange changes, DisplayChange change) {
    return (static_cast<unsigned>(changes) & static_cast<unsigned>(change)) != 0;
}

// A top-level window's framebuffer follows its client area, and the display its place, its
// size and whether it is shown.
void show_on_display(Window& window, DisplayChange changes) {
    const bool client_resized = has(changes, DisplayChange::client_resized);
    const bool showing = has(changes, DisplayChange::showing);
    const HWND handle = window.handle;
    const RECT& client = window.client_rect;
    const int framebuffer_height = window.menu_bar_height + height_of(client);
    // The framebuffer is reallocated only when its size differs. Its width is the client width and
    // its height is the client height plus the menu bar.
    if (window.framebuffer->width != width_of(client) ||
        window.framebuffer->height != framebuffer_height)
        window.framebuffer->resize(width_of(client), framebuffer_height);
    const POINT origin = framebuffer_origin_on_screen(handle);
    if (client_resized || has(changes, DisplayChange::client_moved))
        display_window_moved(display_window_of(handle), origin.x, origin.y,
                             window.framebuffer->width, window.framebuffer->height);
    if (showing) display_window_shown(display_window_of(handle), true);
    if (has(changes, DisplayChange::hiding)) display_window_shown(display_window_of(handle), false);
    // The menu bar is drawn into the framebuffer again after a resize or when the window is shown.
    if (client_resized || showing) paint_menu_bar(window);
}

} // namespace

BOOL SetWindowPos(HWND handle, HWND insert_after, int x, int y, int width, int height, UINT flags) {
    // Fills missing position or size from the current rectangle and sends WM_WINDOWPOSCHANGING. It
    // then gets the client area through WM_NCCALCSIZE, stores rectangles, visibility and z order,
    // updates the display, invalidates, and sends WM_WINDOWPOSCHANGED. After each sent message the
    // window is looked up again, since a handler may destroy it.
    Window* window = find_window(handle);
    if (!window) return FALSE;
    WINDOWPOS position{handle, insert_after, x, y, width, height, flags};
    if (flags & SWP_NOMOVE) {
        RECT current = window->window_rect;
        position.x = current.left;
        position.y = current.top;
    }
    if (flags & SWP_NOSIZE) {
        position.cx = width_of(window->window_rect);
        position.cy = height_of(window->window_rect);
    }
    if (position.cx < 0) position.cx = 0;
    if (position.cy < 0) position.cy = 0;
    // Showing or hiding counts only when it flips WS_VISIBLE; SWP_SHOWWINDOW on a window already
    // visible changes nothing.
    bool showing = (flags & SWP_SHOWWINDOW) && !(window->style & WS_VISIBLE);
    bool hiding = (flags & SWP_HIDEWINDOW) && (window->style & WS_VISIBLE);
    bool frame_changed = (flags & SWP_FRAMECHANGED) != 0;

    // The window hears of every change asked for, even one to where it already is; its answer
    // (and the size limits that default processing applies) may leave nothing to change.
    if (!(flags & SWP_NOSENDCHANGING)) {
        SendMessageA(handle, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&position));
        if (!(window = peek_window(handle))) return FALSE;
    }
    RECT old_window = window->window_rect;
    RECT old_client = window->client_rect;
    // Clamping comes after WM_WINDOWPOSCHANGING, so values the handler wrote are bounded too.
    position.x = clamp_coordinate(position.x);
    position.y = clamp_coordinate(position.y);
    position.cx = clamp_size(position.cx);
    position.cy = clamp_size(position.cy);
    RECT new_window{position.x, position.y, position.x + position.cx, position.y + position.cy};
    RECT new_client = new_window;
    const bool resized = width_of(new_window) != width_of(old_window) ||
                         height_of(new_window) != height_of(old_window);
    const bool moved = new_window.left != old_window.left || new_window.top != old_window.top;
    // With the same rectangle, no frame or visibility change and no z order requested, the call
    // returns early without sending WM_WINDOWPOSCHANGED.
    if (!resized && !moved && !frame_changed && !showing && !hiding && (flags & SWP_NOZORDER))
        return TRUE;
    // Only a new window rectangle or a frame change asks the window for its client area; otherwise
    // the old client rectangle is kept.
    if (resized || moved || frame_changed) {
        if (!calculate_client_area(handle, position, old_window, old_client, &new_client))
            return FALSE;
        window = peek_window(handle);
    } else {
        new_client = old_client;
    }
    bool client_resized = width_of(new_client) != width_of(old_client) ||
                          height_of(new_client) != height_of(old_client);
    bool client_moved = new_client.left != old_client.left || new_client.top != old_client.top;

    bool was_visible = is_visible_on_screen(*window);
    // The old area is exposed while window_rect still holds it. Both moving and hiding uncover it.
    if (was_visible && window->parent && (resized || moved || hiding)) expose_parent_area(*window);
    if (!(window = peek_window(handle))) return FALSE;
    window->window_rect = new_window;
    // set_client_rect also updates the window's place among its parent's children, so client_rect
    // is not assigned directly.
    set_client_rect(*window, new_client);
    if (showing) window->style |= WS_VISIBLE;
    if (hiding) window->style &= ~static_cast<DWORD>(WS_VISIBLE);
    if (!(flags & SWP_NOZORDER)) place_among_siblings(*window, insert_after);
    // Only top-level windows have a framebuffer. A frame change counts as a client resize, so the
    // framebuffer and the menu bar are redone.
    if (window->framebuffer) {
        show_on_display(*window,
                        change_if(client_resized || frame_changed, DisplayChange::client_resized) |
                            change_if(client_moved, DisplayChange::client_moved) |
                            change_if(showing, DisplayChange::showing) |
                            change_if(hiding, DisplayChange::hiding));
    }
    bool visible_now = is_visible_on_screen(*window);
    // The whole window is invalidated when it is newly shown, when its client size or frame
    // changed, or when a child moved, the last two unless SWP_NOREDRAW is set. A top-level window
    // that only moved is handled below without repainting.
    if (visible_now && (showing || ((client_resized || frame_changed) && !(flags & SWP_NOREDRAW)) ||
                        (window->parent && moved && !(flags & SWP_NOREDRAW)))) {
        invalidate_window(*window, nullptr, Erase::background, Reach::with_children);
    }
    // Example: dragging a top-level window keeps its client size, so its whole framebuffer is
    // presented again at the new origin instead of being repainted.
    if (visible_now && window->framebuffer && client_moved && !client_resized && !showing) {
        // A top-level window that only moved keeps its pixels; they are shown at the new place.
        mark_presented_area(handle,
                            RECT{0, 0, window->framebuffer->width, window->framebuffer->height});
    }

    // WM_WINDOWPOSCHANGED also hears what did not change. SWP_NOSIZE and SWP_NOMOVE are added even
    // if the caller left them out, plus the client_size_unchanged and client_position_unchanged
    // flags for the client area.
    position.flags = flags;
    if (!client_resized && !frame_changed) position.flags |= client_size_unchanged;
    if (!client_moved) position.flags |= client_position_unchanged;
    if (!resized && !frame_changed && !client_resized) position.flags |= SWP_NOSIZE;
    if (!moved) position.flags |= SWP_NOMOVE;
    SendMessageA(handle, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&position));
    return TRUE;
}

// Returns whether the window was visible before the call. Commands other than SW_HIDE all show the
// window at its current size, minimise and maximise included.
BOOL ShowWindow(HWND handle, int command) {
    Window* window = find_window(handle);
    if (!window) return FALSE;
    BOOL was_visible = (window->style & WS_VISIBLE) != 0;
    bool top_level = window->parent == nullptr;
    if (command == SW_HIDE) {
        // Hiding a window that is already hidden sends nothing and returns FALSE.
        if (!was_visible) return FALSE;
        SendMessageA(handle, WM_SHOWWINDOW, FALSE, 0);
        if (!peek_window(handle)) return was_visible;
        SetWindowPos(handle, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        // Focus held by the window or any descendant moves to the parent, or to nothing for a
        // top-level window.
        if (GetFocus() == handle || IsChild(handle, GetFocus()))
            SetFocus(top_level ? nullptr : GetParent(handle));
        if (top_level && GetActiveWindow() == handle) SetActiveWindow(nullptr);
        return was_visible;
    }
    if (!was_visible) {
        SendMessageA(handle, WM_SHOWWINDOW, TRUE, 0);
        if (!peek_window(handle)) return was_visible;
        SetWindowPos(handle, nullptr, 0, 0, 0, 0,
                     SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER |
                         (top_level ? 0u : static_cast<UINT>(SWP_NOACTIVATE)));
        if (!(window = peek_window(handle))) return was_visible;
    }
    // Every command outside this list activates a top-level window that is not already active,
    // including SW_SHOW on a window that is already visible.
    bool activates = command != SW_SHOWNA && command != SW_SHOWNOACTIVATE &&
                     command != SW_SHOWMINNOACTIVE && command != SW_MINIMIZE;
    if (top_level && activates && GetActiveWindow() != handle) SetActiveWindow(handle);
    return was_visible;
}
