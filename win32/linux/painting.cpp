// Painting: update areas, WM_PAINT and WM_ERASEBKGND, device contexts of windows (BeginPaint,
// GetDC) and presenting painted framebuffer areas through the display backend.
//
// Notes: a window's update area is one rectangle (the bounding box of what was invalidated);
// validating part of it takes that part away only where what remains is a rectangle.
// Invalidating a window also invalidates its children there, even with WS_CLIPCHILDREN: the
// window's own painting is not clipped around them, so they must paint again over it.
// CS_OWNDC device contexts are made afresh for each paint, like the others.
#include "win32/linux/painting.h"

#include <algorithm>

#include "win32/linux/gdi_internal.h"
#include "win32/linux/menu_internal.h"
#include "win32/linux/message_queue.h"
#include "win32/linux/window.h"
#include "win32/linux/window_geometry.h"
#include "win32/linux/window_internal.h"

namespace subset {
namespace {

RECT client_area_of(const Window& window) {
    return RECT{0, 0, window.client_rect.right - window.client_rect.left,
                window.client_rect.bottom - window.client_rect.top};
}

// A device context over the visible part of a window's client area, further clipped to `area`
// (client coordinates) when given.
HDC context_for(HWND handle, const RECT* area) {
    Window* window = peek_window(handle);
    if (!window) return nullptr;
    HWND top = top_level_of(handle);
    Framebuffer* framebuffer = framebuffer_of(top);
    if (!framebuffer) return nullptr;
    RECT client = client_rect_in_framebuffer(handle);
    RECT clip = visible_client_rect_in_framebuffer(handle);
    if (area) {
        RECT wanted{area->left + client.left, area->top + client.top, area->right + client.left,
                    area->bottom + client.top};
        IntersectRect(&clip, &clip, &wanted);
    }
    if (!is_visible_on_screen(*window)) clip = RECT{0, 0, 0, 0};
    DeviceContextTarget target;
    target.framebuffer = framebuffer;
    target.origin = POINT{client.left, client.top};
    target.clip = clip;
    return gdi_create_device_context(target);
}

void finish_context(HWND handle, HDC device_context) {
    RECT drawn = gdi_take_drawn_bounds(device_context);
    if (!IsRectEmpty(&drawn)) mark_presented_area(top_level_of(handle), drawn);
    gdi_release_device_context(device_context);
}

// A device context for drawing when no window is given (measuring text, mostly): it draws
// into a small framebuffer of its own that nobody sees.
HDC screen_context() {
    static Framebuffer scratch;
    if (scratch.width == 0) scratch.resize(1, 1);
    DeviceContextTarget target;
    target.framebuffer = &scratch;
    target.clip = RECT{0, 0, 0, 0};
    return gdi_create_device_context(target);
}

void paint_tree(HWND handle) {
    Window* window = peek_window(handle);
    if (!window) return;
    if (window->needs_paint && is_visible_on_screen(*window)) {
        SendMessageA(handle, WM_PAINT, 0, 0);
        if (!(window = peek_window(handle))) return;
    }
    for (HWND child : window->children.handles())
        paint_tree(child);
}

bool matches_filter(HWND candidate, HWND filter) {
    return filter == nullptr || candidate == filter || IsChild(filter, candidate);
}

// Looked for whenever the queue is looked at, so it walks the window records themselves.
HWND first_needing_paint(const Window& window, HWND filter) {
    if (!(window.style & WS_VISIBLE)) return nullptr;
    if (window.needs_paint && matches_filter(window.handle, filter)) return window.handle;
    HWND found = nullptr;
    window.children.find_if([&](const Window& child) {
        return (found = first_needing_paint(child, filter)) != nullptr;
    });
    return found;
}

} // namespace

void invalidate_window(Window& window, const RECT* client_area, Erase erase, Reach reach) {
    RECT client = client_area_of(window);
    RECT area;
    if (client_area ? !IntersectRect(&area, client_area, &client) : IsRectEmpty(&client)) return;
    if (!client_area) area = client;
    if (window.needs_paint)
        UnionRect(&window.update_rect, &window.update_rect, &area);
    else
        window.update_rect = area;
    window.needs_paint = true;
    window.needs_erase = window.needs_erase || erase == Erase::background;
    note_queue_change(QS_PAINT);
    if (reach == Reach::window_only || window.children.empty()) return;
    const auto invalidate_child = [&](Window& child) {
        if (!(child.style & WS_VISIBLE)) return;
        // A child beside the area has nothing to repaint: skipped here, since a parent's area
        // often covers one child among many (a hidden or destroyed child exposes only its own).
        const RECT& covers = child.client_rect;
        if (covers.left >= area.right || covers.right <= area.left || covers.top >= area.bottom ||
            covers.bottom <= area.top)
            return;
        RECT child_area{area.left - covers.left, area.top - covers.top, area.right - covers.left,
                        area.bottom - covers.top};
        invalidate_window(child, &child_area, erase, Reach::with_children);
    };
    // Invalidating a window sends nothing, so the order in which the children are reached does
    // not matter.
    if (!window.children.for_each_near(area, invalidate_child))
        window.children.for_each(invalidate_child);
}

// The first visible window (parents before their children) that waits for WM_PAINT.
HWND window_needing_paint(HWND filter) {
    HWND found = nullptr;
    top_level_windows().find_if(
        [&](const Window& top) { return (found = first_needing_paint(top, filter)) != nullptr; });
    return found;
}

void paint_menu_bar(Window& top_level) {
    if (!top_level.framebuffer || top_level.menu_bar_height <= 0) return;
    RECT bar = menu_bar_rect(top_level.handle);
    if (IsRectEmpty(&bar)) return;
    menu_paint_bar(top_level.menu, *top_level.framebuffer, bar);
    mark_presented_area(top_level.handle, bar);
}

void mark_presented_area(HWND top_level, const RECT& area) {
    Window* window = peek_window(top_level);
    if (!window || !window->framebuffer) return;
    RECT whole{0, 0, window->framebuffer->width, window->framebuffer->height};
    RECT clipped;
    if (!IntersectRect(&clipped, &area, &whole)) return;
    UnionRect(&window->presented_dirty, &window->presented_dirty, &clipped);
}

void forget_presented(HWND top_level) {
    if (Window* window = peek_window(top_level)) window->presented_dirty = RECT{0, 0, 0, 0};
}

void present_pending() {
    for (HWND top : top_level_windows()) {
        Window* window = peek_window(top);
        if (!window || IsRectEmpty(&window->presented_dirty)) continue;
        RECT area = window->presented_dirty;
        window->presented_dirty = RECT{0, 0, 0, 0};
        if (window->style & WS_VISIBLE)
            display_present(display_window_of(top),
                            DisplayRect{area.left, area.top, area.right, area.bottom});
    }
}

} // namespace subset

