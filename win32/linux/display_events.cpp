// Events from the display backend into the input path: the backend's windows, points and keys
// become the subset's handles, points and virtual-key codes; a window that a person moved or
// resized through the window manager is moved here at once (WM_SIZE / WM_MOVE inside the
// message pump, as on Windows), its frame staying as it was.
#include "win32/linux/window_internal.h"

namespace subset {
namespace {

struct KeyName {
    uint32_t key;
    uint32_t virtual_key;
};

// Keys whose virtual-key code is not their character.
constexpr KeyName named_keys[] = {
    {key_backspace, VK_BACK}, {key_tab, VK_TAB},       {key_enter, VK_RETURN},
    {key_escape, VK_ESCAPE},  {key_space, VK_SPACE},   {key_page_up, VK_PRIOR},
    {key_page_down, VK_NEXT}, {key_end, VK_END},       {key_home, VK_HOME},
    {key_left, VK_LEFT},      {key_up, VK_UP},         {key_right, VK_RIGHT},
    {key_down, VK_DOWN},      {key_insert, VK_INSERT}, {key_delete, VK_DELETE},
    {key_pause, VK_PAUSE},    {key_shift, VK_SHIFT},   {key_control, VK_CONTROL},
    {key_alt, VK_MENU},       {key_f1, VK_F1},         {key_f2, VK_F2},
    {key_f3, VK_F3},          {key_f4, VK_F4},         {key_f5, VK_F5},
    {key_f6, VK_F6},          {key_f7, VK_F7},         {key_f8, VK_F8},
    {key_f9, VK_F9},          {key_f10, VK_F10},       {key_f11, VK_F11},
    {key_f12, VK_F12},
};

// The virtual-key code of a display key, or 0 for none.
uint32_t virtual_key_of(uint32_t key) {
    // Letters and digits: the virtual-key code is the upper-case character.
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return key;
    for (const KeyName& name : named_keys)
        if (name.key == key) return name.virtual_key;
    return 0;
}

// The frame around a top-level window's framebuffer (menu bar and client area): how much wider
// and taller the outer rectangle is. The left and top edges are the distances from the outer
// rectangle to the framebuffer. The right and bottom ones are too while the client area has
// room; a window held smaller than its frame (at its minimum tracking size, say) has its client
// area cut to nothing on that side, and then the frame of its style stands in.
SIZE frame_around_framebuffer(HWND window, const RECT& outer) {
    RECT client{};
    GetClientRect(window, &client);
    const POINT origin = framebuffer_origin_on_screen(window);
    const POINT client_origin{origin.x, origin.y + menu_bar_rect(window).bottom};
    RECT style_frame{0, 0, 0, 0};
    AdjustWindowRectEx(&style_frame, static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE)));
    const int right =
        client.right > 0 ? outer.right - (client_origin.x + client.right) : style_frame.right;
    const int bottom =
        client.bottom > 0 ? outer.bottom - (client_origin.y + client.bottom) : style_frame.bottom;
    return SIZE{(origin.x - outer.left) + right, (origin.y - outer.top) + bottom};
}

// A person gave the window a new place or size: the subset takes it on as a MoveWindow of the
// outer rectangle, whose frame stays as it was. Where the window's limits keep it from taking
// the size or place on, the display is given the window as the subset has it, so that the real
// window never stays larger (or smaller) than the one the program draws.
void follow_window_manager(const DisplayEvent& event) {
    HWND window = window_of_display(event.window);
    Framebuffer* framebuffer = framebuffer_of(window);
    RECT outer{};
    if (framebuffer == nullptr || !GetWindowRect(window, &outer)) return;
    const SIZE frame = frame_around_framebuffer(window, outer);
    const POINT origin = framebuffer_origin_on_screen(window);
    // Coordinates and sizes reported by the display are kept within 16 bits first, as every
    // window coordinate is, so that this arithmetic cannot overflow.
    const int left = clamp_coordinate(outer.left + (clamp_coordinate(event.point.x) - origin.x));
    const int top = clamp_coordinate(outer.top + (clamp_coordinate(event.point.y) - origin.y));
    const int width = clamp_size(clamp_size(event.size.width) + frame.cx);
    const int height = clamp_size(clamp_size(event.size.height) + frame.cy);
    MoveWindow(window, left, top, width, height,
               event.kind == InputKind::window_resized ? TRUE : FALSE);
    if (!(framebuffer = framebuffer_of(window))) return;
    const POINT now = framebuffer_origin_on_screen(window);
    if (now.x != event.point.x || now.y != event.point.y ||
        framebuffer->width != event.size.width || framebuffer->height != event.size.height)
        display_window_moved(event.window, now.x, now.y, framebuffer->width, framebuffer->height);
}

void take_display_event(const DisplayEvent& event) {
    if (event.kind == InputKind::window_moved || event.kind == InputKind::window_resized) {
        follow_window_manager(event);
        return;
    }
    InputEvent input;
    input.kind = event.kind;
    input.window = window_of_display(event.window);
    input.point = POINT{event.point.x, event.point.y};
    input.button = event.button;
    input.wheel_delta = event.wheel_delta;
    input.virtual_key = virtual_key_of(event.key);
    input.modifiers = event.modifiers;
    input.command = event.command;
    if ((input.kind == InputKind::key_down || input.kind == InputKind::key_up) &&
        input.virtual_key == 0)
        return;
    platform_push_input(input);
}

} // namespace

void connect_display_input() {
    display_set_input_sink(take_display_event);
}

} // namespace subset
