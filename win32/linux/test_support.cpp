// The test support of the Linux subset, over the headless display backend: input injected
// into the input path exactly where the display backend would deliver it, pixels read from
// the framebuffers, beeps recorded by the backend.
#include "win32/test_support.h"

#include "display/headless/headless_display.h"
#include "win32/linux/menu_internal.h"
#include "win32/linux/menu_session.h"
#include "win32/linux/window_internal.h"

namespace {

// Queues one injected event for the input path; the headless backend counts it, so that a
// wait whose idle handler injected something reports input.
void inject(const InputEvent& event) {
    headless_display::note_input_injected();
    platform_push_input(event);
}

} // namespace

namespace test_support {
namespace {

InputButton button_of(MouseButton button) {
    switch (button) {
    case MouseButton::left:
        return InputButton::left;
    case MouseButton::right:
        return InputButton::right;
    case MouseButton::middle:
        return InputButton::middle;
    }
    return InputButton::left;
}

// A mouse event at a client point of `window`, in its top-level window's framebuffer.
bool mouse_event_at(HWND window, int x, int y, InputKind kind, MouseButton button) {
    POINT point{x, y};
    if (!ClientToScreen(window, &point)) return false;
    HWND top = subset::top_level_of(window);
    InputEvent event;
    event.kind = kind;
    event.window = top;
    event.point = subset::screen_to_framebuffer(top, point);
    event.button = button_of(button);
    inject(event);
    return true;
}

// Only the key is reported, no modifiers beside it: the keys held before it are known from
// their own key_down, as the thread knows them from their messages.
void key_event(HWND window, uint32_t virtual_key, InputKind kind) {
    InputEvent event;
    event.kind = kind;
    event.window = subset::top_level_of(window);
    event.virtual_key = virtual_key;
    inject(event);
}

void mouse_event_on_screen(int x, int y, InputKind kind) {
    InputEvent event;
    event.kind = kind;
    event.point = POINT{x, y};
    inject(event);
}

} // namespace

void mouse_move(HWND window, int x, int y) {
    mouse_event_at(window, x, y, InputKind::mouse_move, MouseButton::left);
}

void mouse_down(HWND window, int x, int y, MouseButton button) {
    mouse_event_at(window, x, y, InputKind::button_down, button);
}

void mouse_up(HWND window, int x, int y, MouseButton button) {
    mouse_event_at(window, x, y, InputKind::button_up, button);
}

void click(HWND window, int x, int y) {
    if (mouse_event_at(window, x, y, InputKind::button_down, MouseButton::left))
        mouse_event_at(window, x, y, InputKind::button_up, MouseButton::left);
}

void click_screen(int x, int y) {
    mouse_event_on_screen(x, y, InputKind::button_down);
    mouse_event_on_screen(x, y, InputKind::button_up);
}

void key_press(HWND window, uint32_t virtual_key) {
    key_down(window, virtual_key);
    key_up(window, virtual_key);
}

void key_down(HWND window, uint32_t virtual_key) {
    key_event(window, virtual_key, InputKind::key_down);
}

void key_up(HWND window, uint32_t virtual_key) {
    key_event(window, virtual_key, InputKind::key_up);
}

void request_close(HWND top_level_window) {
    HWND top = subset::top_level_of(top_level_window);
    if (!top) return;
    InputEvent event;
    event.kind = InputKind::close_request;
    event.window = top;
    inject(event);
}

bool menu_item_centre(HWND window, HMENU menu, uint32_t position, POINT* screen_point) {
    RECT rect;
    if (!screen_point || !menu_item_screen_rect(window, menu, position, &rect)) return false;
    *screen_point = POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    return true;
}

bool menu_open() {
    return menu_session_running();
}

uint32_t read_pixel(HWND window, int x, int y) {
    HWND top = subset::top_level_of(window);
    Framebuffer* framebuffer = subset::framebuffer_of(top);
    if (!framebuffer) return 0xFFFFFFFFu;
    RECT client = subset::client_rect_in_framebuffer(window);
    int fx = client.left + x;
    int fy = client.top + y;
    if (x < 0 || y < 0 || fx >= client.right || fy >= client.bottom || fx < 0 || fy < 0 ||
        fx >= framebuffer->width || fy >= framebuffer->height)
        return 0xFFFFFFFFu;
    return bgr_of_pixel(framebuffer->row(fy)[fx]);
}

ClientPixels capture_client(HWND window) {
    ClientPixels captured;
    Framebuffer* framebuffer = subset::framebuffer_of(subset::top_level_of(window));
    if (!framebuffer) return captured;
    const RECT client = subset::client_rect_in_framebuffer(window);
    if (client.right <= client.left || client.bottom <= client.top) return captured;
    captured.width = client.right - client.left;
    captured.height = client.bottom - client.top;
    captured.pixels.reserve(static_cast<size_t>(captured.width) * captured.height);
    // As read_pixel reads them: what lies beyond the framebuffer was never painted.
    for (LONG y = client.top; y < client.bottom; ++y) {
        for (LONG x = client.left; x < client.right; ++x) {
            const bool painted =
                x >= 0 && y >= 0 && x < framebuffer->width && y < framebuffer->height;
            captured.pixels.push_back(painted ? bgr_of_pixel(framebuffer->row(y)[x]) : 0xFFFFFFFFu);
        }
    }
    return captured;
}

std::vector<BeepRecord> take_beeps() {
    std::vector<BeepRecord> beeps;
    for (const headless_display::Beep& beep : headless_display::take_beeps())
        beeps.push_back(BeepRecord{beep.frequency, beep.duration});
    return beeps;
}

void set_idle_handler(std::function<void()> handler) {
    headless_display::set_idle_handler(std::move(handler));
}

} // namespace test_support
