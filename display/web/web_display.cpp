// The web display backend: each top-level window is a canvas on the page, placed where the
// window lies on the "screen", which is the page's #screen element with the first window's top
// left at its origin. The game has one top-level window, so the page has one canvas: the menus'
// drop-downs are drawn by the subset into their window's framebuffer (their pixels saved and put
// back when they close), as on the desktop, and so appear inside that canvas. Painted rectangles
// are copied from the framebuffer to the canvas with putImageData; mouse presses, releases and
// moves, and keys pressed and let go while the page's focus is on the game, become the same
// display events the other backends report; so does an entry chosen from the page's
// accessible menu (a menu command); Beep is a Web Audio tone; the page's title follows the
// windows' titles. The display core (display_core.h) keeps the windows
// and decides when a shown one goes on the page; this driver keeps each one's canvas.
//
// Waiting for input gives control back to the page: the wait awaits a promise that the next
// input event resolves (the program is built with Asyncify), so an idle page runs nothing.
// Events are queued on the JavaScript side and taken by the program when it looks for input,
// never delivered into the program while it waits.
#include <emscripten.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "display/display_core.h"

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
    const canvas = Module.tirrelWeb.canvases.get(id);
    if (!canvas) return;
    const bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
    canvas.getContext('2d').putImageData(new ImageData(bytes, width, height), left, top);
});

// The page names a key by the DOM's KeyboardEvent.key (or .code, for the keys that tell left
// from right or the keypad): the display key each name stands for.
EM_JS(void, web_name_key, (const char* name, uint32_t key), {
    Module.tirrelWeb.keys.set(UTF8ToString(name), key);
});

// Takes the oldest queued event into `fields` (its kind and window id, then what the kind
// carries: see WebDriver::report); 0 when none.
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
    await web.sleep();
});

// A sine tone of `frequency` Hz for `duration` ms; returns when it has ended.
EM_ASYNC_JS(void, web_beep, (uint32_t frequency, uint32_t duration), {
    Module.tirrelWeb.beep(frequency, duration);
    await new Promise(resolve => setTimeout(resolve, duration));
});
// clang-format on

namespace {

using display_core::Window;

// What the driver keeps beside each window: its canvas.
struct Canvas final : display_core::DriverWindow {
    int id = 0;
    DisplayRect place; // native
};

Canvas& canvas_of(const Window& window) {
    return static_cast<Canvas&>(*window.driver);
}

struct KeyName {
    const char* name;
    DisplayKey key;
};

// The keys other than letters and digits, by the names the page's keyboard events give them:
// the keys the desktop's backend knows, Return of the keypad and both of each modifier
// included. A letter or a digit the page sends as its upper-case character.
constexpr KeyName named_keys[] = {
    {"Backspace", key_backspace},
    {"Tab", key_tab},
    {"Enter", key_enter},
    {"Escape", key_escape},
    {" ", key_space},
    {"PageUp", key_page_up},
    {"PageDown", key_page_down},
    {"End", key_end},
    {"Home", key_home},
    {"ArrowLeft", key_left},
    {"ArrowUp", key_up},
    {"ArrowRight", key_right},
    {"ArrowDown", key_down},
    {"Insert", key_insert},
    {"Delete", key_delete},
    {"Pause", key_pause},
    {"ShiftLeft", key_shift},
    {"ShiftRight", key_shift},
    {"ControlLeft", key_control},
    {"ControlRight", key_control},
    {"AltLeft", key_alt},
    {"AltRight", key_alt},
    {"F1", key_f1},
    {"F2", key_f2},
    {"F3", key_f3},
    {"F4", key_f4},
    {"F5", key_f5},
    {"F6", key_f6},
    {"F7", key_f7},
    {"F8", key_f8},
    {"F9", key_f9},
    {"F10", key_f10},
    {"F11", key_f11},
    {"F12", key_f12},
};

// The kinds of event the page queues (web_display.js).
enum PageEvent : int32_t {
    page_mouse_move = 0,
    page_button_down = 1,
    page_button_up = 2,
    page_key_down = 3,
    page_key_up = 4,
    page_menu_command = 5,
    page_focus_gained = 6,
    page_focus_lost = 7,
};

constexpr int event_fields = 6;

class WebDriver final : public display_core::Driver {
  public:
    WebDriver() {
        for (const KeyName& named : named_keys)
            web_name_key(named.name, named.key);
    }

    // The page has no screen of its own.
    bool screen_size(DisplaySize*) override { return false; }

    std::unique_ptr<display_core::DriverWindow> create_window(Window&,
                                                              const DisplayRect& place) override {
        if (display_core::windows().size() == 1) origin_ = DisplayPoint{place.left, place.top};
        auto canvas = std::make_unique<Canvas>();
        canvas->id = next_id_++;
        canvas->place = place;
        web_window_created(canvas->id);
        put(*canvas);
        return canvas;
    }

