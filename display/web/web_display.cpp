// The web display backend: each top-level window (the game's, and its menus' drop-downs) is a
// canvas on the page, placed where the window lies on the "screen", which is the page's
// #screen element with the first window's top left at its origin. Painted rectangles are
// copied from the framebuffer to the canvas with putImageData; mouse presses, releases and
// moves become the same display events the other backends report; Beep is a Web Audio tone;
// the page's title follows the windows' titles.
//
// Waiting for input gives control back to the page: the wait awaits a promise that the next
// input event resolves (the program is built with Asyncify), so an idle page runs nothing.
// Events are queued on the JavaScript side and taken by the program when it looks for input,
// never delivered into the program while it waits.
#include <emscripten.h>

#include <cstdint>
#include <vector>

#include "display/display.h"

// clang-format off
EM_JS(void, web_window_created, (int id), {
    const web = Module.tirrelWeb;
    const canvas = document.createElement('canvas');
    canvas.dataset.window = id;
    canvas.style.position = 'absolute';
    canvas.style.display = 'none';
    canvas.width = 0;
    canvas.height = 0;
    web.screen.appendChild(canvas);
    web.canvases.set(id, canvas);
});

EM_JS(void, web_window_placed, (int id, int left, int top, int width, int height), {
    const canvas = Module.tirrelWeb.canvases.get(id);
    if (!canvas) return;
    canvas.style.left = left + 'px';
    canvas.style.top = top + 'px';
    if (canvas.width !== width) canvas.width = width;
    if (canvas.height !== height) canvas.height = height;
});

EM_JS(void, web_window_shown, (int id, int shown), {
    const canvas = Module.tirrelWeb.canvases.get(id);
    if (canvas) canvas.style.display = shown ? 'block' : 'none';
});

EM_JS(void, web_window_destroyed, (int id), {
    const web = Module.tirrelWeb;
    const canvas = web.canvases.get(id);
    if (canvas) canvas.remove();
    web.canvases.delete(id);
});

EM_JS(void, web_window_titled, (const char* title), {
    const text = UTF8ToString(title);
    if (text) document.title = text;
});

// Copies `width` x `height` RGBA bytes at `pixels` to the canvas at (left, top).
EM_JS(void, web_put_pixels, (int id, const uint8_t* pixels, int left, int top, int width, int height), {
    const web = Module.tirrelWeb;
    const canvas = web.canvases.get(id);
    if (!canvas) return;
    const bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
    canvas.getContext('2d').putImageData(new ImageData(bytes, width, height), left, top);
    web.presented(id, left, top, width, height);
});

// Takes the oldest queued event into `fields` (kind, window id, x, y, button); 0 when none.
EM_JS(int, web_take_event, (int32_t* fields), {
    const event = Module.tirrelWeb.queue.shift();
    if (!event) return 0;
    HEAP32.set(event, fields >> 2);
    return 1;
});

// Resolves when an event is queued (at once if one already is).
EM_ASYNC_JS(void, web_wait_for_event, (), {
    const web = Module.tirrelWeb;
    if (web.queue.length > 0) return;
    web.noteWait();
    web.waiting = true;
    await new Promise(resolve => { web.wake = resolve; });
    web.waiting = false;
});

// A sine tone of `frequency` Hz for `duration` ms; returns when it has ended.
EM_ASYNC_JS(void, web_beep, (uint32_t frequency, uint32_t duration), {
    const web = Module.tirrelWeb;
    web.beep(frequency, duration);
    await new Promise(resolve => setTimeout(resolve, duration));
});
// clang-format on

