// The display core: the window registry, placement, clipping, the screen's size and the wait
// for input, shared by every backend (display_core.h).
#include "display/display_core.h"

#include <algorithm>

namespace display_core {
namespace {

// Process-wide, as the screen is: the program's top-level windows, in creation order.
std::vector<std::unique_ptr<Window>>& registry() {
    // Created on first use and kept for the life of the process.
    static std::vector<std::unique_ptr<Window>> instance;
    return instance;
}

int scale() {
    // Clamped to at least 1 so that divided never divides by zero, even if a driver says 0 or
    // less.
    return std::max(driver().scale(), 1);
}

// Division rounded towards minus infinity, where C++ rounds towards zero: for -3 by 2 the quotient
// -1 gives -2 > -3, so -2; for 5 by 2 it gives 4 <= 5, so 2 stays.
int divided(int value, int by) {
    const int quotient = value / by;
    return quotient * by > value ? quotient - 1 : quotient;
}

// The program is about to wait for input: the windows it has shown since it last waited are in
// their places and painted, and go on the screen with their finished pixels.
void map_shown_windows() {
    // Only windows shown since the last wait and not yet mapped are mapped; each is then presented
    // whole, because display_present ignored it while it was unmapped.
    for (const std::unique_ptr<Window>& window : registry()) {
        if (!window->shown || window->mapped) continue;
        window->mapped = true;
        driver().map_window(*window, true);
        const Framebuffer* framebuffer = window->framebuffer;
        if (framebuffer != nullptr)
            display_present(window->identity,
                            DisplayRect{0, 0, framebuffer->width, framebuffer->height});
    }
}

} // namespace

// The place normally comes from origin and size scaled up. If the driver's last reported origin
// rounds down to the current origin, the rectangle is shifted onto that exact native point,
// keeping its width and height. For example, at scale 2 a report of (101, 51) rounds to (50, 25),
// so an origin of (50, 25) gives left 101 and top 51 instead of 100 and 50.
DisplayRect Window::place() const {
    DisplayRect place =
        to_native(DisplayRect{origin.x, origin.y, origin.x + size.width, origin.y + size.height});
    const DisplayPoint reported = from_native(reported_origin);
    if (origin_reported && reported.x == origin.x && reported.y == origin.y) {
        place.right += reported_origin.x - place.left;
        place.bottom += reported_origin.y - place.top;
        place.left = reported_origin.x;
        place.top = reported_origin.y;
    }
    return place;
}

const std::vector<std::unique_ptr<Window>>& windows() {
    return registry();
}

// A linear search; an unknown identity gives nullptr, which every caller below takes as nothing to
// do.
Window* find(DisplayWindow identity) {
    for (const std::unique_ptr<Window>& window : registry())
        if (window->identity == identity) return window.get();
    return nullptr;
}

DisplayRect to_native(const DisplayRect& rect) {
    const int by = scale();
    // At scale 1 native and framebuffer units coincide.
    if (by == 1) return rect;
    return DisplayRect{rect.left * by, rect.top * by, rect.right * by, rect.bottom * by};
}

DisplayPoint from_native(DisplayPoint point) {
    const int by = scale();
    return DisplayPoint{divided(point.x, by), divided(point.y, by)};
}

DisplaySize from_native(DisplaySize size) {
    const int by = scale();
    return DisplaySize{divided(size.width, by), divided(size.height, by)};
}

// The reported origin is stored before conversion, in native units, so that place() can compare
// it; only move and resize events that belong to a window record it.
void report(Window* window, DisplayEvent event) {
    if (window != nullptr &&
        (event.kind == InputKind::window_moved || event.kind == InputKind::window_resized)) {
        window->reported_origin = event.point;
        window->origin_reported = true;
    }
    event.window = window != nullptr ? window->identity : nullptr;
    event.point = from_native(event.point);
    event.size = from_native(event.size);
    display_report(event);
}

} // namespace display_core

using display_core::driver;