    void map_window(Window& window, bool mapped) override {
        web_window_shown(canvas_of(window).id, mapped ? 1 : 0);
    }

    void place_window(Window& window, const DisplayRect& place) override {
        canvas_of(window).place = place;
        if (&window == display_core::windows().front().get()) {
            // The first window stays at the page's origin: the others keep their places by it.
            origin_ = DisplayPoint{place.left, place.top};
            for (const std::unique_ptr<Window>& other : display_core::windows())
                put(canvas_of(*other));
        } else {
            put(canvas_of(window));
        }
    }

    void title_window(Window&, const char* title) override { web_window_titled(title); }

    void destroy_window(Window& window) override { web_window_destroyed(canvas_of(window).id); }

    void present(Window& window, const DisplayRect& area) override {
        Framebuffer& framebuffer = *window.framebuffer;
        const int width = area.right - area.left;
        const int height = area.bottom - area.top;
        rgba_.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
        uint8_t* to = rgba_.data();
        for (int y = area.top; y < area.bottom; ++y) {
            const uint32_t* from = framebuffer.row(y) + area.left;
            for (int x = 0; x < width; ++x) {
                const uint32_t pixel = from[x];
                *to++ = static_cast<uint8_t>(pixel >> 16);
                *to++ = static_cast<uint8_t>(pixel >> 8);
                *to++ = static_cast<uint8_t>(pixel);
                *to++ = 255;
            }
        }
        const DisplayRect native = display_core::to_native(area);
        web_put_pixels(canvas_of(window).id, rgba_.data(), native.left, native.top, width, height);
    }

    bool report_pending() override {
        bool reported = false;
        int32_t fields[event_fields] = {};
        while (web_take_event(fields) != 0)
            reported = report(fields) || reported;
        return reported;
    }

    display_core::Wake sleep() override {
        web_wait_for_event();
        return display_core::Wake::look;
    }

    void beep(uint32_t frequency, uint32_t duration) override { web_beep(frequency, duration); }

  private:
    void put(const Canvas& canvas) const {
        web_window_placed(canvas.id, canvas.place.left - origin_.x, canvas.place.top - origin_.y,
                          canvas.place.right - canvas.place.left,
                          canvas.place.bottom - canvas.place.top);
    }

    // Reports one event the page queued; false when it is nothing this backend knows, which
    // is dropped. The fields: the kind and the canvas's window id (0 for none), then
    //   mouse events: x, y (in the canvas's pixels, or the screen element's), the button
    //     (the DOM's numbering: 0 left, 1 middle, 2 right);
    //   keys: the display key, then 1 for each of Shift, Control and Alt held;
    //   a menu command: the entry's identifier;
    //   the page's focus gained or lost: nothing more.
    bool report(const int32_t (&fields)[event_fields]) const {
        Window* on = nullptr;
        for (const std::unique_ptr<Window>& window : display_core::windows())
            if (canvas_of(*window).id == fields[1]) on = window.get();
        DisplayEvent event;
        switch (fields[0]) {
        case page_mouse_move:
            event.kind = InputKind::mouse_move;
            break;
        case page_button_down:
            event.kind = InputKind::button_down;
            break;
        case page_button_up:
            event.kind = InputKind::button_up;
            break;
        case page_key_down:
        case page_key_up:
            if (fields[2] <= 0) return false;
            event.kind = fields[0] == page_key_down ? InputKind::key_down : InputKind::key_up;
            event.key = static_cast<DisplayKey>(fields[2]);
            event.modifiers = (fields[3] != 0 ? input_shift : 0) |
                              (fields[4] != 0 ? input_control : 0) |
                              (fields[5] != 0 ? input_alt : 0);
            display_core::report(on, event);
            return true;
        case page_menu_command:
            if (on == nullptr || fields[2] <= 0) return false;
            event.kind = InputKind::menu_command;
            event.command = static_cast<uint32_t>(fields[2]);
            display_core::report(on, event);
            return true;
        case page_focus_gained:
        case page_focus_lost:
            if (on == nullptr) return false;
            event.kind =
                fields[0] == page_focus_gained ? InputKind::focus_gained : InputKind::focus_lost;
            display_core::report(on, event);
            return true;
        default:
            return false;
        }
        event.point = DisplayPoint{fields[2], fields[3]};
        event.button = fields[4] == 2   ? InputButton::right
                       : fields[4] == 1 ? InputButton::middle
                                        : InputButton::left;
        if (on == nullptr) {
            // Off every canvas: a point of the page's screen.
            event.point.x += origin_.x;
            event.point.y += origin_.y;
        }
        display_core::report(on, event);
        return true;
    }

    int next_id_ = 1;
    DisplayPoint origin_;       // the screen point at the page's #screen origin: the first window's
    std::vector<uint8_t> rgba_; // one presented rectangle, as the canvas takes it
};

} // namespace

display_core::Driver& display_core::driver() {
    static WebDriver instance;
    return instance;
}
