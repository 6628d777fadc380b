// The SDL display backend: one SDL window for each top-level window, showing its menu bar and
// client area from the subset's framebuffer, and SDL's input fed to the subset. The display
// core (display_core.h) keeps the windows; this driver keeps each one's SDL window beside it.
//
// Notes: the desktop's window manager draws the frame and caption around each SDL window, so
// an SDL window's position and size are those of the framebuffer. A person resizing or moving
// a window reaches the subset as a window_moved or window_resized event, which the subset takes
// on at once (WM_SIZE / WM_MOVE inside the message pump, as on Windows).
//
// On a high-density desktop each framebuffer pixel is shown as a block of N x N screen pixels
// (scale.h chooses N); the core converts places and points, present enlarges the pixels.
//
// A window the subset shows is mapped on the screen only when the program next waits for input
// (the core decides when): by then it has been moved to its place and painted, so the first
// frame anyone sees is the finished one, where it stays. SDL_ShowWindow returns once the window
// is mapped, so the pixels the core presents right after it are its first frame.
#include <SDL.h>
#include <langinfo.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "display/display_core.h"
#include "display/sdl/keys.h"
#include "display/sdl/scale.h"
#include "display/sdl/tone.h"

namespace {

using display_core::Window;

// What the driver keeps beside each window.
struct SdlWindow final : display_core::DriverWindow {
    SDL_Window* sdl_window = nullptr;
    // Only where the window surface cannot show our pixels: the window drawn through a
    // renderer, from a texture of the framebuffer's size.
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int texture_width = 0;
    int texture_height = 0;
    bool drawing_chosen = false; // before the window is first mapped
    Uint32 id = 0;
    // Where the SDL window is and how big (native), as last set here or reported by SDL: tells
    // our own changes, echoed back by SDL, from a person's.
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

SdlWindow& sdl_of(const Window& window) {
    return static_cast<SdlWindow&>(*window.driver);
}

Window* find_window(Uint32 id) {
    for (const std::unique_ptr<Window>& window : display_core::windows())
        if (window->driver != nullptr && sdl_of(*window).id == id) return window.get();
    return nullptr;
}

// Ends the program with the reason on standard error, and with advice: how to get a display
// where none is named, what to check where the named one cannot be opened.
enum class DisplayAdvice { none, virtual_screen, check_server, true_colour };

[[noreturn]] void fail_without_display(const char* reason,
                                       DisplayAdvice advice = DisplayAdvice::none) {
    // One line, the reason and what to do, so that it reads whole wherever it is logged.
    const char* advice_text = "";
    switch (advice) {
    case DisplayAdvice::none:
        break;
    case DisplayAdvice::virtual_screen:
        advice_text = "; start it from a desktop session, or on a virtual screen with xvfb-run "
                      "(Debian package xvfb): xvfb-run -a tirrel";
        break;
    case DisplayAdvice::check_server:
        advice_text = "; check that the display server is running and that this user may use "
                      "it, or name another display";
        break;
    case DisplayAdvice::true_colour:
        advice_text = "; run it on a screen of 15, 16, 24 or 30 bits of colour";
        break;
    }
    std::fprintf(stderr, "Tirrel cannot open its window: %s%s\n", reason, advice_text);
    std::exit(1);
}

bool is_set(const char* variable) {
    const char* value = SDL_getenv(variable);
    return value != nullptr && value[0] != '\0';
}

// The video start failed, or fell back to a driver that shows nothing, although a display is
// named: names the display and gives SDL's reason. SDL's own message after a fallback speaks of
// the fallback, so the driver for the named display is started once more, alone, for its reason.
[[noreturn]] void fail_on_named_display(const char* requested_driver) {
    struct Named {
        const char* variable;
        const char* driver;
    };
    const Named named[] = {{"DISPLAY", "x11"}, {"WAYLAND_DISPLAY", "wayland"}};
    std::string displays;
    std::string driver = requested_driver != nullptr ? requested_driver : "";
    for (const Named& candidate : named) {
        if (!is_set(candidate.variable)) continue;
        if (!displays.empty()) displays += " or ";
        displays +=
            std::string("\"") + SDL_getenv(candidate.variable) + "\" (" + candidate.variable + ")";
        if (driver.empty()) driver = candidate.driver;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_ClearError();
    std::string reason = "unknown";
    if (SDL_VideoInit(driver.c_str()) != 0) {
        const char* error = SDL_GetError();
        if (error != nullptr && error[0] != '\0') reason = error;
    } else {
        reason = "it refused the first connections and took a later one; the display server may "
                 "have been restarting, try again";
    }
    const std::string message = displays.empty()
                                    ? "the video driver \"" + driver + "\" did not start: " + reason
                                    : "cannot open the display " + displays + ": " + reason;
    fail_without_display(message.c_str(), displays.empty() ? DisplayAdvice::virtual_screen
                                                           : DisplayAdvice::check_server);
}

// Window titles are UTF-8; X needs a UTF-8 character type to pass them on unchanged.
void choose_utf8_locale() {
    std::setlocale(LC_CTYPE, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

// Starts SDL's video, with the settings below for the start only.
int init_video_subsystem() {
    // SDL's video start looks for an input-method server on the desktop's session bus. With
    // no session bus named, D-Bus would try to launch one (a fork and a walk of PATH, tens of
    // milliseconds) only to find none: name an address that fails at once instead.
    const bool without_session_bus = SDL_getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr;
    if (without_session_bus) setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    // SDL also opens an X input method, whose start reads the locale's table of compose
    // sequences (thousands of lines, some 20 ms). The game takes no typed text: an empty table.
    const bool own_compose_table = SDL_getenv("XCOMPOSEFILE") != nullptr;
    if (!own_compose_table) setenv("XCOMPOSEFILE", "/dev/null", 1);
    // Desktops tie a window to the program's menu entry and icon by its class (X) or its
    // application id (Wayland): the entry's name, unless whoever started the game chose another.
    setenv("SDL_VIDEO_X11_WMCLASS", TIRREL_WINDOW_CLASS, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", TIRREL_WINDOW_CLASS, 0);
    const int video = SDL_InitSubSystem(SDL_INIT_VIDEO);
    if (without_session_bus) unsetenv("DBUS_SESSION_BUS_ADDRESS");
    if (!own_compose_table) unsetenv("XCOMPOSEFILE");
    return video;
}

// The scale the person's and the desktop's settings ask for (1 where they leave it to the X
// server). A TIRREL_SCALE that is no scale ends the program before anything else is done, with
// the range it must be in.
sdl_backend::ScaleChoice scale_from_settings() {
    const sdl_backend::ScaleChoice choice =
        sdl_backend::choose_scale(SDL_getenv("TIRREL_SCALE"), SDL_getenv("GDK_SCALE"), nullptr);
    if (!choice.error.empty()) {
        std::fprintf(stderr, "Tirrel cannot start: %s\n", choice.error.c_str());
        std::exit(2);
    }
    return choice;
}

void start_video() {
    static bool started = false;
    if (started) return;
    scale_from_settings();
    choose_utf8_locale();
    // The window surface is enough for our framebuffers: without this SDL probes OpenGL,
    // which loads Mesa and costs tens of milliseconds and megabytes at start.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The close button is reported per window; SDL_QUIT then means a signal only.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // The click that activates a window also reaches it, as on Windows.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    // With no Wayland display named SDL's Wayland driver would still try the default one, and
    // libwayland then prints its own complaint (about XDG_RUNTIME_DIR) before the game's
    // message: unless someone chose a driver, only X is tried then.
    if (requested == nullptr && !is_set("WAYLAND_DISPLAY"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    const bool display_named = is_set("DISPLAY") || is_set("WAYLAND_DISPLAY");
    int video = init_video_subsystem();
    // An X server that is resetting, as its last client leaves, hangs up on a connection made
    // at that moment; the next one is taken as usual.
    if (video != 0 && display_named) video = init_video_subsystem();
    if (video != 0) {
        if (display_named || requested != nullptr) fail_on_named_display(requested);
        fail_without_display("no display found (DISPLAY and WAYLAND_DISPLAY name none)",
                             DisplayAdvice::virtual_screen);
    }
    // With no display SDL falls back to drivers that show nothing; an invisible game is no use
    // unless someone asked for one by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool invisible = driver == nullptr || std::strcmp(driver, "offscreen") == 0 ||
                           std::strcmp(driver, "dummy") == 0;
    if (invisible &&
        (requested == nullptr || driver == nullptr || std::strcmp(requested, driver) != 0)) {
        if (display_named) fail_on_named_display(nullptr);
        fail_without_display("no display found (DISPLAY and WAYLAND_DISPLAY name none)",
                             DisplayAdvice::virtual_screen);
    }
    started = true;
}

// The desktop's scale, chosen once. The desktop's own settings count on an X desktop only: a
// Wayland compositor enlarges the windows of programs that draw at scale 1 by itself. The X
// server's resolution is read where GDK_SCALE leaves the choice to it, once SDL is connected:
// a server that resets when its last client leaves must not reset as our connection closes.
int desktop_scale() {
    static const int chosen = [] {
        const sdl_backend::ScaleChoice settings = scale_from_settings();
        if (SDL_getenv("TIRREL_SCALE") != nullptr) return settings.scale;
        start_video();
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver == nullptr || std::strcmp(driver, "x11") != 0) return sdl_backend::min_scale;
        if (settings.scale != sdl_backend::min_scale) return settings.scale;
        const std::string dpi = sdl_backend::read_xft_dpi();
        return sdl_backend::choose_scale(nullptr, SDL_getenv("GDK_SCALE"), dpi.c_str()).scale;
    }();
    return chosen;
}

// A window surface in a format our pixels can be shown in: not one of a palette, which
// nothing here fills (an 8-bit screen), and with at least 5 bits to a channel.
bool usable_surface(const SDL_Surface* surface) {
    return surface != nullptr && !SDL_ISPIXELFORMAT_INDEXED(surface->format->format) &&
           surface->format->BitsPerPixel >= 15;
}

// The window surface is the cheapest way to show our pixels and nearly every screen has one.
// Debian's SDL gives none on a 30-bit screen while framebuffer acceleration is off (as start_video
// keeps it), nor on an 8-bit one; a surface of a palette would show nothing either. There the
// window is drawn through a renderer instead. Where that fails too (8 bits), the program says
// why and ends, rather than showing a black window.
void choose_drawing(SdlWindow& sdl) {
    const SDL_Surface* surface = SDL_GetWindowSurface(sdl.sdl_window);
    if (usable_surface(surface)) return;
    std::string problem = surface == nullptr
                              ? std::string("SDL gives no window surface (") + SDL_GetError() + ")"
                              : std::string("the window surface is ") +
                                    SDL_GetPixelFormatName(surface->format->format);
    sdl.renderer = SDL_CreateRenderer(sdl.sdl_window, -1, SDL_RENDERER_ACCELERATED);
    if (sdl.renderer == nullptr) {
        problem = "cannot draw on this screen: " + problem + ", and no renderer starts (" +
                  SDL_GetError() + ")";
        fail_without_display(problem.c_str(), DisplayAdvice::true_colour);
    }
}

// Shows the framebuffer's changed area through the window's renderer: the texture takes the
// area, and the whole texture is drawn, as a renderer presents whole frames.
void present_through_renderer(Window& window, const SDL_Rect& area) {
    SdlWindow& shown = sdl_of(window);
    const Framebuffer& framebuffer = *window.framebuffer;
    SDL_Rect changed = area;
    if (shown.texture == nullptr || shown.texture_width != framebuffer.width ||
        shown.texture_height != framebuffer.height) {
        if (shown.texture != nullptr) SDL_DestroyTexture(shown.texture);
        shown.texture =
            SDL_CreateTexture(shown.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                              framebuffer.width, framebuffer.height);
        if (shown.texture == nullptr) return;
        // Enlarged pixels stay sharp blocks.
        SDL_SetTextureScaleMode(shown.texture, SDL_ScaleModeNearest);
        shown.texture_width = framebuffer.width;
        shown.texture_height = framebuffer.height;
        changed = SDL_Rect{0, 0, framebuffer.width, framebuffer.height};
    }
    const uint32_t* first =
        framebuffer.pixels.data() + static_cast<size_t>(changed.y) * framebuffer.width + changed.x;
    SDL_UpdateTexture(shown.texture, &changed, first, framebuffer.width * 4);
    SDL_SetRenderDrawColor(shown.renderer, 0, 0, 0, 255);
    SDL_RenderClear(shown.renderer);
    const SDL_Rect whole{0, 0, framebuffer.width, framebuffer.height};
    const int scale = desktop_scale();
    const SDL_Rect shown_area{0, 0, framebuffer.width * scale, framebuffer.height * scale};
    SDL_RenderCopy(shown.renderer, shown.texture, &whole, &shown_area);
    SDL_RenderPresent(shown.renderer);
}

// The framebuffer's `area` (inside the framebuffer and the target, in framebuffer pixels) at
// `scale`, each pixel a block of scale x scale on the window surface. Written straight into a
// surface of the framebuffer's own format; another format gets the enlarged area converted by a
// blit.
void present_enlarged(const Framebuffer& framebuffer, const SDL_Rect& area, int scale,
                      SDL_Surface* target) {
    const int width = area.w * scale;
    const int height = area.h * scale;
    const bool direct = target->format->format == SDL_PIXELFORMAT_RGB888;
    SDL_Surface* enlarged =
        direct ? target
               : SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    if (enlarged == nullptr) return;
    if (SDL_MUSTLOCK(enlarged) && SDL_LockSurface(enlarged) != 0) {
        if (!direct) SDL_FreeSurface(enlarged);
        return;
    }
    const int left = direct ? area.x * scale : 0;
    const int top = direct ? area.y * scale : 0;
    for (int y = 0; y < area.h; ++y) {
        const uint32_t* source = framebuffer.pixels.data() +
                                 static_cast<size_t>(area.y + y) * framebuffer.width + area.x;
        auto* first_row =
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(enlarged->pixels) +
                                        static_cast<size_t>(top + y * scale) * enlarged->pitch) +
            left;
        uint32_t* out = first_row;
        for (int x = 0; x < area.w; ++x)
            for (int copy = 0; copy < scale; ++copy)
                *out++ = source[x];
        for (int copy = 1; copy < scale; ++copy)
            std::memcpy(reinterpret_cast<uint8_t*>(first_row) +
                            static_cast<size_t>(copy) * enlarged->pitch,
                        first_row, static_cast<size_t>(width) * 4);
    }
    if (SDL_MUSTLOCK(enlarged)) SDL_UnlockSurface(enlarged);
    if (!direct) {
        SDL_Rect destination{area.x * scale, area.y * scale, width, height};
        SDL_BlitSurface(enlarged, nullptr, target, &destination);
        SDL_FreeSurface(enlarged);
    }
}

void present_area(Window& window, const DisplayRect& area) {
    const SdlWindow& sdl = sdl_of(window);
    Framebuffer* framebuffer = window.framebuffer;
    // A person can make the window larger than any framebuffer for a moment, until the subset
    // sets it back to the size it allows: no surface is asked for then, as SDL's surface of such
    // a window would take gigabytes and its size computation overflows.
    int window_width = 0;
    int window_height = 0;
    SDL_GetWindowSize(sdl.sdl_window, &window_width, &window_height);
    if (window_width > Framebuffer::max_side || window_height > Framebuffer::max_side) return;
    if (sdl.renderer != nullptr) {
        SDL_Rect rect{area.left, area.top, area.right - area.left, area.bottom - area.top};
        const SDL_Rect whole{0, 0, framebuffer->width, framebuffer->height};
        if (SDL_IntersectRect(&rect, &whole, &rect)) present_through_renderer(window, rect);
        return;
    }
    SDL_Surface* target = SDL_GetWindowSurface(sdl.sdl_window);
    if (target == nullptr) return;
    // The surface can still lag behind a framebuffer that just grew.
    SDL_Rect rect{area.left, area.top, area.right - area.left, area.bottom - area.top};
    const int scale = desktop_scale();
    if (scale != 1) {
        const SDL_Rect whole{0, 0, target->w / scale, target->h / scale};
        if (!SDL_IntersectRect(&rect, &whole, &rect)) return;
        present_enlarged(*framebuffer, rect, scale, target);
        const SDL_Rect shown{rect.x * scale, rect.y * scale, rect.w * scale, rect.h * scale};
        SDL_UpdateWindowSurfaceRects(sdl.sdl_window, &shown, 1);
        return;
    }
    const SDL_Rect whole{0, 0, target->w, target->h};
    if (!SDL_IntersectRect(&rect, &whole, &rect)) return;
    // The framebuffer's 0x00RRGGBB pixels are SDL's RGB888; the blit converts if the window
    // surface differs.
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
        framebuffer->pixels.data(), framebuffer->width, framebuffer->height, 32,
        framebuffer->width * 4, SDL_PIXELFORMAT_RGB888);
    if (source == nullptr) return;
    SDL_Rect destination = rect;
    SDL_BlitSurface(source, &rect, target, &destination);
    SDL_FreeSurface(source);
    SDL_UpdateWindowSurfaceRects(sdl.sdl_window, &rect, 1);
}

void present_all(const Window& window) {
    if (window.framebuffer == nullptr) return;
    display_present(window.identity,
                    DisplayRect{0, 0, window.framebuffer->width, window.framebuffer->height});
}

// A person (through the window manager) gave the window a new size or place: the subset
// learns it as an event, and the driver keeps the new place so that the subset's answer
// (place_window) is not echoed back to SDL.
void follow_window_manager(Window& window, int x, int y, int width, int height) {
    SdlWindow& sdl = sdl_of(window);
    DisplayEvent event;
    event.kind = width != sdl.width || height != sdl.height ? InputKind::window_resized
                                                            : InputKind::window_moved;
    event.point = DisplayPoint{x, y};
    event.size = DisplaySize{width, height};
    sdl.x = x;
    sdl.y = y;
    sdl.width = width;
    sdl.height = height;
    display_core::report(&window, event);
}

// An event of `kind` for the window SDL names, with the modifiers held now.
DisplayEvent event_of(InputKind kind) {
    DisplayEvent event;
    event.kind = kind;
    event.modifiers = sdl_backend::modifiers_of(static_cast<uint16_t>(SDL_GetModState()));
    return event;
}

bool button_of(Uint8 sdl_button, InputButton* button) {
    switch (sdl_button) {
    case SDL_BUTTON_LEFT:
        *button = InputButton::left;
        return true;
    case SDL_BUTTON_RIGHT:
        *button = InputButton::right;
        return true;
    case SDL_BUTTON_MIDDLE:
        *button = InputButton::middle;
        return true;
    default:
        return false;
    }
}

bool handle_window_event(const SDL_WindowEvent& window_event) {
    Window* window = find_window(window_event.windowID);
    if (window == nullptr) return false;
    const SdlWindow& sdl = sdl_of(*window);
    switch (window_event.event) {
    case SDL_WINDOWEVENT_CLOSE:
        display_core::report(window, event_of(InputKind::close_request));
        return true;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        display_core::report(window, event_of(InputKind::focus_gained));
        return true;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        display_core::report(window, event_of(InputKind::focus_lost));
        return true;
    case SDL_WINDOWEVENT_EXPOSED:
        present_all(*window);
        return false;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        if (window_event.data1 == sdl.width && window_event.data2 == sdl.height) return false;
        follow_window_manager(*window, sdl.x, sdl.y, window_event.data1, window_event.data2);
        return true;
    case SDL_WINDOWEVENT_MOVED:
        if (window_event.data1 == sdl.x && window_event.data2 == sdl.y) return false;
        follow_window_manager(*window, window_event.data1, window_event.data2, sdl.width,
                              sdl.height);
        return true;
    default:
        return false;
    }
}

// One SDL event to the subset; true when it became input (or a change the program must see).
bool handle_event(const SDL_Event& sdl_event) {
    switch (sdl_event.type) {
    case SDL_MOUSEMOTION: {
        DisplayEvent event = event_of(InputKind::mouse_move);
        event.point = {sdl_event.motion.x, sdl_event.motion.y};
        display_core::report(find_window(sdl_event.motion.windowID), event);
        return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        DisplayEvent event = event_of(sdl_event.type == SDL_MOUSEBUTTONDOWN ? InputKind::button_down
                                                                            : InputKind::button_up);
        if (!button_of(sdl_event.button.button, &event.button)) return false;
        event.point = {sdl_event.button.x, sdl_event.button.y};
        display_core::report(find_window(sdl_event.button.windowID), event);
        return true;
    }
    case SDL_MOUSEWHEEL: {
        DisplayEvent event = event_of(InputKind::wheel);
        int x = 0;
        int y = 0;
        SDL_GetMouseState(&x, &y);
        event.point = {x, y};
        const int steps = sdl_event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -sdl_event.wheel.y
                                                                              : sdl_event.wheel.y;
        event.wheel_delta = steps * 120;
        if (event.wheel_delta == 0) return false;
        display_core::report(find_window(sdl_event.wheel.windowID), event);
        return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        DisplayEvent event =
            event_of(sdl_event.type == SDL_KEYDOWN ? InputKind::key_down : InputKind::key_up);
        event.key = sdl_backend::display_key_of(sdl_event.key.keysym.sym);
        event.modifiers = sdl_backend::modifiers_of(sdl_event.key.keysym.mod);
        if (event.key == key_none) return false;
        display_core::report(find_window(sdl_event.key.windowID), event);
        return true;
    }
    case SDL_WINDOWEVENT:
        return handle_window_event(sdl_event.window);
    case SDL_QUIT: {
        // A signal asked the program to end: close its windows as their close buttons would.
        bool delivered = false;
        for (const std::unique_ptr<Window>& window : display_core::windows())
            if (window->shown) {
                display_core::report(window.get(), event_of(InputKind::close_request));
                delivered = true;
            }
        return delivered;
    }
    default:
        return false;
    }
}

class SdlDriver final : public display_core::Driver {
  public:
    int scale() override { return desktop_scale(); }

    bool screen_size(DisplaySize* size) override {
        start_video();
        SDL_DisplayMode mode{};
        if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return false;
        *size = DisplaySize{mode.w, mode.h};
        return true;
    }

    std::unique_ptr<display_core::DriverWindow> create_window(Window&,
                                                              const DisplayRect& place) override {
        start_video();
        auto sdl = std::make_unique<SdlWindow>();
        sdl->x = place.left;
        sdl->y = place.top;
        sdl->width = std::max(place.right - place.left, 1);
        sdl->height = std::max(place.bottom - place.top, 1);
        sdl->sdl_window = SDL_CreateWindow("", sdl->x, sdl->y, sdl->width, sdl->height,
                                           SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
        if (sdl->sdl_window == nullptr) fail_without_display(SDL_GetError());
        sdl->id = SDL_GetWindowID(sdl->sdl_window);
        // Window managers that honour the hint never make the window larger than a framebuffer
        // can be; the subset sets back any size beyond its own limits.
        SDL_SetWindowMaximumSize(sdl->sdl_window, Framebuffer::max_side, Framebuffer::max_side);
        return sdl;
    }

    void map_window(Window& window, bool mapped) override {
        SdlWindow& sdl = sdl_of(window);
        if (!mapped) {
            SDL_HideWindow(sdl.sdl_window);
            return;
        }
        // Before the window is first mapped: a renderer may need SDL to make the window anew,
        // and the window a person (or a test) has found must be the one that stays.
        if (!sdl.drawing_chosen) {
            choose_drawing(sdl);
            sdl.drawing_chosen = true;
        }
        SDL_ShowWindow(sdl.sdl_window);
    }

    void place_window(Window& window, const DisplayRect& place) override {
        SdlWindow& sdl = sdl_of(window);
        const int width = std::max(place.right - place.left, 1);
        const int height = std::max(place.bottom - place.top, 1);
        if (width != sdl.width || height != sdl.height) {
            sdl.width = width;
            sdl.height = height;
            SDL_SetWindowSize(sdl.sdl_window, width, height);
        }
        if (place.left != sdl.x || place.top != sdl.y) {
            sdl.x = place.left;
            sdl.y = place.top;
            SDL_SetWindowPosition(sdl.sdl_window, place.left, place.top);
        }
    }

    void title_window(Window& window, const char* title) override {
        SDL_SetWindowTitle(sdl_of(window).sdl_window, title);
    }

    void destroy_window(Window& window) override {
        SdlWindow& sdl = sdl_of(window);
        if (sdl.texture != nullptr) SDL_DestroyTexture(sdl.texture);
        if (sdl.renderer != nullptr) SDL_DestroyRenderer(sdl.renderer);
        SDL_DestroyWindow(sdl.sdl_window);
    }

    void present(Window& window, const DisplayRect& area) override { present_area(window, area); }

    bool report_pending() override {
        start_video();
        bool delivered = false;
        SDL_Event event;
        while (SDL_PollEvent(&event))
            delivered = handle_event(event) || delivered;
        return delivered;
    }

    // SDL_WaitEvent sleeps in the kernel until X (or a signal) has something for us, so an idle
    // window costs no processor time; the event stays queued for report_pending. Events that
    // mean nothing to the program (the pointer entering, the window shown again) then do not end
    // the wait.
    display_core::Wake sleep() override {
        return SDL_WaitEvent(nullptr) ? display_core::Wake::look : display_core::Wake::never;
    }

    void beep(uint32_t frequency, uint32_t duration) override {
        sdl_backend::play_tone(frequency, duration);
    }
};

} // namespace

display_core::Driver& display_core::driver() {
    static SdlDriver instance;
    return instance;
}