DisplaySize display_screen_size() {
    DisplaySize size;
    // A backend without a screen gets the default size as it stands, without scaling.
    if (!driver().screen_size(&size)) return display_core::default_screen_size;
    return display_core::from_native(size);
}

void display_window_created(DisplayWindow identity, Framebuffer* framebuffer, int screen_x,
                            int screen_y) {
    auto window = std::make_unique<display_core::Window>();
    window->identity = identity;
    window->framebuffer = framebuffer;
    window->origin = DisplayPoint{screen_x, screen_y};
    // Without a framebuffer the size stays 0 x 0.
    if (framebuffer != nullptr) window->size = DisplaySize{framebuffer->width, framebuffer->height};
    // The reference is taken before the unique_ptr is moved into the registry; the Window itself
    // stays at its heap address.
    display_core::Window& created = *window;
    display_core::registry().push_back(std::move(window));
    created.driver = driver().create_window(created, created.place());
}

void display_window_shown(DisplayWindow identity, bool shown) {
    display_core::Window* window = display_core::find(identity);
    // Repeating the current state does nothing. Showing only marks the window; it is mapped at the
    // next block or timed wait.
    if (window == nullptr || window->shown == shown) return;
    window->shown = shown;
    // Hiding takes the window off the screen at once, if it was already there.
    if (!shown && window->mapped) {
        window->mapped = false;
        driver().map_window(*window, false);
    }
}

void display_window_moved(DisplayWindow identity, int screen_x, int screen_y, int width,
                          int height) {
    display_core::Window* window = display_core::find(identity);
    if (window == nullptr) return;
    window->origin = DisplayPoint{screen_x, screen_y};
    window->size = DisplaySize{width, height};
    // A new origin keeps an earlier reported origin in use only if the reported origin still
    // rounds to it.
    driver().place_window(*window, window->place());
}

void display_window_titled(DisplayWindow identity, const char* title) {
    if (display_core::Window* window = display_core::find(identity))
        driver().title_window(*window, title != nullptr ? title : "");
}

void display_window_destroyed(DisplayWindow identity) {
    auto& windows = display_core::registry();
    const auto found = std::find_if(windows.begin(), windows.end(), [identity](const auto& window) {
        return window->identity == identity;
    });
    if (found == windows.end()) return;
    // The driver is told while the Window still exists; erasing it then destroys the Window and
    // its driver data.
    driver().destroy_window(**found);
    windows.erase(found);
}

void display_present(DisplayWindow identity, const DisplayRect& area) {
    display_core::Window* window = display_core::find(identity);
    if (window == nullptr || !window->mapped || window->framebuffer == nullptr) return;
    const Framebuffer& framebuffer = *window->framebuffer;
    // Clipped to the framebuffer: on a 420-wide framebuffer, {-5, 0, 500, 10} becomes {0, 0, 420,
    // 10}.
    const DisplayRect clipped{std::max(area.left, 0), std::max(area.top, 0),
                              std::min(area.right, framebuffer.width),
                              std::min(area.bottom, framebuffer.height)};
    if (clipped.left >= clipped.right || clipped.top >= clipped.bottom) return;
    driver().present(*window, clipped);
}

bool display_wait_for_input(DisplayWait wait) {
    display_core::Driver& backend = driver();
    // A poll never maps windows; only block and timed waits put shown windows on the screen.
    if (wait != DisplayWait::poll) display_core::map_shown_windows();
    bool delivered = backend.report_pending();
    // Only block goes on looking; poll and timed return after a single look.
    while (wait == DisplayWait::block && !delivered) {
        switch (backend.sleep()) {
        case display_core::Wake::look:
            delivered = backend.report_pending();
            break;
        case display_core::Wake::reported:
            return true;
        case display_core::Wake::never:
            return false;
        }
    }
    return delivered;
}

void display_beep(uint32_t frequency, uint32_t duration) {
    driver().beep(frequency, duration);
}