using namespace subset;

namespace {

Erase erase_of(bool erase) {
    return erase ? Erase::background : Erase::keep_background;
}

} // namespace

BOOL InvalidateRect(HWND handle, const RECT* rect, BOOL erase) {
    if (handle == nullptr) {
        for (HWND top : top_level_windows())
            if (Window* window = peek_window(top))
                invalidate_window(*window, nullptr, erase_of(erase != FALSE), Reach::with_children);
        return TRUE;
    }
    Window* window = find_window(handle);
    if (!window) return FALSE;
    invalidate_window(*window, rect, erase_of(erase != FALSE), Reach::with_children);
    return TRUE;
}

BOOL ValidateRect(HWND handle, const RECT* rect) {
    Window* window = find_window(handle);
    if (!window) return FALSE;
    if (rect == nullptr ||
        (rect->left <= window->update_rect.left && rect->top <= window->update_rect.top &&
         rect->right >= window->update_rect.right && rect->bottom >= window->update_rect.bottom)) {
        window->needs_paint = false;
        window->needs_erase = false;
        window->update_rect = RECT{0, 0, 0, 0};
        return TRUE;
    }
    if (!window->needs_paint) return TRUE;
    // A validated band across the whole update rectangle at one of its sides shortens it.
    RECT& update = window->update_rect;
    const bool spans_height = rect->top <= update.top && rect->bottom >= update.bottom;
    const bool spans_width = rect->left <= update.left && rect->right >= update.right;
    if (spans_height && rect->left <= update.left && rect->right > update.left) {
        update.left = rect->right;
    } else if (spans_height && rect->right >= update.right && rect->left < update.right) {
        update.right = rect->left;
    } else if (spans_width && rect->top <= update.top && rect->bottom > update.top) {
        update.top = rect->bottom;
    } else if (spans_width && rect->bottom >= update.bottom && rect->top < update.bottom) {
        update.bottom = rect->top;
    }
    return TRUE;
}

BOOL GetUpdateRect(HWND handle, LPRECT rect, BOOL) {
    Window* window = find_window(handle);
    if (!window) return FALSE;
    if (rect) *rect = window->needs_paint ? window->update_rect : RECT{0, 0, 0, 0};
    return window->needs_paint;
}

BOOL RedrawWindow(HWND handle, const RECT* rect, HRGN, UINT flags) {
    if (handle != nullptr && !find_window(handle)) return FALSE;
    std::vector<HWND> targets = handle ? std::vector<HWND>{handle} : top_level_windows().handles();
    for (HWND target : targets) {
        Window* window = peek_window(target);
        if (!window) continue;
        if (flags & RDW_INVALIDATE)
            invalidate_window(*window, rect, erase_of((flags & RDW_ERASE) != 0),
                              (flags & RDW_NOCHILDREN) ? Reach::window_only : Reach::with_children);
        if (flags & RDW_VALIDATE) ValidateRect(target, rect);
        if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) UpdateWindow(target);
    }
    return TRUE;
}

BOOL UpdateWindow(HWND handle) {
    if (!find_window(handle)) return FALSE;
    paint_tree(handle);
    present_pending();
    return TRUE;
}

HDC BeginPaint(HWND handle, LPPAINTSTRUCT paint) {
    Window* window = find_window(handle);
    if (!window || !paint) return nullptr;
    RECT area = window->needs_paint ? window->update_rect : RECT{0, 0, 0, 0};
    bool erase = window->needs_erase;
    window->needs_paint = false;
    window->needs_erase = false;
    window->update_rect = RECT{0, 0, 0, 0};
    HDC device_context = context_for(handle, &area);
    *paint = PAINTSTRUCT{};
    paint->hdc = device_context;
    paint->rcPaint = area;
    if (erase && device_context) {
        paint->fErase =
            SendMessageA(handle, WM_ERASEBKGND, reinterpret_cast<WPARAM>(device_context), 0) == 0;
    }
    return device_context;
}

BOOL EndPaint(HWND handle, const PAINTSTRUCT* paint) {
    if (!paint || !paint->hdc) return FALSE;
    finish_context(handle, paint->hdc);
    return TRUE;
}

HDC GetDC(HWND handle) {
    if (handle == nullptr) return screen_context();
    if (!find_window(handle)) return nullptr;
    return context_for(handle, nullptr);
}

int ReleaseDC(HWND handle, HDC device_context) {
    if (!gdi_is_device_context(device_context)) return 0;
    finish_context(handle, device_context);
    return 1;
}