namespace {

struct WebWindow {
    DisplayWindow window = nullptr;
    Framebuffer* framebuffer = nullptr;
    int id = 0;
    int screen_x = 0;
    int screen_y = 0;
};

struct State {
    std::vector<WebWindow> windows;
    int next_id = 1;
    int origin_x = 0; // the screen point at the page's #screen origin: the first window's
    int origin_y = 0;
    std::vector<uint8_t> rgba; // one presented rectangle, as the canvas takes it
};

State& state() {
    static State instance;
    return instance;
}

WebWindow* find(DisplayWindow window) {
    for (WebWindow& entry : state().windows) {
        if (entry.window == window) return &entry;
    }
    return nullptr;
}

void place(const WebWindow& entry) {
    const State& s = state();
    web_window_placed(entry.id, entry.screen_x - s.origin_x, entry.screen_y - s.origin_y,
                      entry.framebuffer->width, entry.framebuffer->height);
}

// Reports one queued event; false when none is queued.
bool report_queued_event() {
    int32_t fields[5] = {};
    if (web_take_event(fields) == 0) return false;
    DisplayEvent event;
    switch (fields[0]) {
    case 0:
        event.kind = InputKind::mouse_move;
        break;
    case 1:
        event.kind = InputKind::button_down;
        break;
    case 2:
        event.kind = InputKind::button_up;
        break;
    default:
        return true; // nothing this backend knows: dropped
    }
    const State& s = state();
    event.point = DisplayPoint{fields[2], fields[3]};
    event.window = nullptr;
    for (const WebWindow& entry : s.windows) {
        if (entry.id == fields[1]) event.window = entry.window;
    }
    if (event.window == nullptr) {
        // Off every canvas: a point of the page's screen.
        event.point.x += s.origin_x;
        event.point.y += s.origin_y;
    }
    event.button = fields[4] == 2   ? InputButton::right
                   : fields[4] == 1 ? InputButton::middle
                                    : InputButton::left;
    display_report(event);
    return true;
}

} // namespace

// The screen the headless backend reports too, so that windows and menus are laid out as in
// the desktop builds' tests.
DisplaySize display_screen_size() {
    return DisplaySize{1920, 1080};
}

void display_window_created(DisplayWindow window, Framebuffer* framebuffer, int screen_x,
                            int screen_y) {
    State& s = state();
    if (s.windows.empty()) {
        s.origin_x = screen_x;
        s.origin_y = screen_y;
    }
    WebWindow entry{window, framebuffer, s.next_id++, screen_x, screen_y};
    s.windows.push_back(entry);
    web_window_created(entry.id);
    place(entry);
}

void display_window_shown(DisplayWindow window, bool shown) {
    if (const WebWindow* entry = find(window)) web_window_shown(entry->id, shown ? 1 : 0);
}

void display_window_moved(DisplayWindow window, int screen_x, int screen_y, int, int) {
    State& s = state();
    WebWindow* entry = find(window);
    if (entry == nullptr) return;
    entry->screen_x = screen_x;
    entry->screen_y = screen_y;
    if (entry == &s.windows.front()) {
        // The first window stays at the page's origin: the others keep their places by it.
        s.origin_x = screen_x;
        s.origin_y = screen_y;
        for (const WebWindow& other : s.windows)
            place(other);
    } else {
        place(*entry);
    }
}

void display_window_titled(DisplayWindow, const char* title) {
    web_window_titled(title);
}

void display_window_destroyed(DisplayWindow window) {
    auto& windows = state().windows;
    for (auto at = windows.begin(); at != windows.end(); ++at) {
        if (at->window == window) {
            web_window_destroyed(at->id);
            windows.erase(at);
            return;
        }
    }
}

void display_present(DisplayWindow window, const DisplayRect& area) {
    const WebWindow* entry = find(window);
    if (entry == nullptr) return;
    Framebuffer& framebuffer = *entry->framebuffer;
    const int left = area.left < 0 ? 0 : area.left;
    const int top = area.top < 0 ? 0 : area.top;
    const int right = area.right > framebuffer.width ? framebuffer.width : area.right;
    const int bottom = area.bottom > framebuffer.height ? framebuffer.height : area.bottom;
    if (left >= right || top >= bottom) return;
    const int width = right - left;
    const int height = bottom - top;
    std::vector<uint8_t>& rgba = state().rgba;
    rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    uint8_t* to = rgba.data();
    for (int y = top; y < bottom; ++y) {
        const uint32_t* from = framebuffer.row(y) + left;
        for (int x = 0; x < width; ++x) {
            const uint32_t pixel = from[x];
            *to++ = static_cast<uint8_t>(pixel >> 16);
            *to++ = static_cast<uint8_t>(pixel >> 8);
            *to++ = static_cast<uint8_t>(pixel);
            *to++ = 255;
        }
    }
    web_put_pixels(entry->id, rgba.data(), left, top, width, height);
}

bool display_wait_for_input(DisplayWait wait) {
    bool reported = false;
    for (;;) {
        while (report_queued_event())
            reported = true;
        if (reported || wait != DisplayWait::block) return reported;
        web_wait_for_event();
    }
}

void display_beep(uint32_t frequency, uint32_t duration) {
    web_beep(frequency, duration);
}
