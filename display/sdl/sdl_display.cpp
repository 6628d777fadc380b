// The SDL display backend: one SDL window for each shown top-level window, showing its menu
// bar and client area from the subset's framebuffer, and SDL's input fed to the subset.
//
// Notes: the desktop's window manager draws the frame and caption around each SDL window, so
// an SDL window's position and size are those of the framebuffer. A person resizing or moving
// a window reaches the subset as a window_moved or window_resized event, which the subset takes
// on at once (WM_SIZE / WM_MOVE inside the message pump, as on Windows).
//
// A window the subset shows is mapped on the screen only when the program next waits for input
// (DisplayWait::block or timed): by then it has been moved to its place and painted, so the
// first frame anyone sees is the finished one, where it stays. The subset's own state
// (WS_VISIBLE, the messages) does not wait.
#include <SDL.h>
#include <langinfo.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "display/display.h"
#include "display/sdl/keys.h"
#include "display/sdl/tone.h"

namespace {

struct ShownWindow {
    DisplayWindow window = nullptr;
    Framebuffer* framebuffer = nullptr;
    SDL_Window* sdl_window = nullptr;
    // Only where the window surface cannot show our pixels: the window drawn through a
    // renderer, from a texture of the framebuffer's size.
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int texture_width = 0;
    int texture_height = 0;
    bool drawing_chosen = false; // before the window is first mapped
    Uint32 id = 0;
    bool shown = false;  // as the subset sees it
    bool mapped = false; // on the screen: from the first wait for input after it was shown
    // Where the SDL window is and how big, as last set here or reported by SDL: tells our own
    // changes, echoed back by SDL, from a person's.
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Process-wide, as SDL's video state is: the program's windows, in creation order.
std::vector<ShownWindow> shown_windows;

ShownWindow* find_window(DisplayWindow window) {
    for (ShownWindow& shown : shown_windows)
        if (shown.window == window) return &shown;
    return nullptr;
}

ShownWindow* find_window(Uint32 id) {
    for (ShownWindow& shown : shown_windows)
        if (shown.id == id) return &shown;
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

void start_video() {
    static bool started = false;
    if (started) return;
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
void choose_drawing(ShownWindow& shown) {
    const SDL_Surface* surface = SDL_GetWindowSurface(shown.sdl_window);
    if (usable_surface(surface)) return;
    std::string problem = surface == nullptr
                              ? std::string("SDL gives no window surface (") + SDL_GetError() + ")"
                              : std::string("the window surface is ") +
                                    SDL_GetPixelFormatName(surface->format->format);
    shown.renderer = SDL_CreateRenderer(shown.sdl_window, -1, SDL_RENDERER_ACCELERATED);
    if (shown.renderer == nullptr) {
        problem = "cannot draw on this screen: " + problem + ", and no renderer starts (" +
                  SDL_GetError() + ")";
        fail_without_display(problem.c_str(), DisplayAdvice::true_colour);
    }
}

// Shows the framebuffer's changed area through the window's renderer: the texture takes the
// area, and the whole texture is drawn, as a renderer presents whole frames.
void present_through_renderer(ShownWindow& shown, const SDL_Rect& area) {
    const Framebuffer& framebuffer = *shown.framebuffer;
    SDL_Rect changed = area;
    if (shown.texture == nullptr || shown.texture_width != framebuffer.width ||
        shown.texture_height != framebuffer.height) {
        if (shown.texture != nullptr) SDL_DestroyTexture(shown.texture);
        shown.texture =
            SDL_CreateTexture(shown.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                              framebuffer.width, framebuffer.height);
        if (shown.texture == nullptr) return;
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
    SDL_RenderCopy(shown.renderer, shown.texture, &whole, &whole);
    SDL_RenderPresent(shown.renderer);
}

void present_area(ShownWindow& shown, const DisplayRect& area) {
    Framebuffer* framebuffer = shown.framebuffer;
    if (!shown.mapped || framebuffer == nullptr || framebuffer->pixels.empty()) return;
    // A person can make the window larger than any framebuffer for a moment, until the subset
    // sets it back to the size it allows: no surface is asked for then, as SDL's surface of such
    // a window would take gigabytes and its size computation overflows.
    int window_width = 0;
    int window_height = 0;
    SDL_GetWindowSize(shown.sdl_window, &window_width, &window_height);
    if (window_width > Framebuffer::max_side || window_height > Framebuffer::max_side) return;
    if (shown.renderer != nullptr) {
        SDL_Rect rect{static_cast<int>(area.left), static_cast<int>(area.top),
                      static_cast<int>(area.right - area.left),
                      static_cast<int>(area.bottom - area.top)};
        const SDL_Rect whole{0, 0, framebuffer->width, framebuffer->height};
        if (SDL_IntersectRect(&rect, &whole, &rect)) present_through_renderer(shown, rect);
        return;
    }
    SDL_Surface* target = SDL_GetWindowSurface(shown.sdl_window);
    if (target == nullptr) return;
    SDL_Rect rect{static_cast<int>(area.left), static_cast<int>(area.top),
                  static_cast<int>(area.right - area.left),
                  static_cast<int>(area.bottom - area.top)};
    const SDL_Rect whole{0, 0, std::min(framebuffer->width, target->w),
                         std::min(framebuffer->height, target->h)};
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
    SDL_UpdateWindowSurfaceRects(shown.sdl_window, &rect, 1);
}

void present_all(ShownWindow& shown) {
    if (shown.framebuffer == nullptr) return;
    present_area(shown, DisplayRect{0, 0, shown.framebuffer->width, shown.framebuffer->height});
}

// The program is about to wait for input: the windows it has shown since it last waited are in
// their places and painted, and go on the screen with their finished pixels. SDL_ShowWindow
// returns once the window is mapped, so the pixels put right after it are its first frame.
void map_shown_windows() {
    for (ShownWindow& shown : shown_windows) {
        if (!shown.shown || shown.mapped) continue;
        // Before the window is mapped: a renderer may need SDL to make the window anew, and
        // the window a person (or a test) has found must be the one that stays.
        if (!shown.drawing_chosen) {
            choose_drawing(shown);
            shown.drawing_chosen = true;
        }
        SDL_ShowWindow(shown.sdl_window);
        shown.mapped = true;
        present_all(shown);
    }
}

// A person (through the window manager) gave the window a new size or place: the subset
// learns it as an event, and the backend keeps the new place so that the subset's answer
// (display_window_moved) is not echoed back to SDL.
void follow_window_manager(ShownWindow& shown, int x, int y, int width, int height) {
    DisplayEvent event;
    event.kind = width != shown.width || height != shown.height ? InputKind::window_resized
                                                                : InputKind::window_moved;
    event.window = shown.window;
    event.point = DisplayPoint{x, y};
    event.size = DisplaySize{width, height};
    shown.x = x;
    shown.y = y;
    shown.width = width;
    shown.height = height;
    display_report(event);
}

DisplayEvent event_for(Uint32 window_id, InputKind kind) {
    DisplayEvent event;
    event.kind = kind;
    if (ShownWindow* shown = find_window(window_id)) event.window = shown->window;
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
    ShownWindow* shown = find_window(window_event.windowID);
    if (shown == nullptr) return false;
    switch (window_event.event) {
    case SDL_WINDOWEVENT_CLOSE:
        display_report(event_for(window_event.windowID, InputKind::close_request));
        return true;
    case SDL_WINDOWEVENT_EXPOSED:
        present_all(*shown);
        return false;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        if (window_event.data1 == shown->width && window_event.data2 == shown->height) return false;
        follow_window_manager(*shown, shown->x, shown->y, window_event.data1, window_event.data2);
        return true;
    case SDL_WINDOWEVENT_MOVED:
        if (window_event.data1 == shown->x && window_event.data2 == shown->y) return false;
        follow_window_manager(*shown, window_event.data1, window_event.data2, shown->width,
                              shown->height);
        return true;
    default:
        return false;
    }
}

// One SDL event to the subset; true when it became input (or a change the program must see).
bool handle_event(const SDL_Event& sdl_event) {
    switch (sdl_event.type) {
    case SDL_MOUSEMOTION: {
        DisplayEvent event = event_for(sdl_event.motion.windowID, InputKind::mouse_move);
        event.point = {sdl_event.motion.x, sdl_event.motion.y};
        display_report(event);
        return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        DisplayEvent event = event_for(
            sdl_event.button.windowID,
            sdl_event.type == SDL_MOUSEBUTTONDOWN ? InputKind::button_down : InputKind::button_up);
        if (!button_of(sdl_event.button.button, &event.button)) return false;
        event.point = {sdl_event.button.x, sdl_event.button.y};
        display_report(event);
        return true;
    }
    case SDL_MOUSEWHEEL: {
        DisplayEvent event = event_for(sdl_event.wheel.windowID, InputKind::wheel);
        int x = 0;
        int y = 0;
        SDL_GetMouseState(&x, &y);
        event.point = {x, y};
        const int steps = sdl_event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -sdl_event.wheel.y
                                                                              : sdl_event.wheel.y;
        event.wheel_delta = steps * 120;
        if (event.wheel_delta == 0) return false;
        display_report(event);
        return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        DisplayEvent event =
            event_for(sdl_event.key.windowID,
                      sdl_event.type == SDL_KEYDOWN ? InputKind::key_down : InputKind::key_up);
        event.key = sdl_backend::display_key_of(sdl_event.key.keysym.sym);
        event.modifiers = sdl_backend::modifiers_of(sdl_event.key.keysym.mod);
        if (event.key == key_none) return false;
        display_report(event);
        return true;
    }
    case SDL_WINDOWEVENT:
        return handle_window_event(sdl_event.window);
    case SDL_QUIT: {
        // A signal asked the program to end: close its windows as their close buttons would.
        bool delivered = false;
        for (const ShownWindow& shown : shown_windows)
            if (shown.shown) {
                DisplayEvent event = event_for(shown.id, InputKind::close_request);
                display_report(event);
                delivered = true;
            }
        return delivered;
    }
    default:
        return false;
    }
}

} // namespace

DisplaySize display_screen_size() {
    start_video();
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return DisplaySize{1920, 1080};
    return DisplaySize{mode.w, mode.h};
}

void display_window_created(DisplayWindow window, Framebuffer* framebuffer, int screen_x,
                            int screen_y) {
    start_video();
    ShownWindow shown;
    shown.window = window;
    shown.framebuffer = framebuffer;
    shown.x = screen_x;
    shown.y = screen_y;
    shown.width = std::max(framebuffer != nullptr ? framebuffer->width : 0, 1);
    shown.height = std::max(framebuffer != nullptr ? framebuffer->height : 0, 1);
    shown.sdl_window = SDL_CreateWindow("", shown.x, shown.y, shown.width, shown.height,
                                        SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    if (shown.sdl_window == nullptr) fail_without_display(SDL_GetError());
    shown.id = SDL_GetWindowID(shown.sdl_window);
    // Window managers that honour the hint never make the window larger than a framebuffer can
    // be; the subset sets back any size beyond its own limits.
    SDL_SetWindowMaximumSize(shown.sdl_window, Framebuffer::max_side, Framebuffer::max_side);
    shown_windows.push_back(shown);
}

void display_window_shown(DisplayWindow window, bool show) {
    ShownWindow* shown = find_window(window);
    if (shown == nullptr || shown->shown == show) return;
    shown->shown = show;
    if (!show && shown->mapped) {
        shown->mapped = false;
        SDL_HideWindow(shown->sdl_window);
    }
}

void display_window_moved(DisplayWindow window, int screen_x, int screen_y, int width, int height) {
    ShownWindow* shown = find_window(window);
    if (shown == nullptr) return;
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width != shown->width || height != shown->height) {
        shown->width = width;
        shown->height = height;
        SDL_SetWindowSize(shown->sdl_window, width, height);
    }
    if (screen_x != shown->x || screen_y != shown->y) {
        shown->x = screen_x;
        shown->y = screen_y;
        SDL_SetWindowPosition(shown->sdl_window, screen_x, screen_y);
    }
}

void display_window_titled(DisplayWindow window, const char* title) {
    if (ShownWindow* shown = find_window(window))
        SDL_SetWindowTitle(shown->sdl_window, title != nullptr ? title : "");
}

void display_window_destroyed(DisplayWindow window) {
    ShownWindow* shown = find_window(window);
    if (shown == nullptr) return;
    if (shown->texture != nullptr) SDL_DestroyTexture(shown->texture);
    if (shown->renderer != nullptr) SDL_DestroyRenderer(shown->renderer);
    SDL_DestroyWindow(shown->sdl_window);
    shown_windows.erase(shown_windows.begin() + (shown - shown_windows.data()));
}

void display_present(DisplayWindow window, const DisplayRect& area) {
    if (ShownWindow* shown = find_window(window)) present_area(*shown, area);
}

bool display_wait_for_input(DisplayWait wait) {
    start_video();
    if (wait != DisplayWait::poll) map_shown_windows();
    bool delivered = false;
    SDL_Event event;
    while (SDL_PollEvent(&event))
        delivered = handle_event(event) || delivered;
    // SDL_WaitEvent sleeps in the kernel until X (or a signal) has something for us, so an idle
    // window costs no processor time. Events that mean nothing to the program (focus, the
    // pointer entering) do not end the wait.
    while (wait == DisplayWait::block && !delivered) {
        if (!SDL_WaitEvent(&event)) return false;
        delivered = handle_event(event);
        while (SDL_PollEvent(&event))
            delivered = handle_event(event) || delivered;
    }
    return delivered;
}

void display_beep(uint32_t frequency, uint32_t duration) {
    sdl_backend::play_tone(frequency, duration);
}
