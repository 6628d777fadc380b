// Menus on windows: the session run for a click on a window's bar or a menu key, and where
// a menu item is shown on the screen.
#include <vector>

#include "win32/linux/menu_internal.h"
#include "win32/linux/menu_layout.h"
#include "win32/linux/menu_session.h"
#include "win32/linux/message_queue.h"
#include "win32/linux/window_internal.h"

namespace {

void run_on_window(HWND window, MenuSessionStart start, POINT start_point,
                   uint32_t start_character) {
    const HWND owner = subset::top_level_of(window);
    const HMENU bar = GetMenu(owner);
    if (owner == nullptr || !menu_is_valid(bar) || subset::framebuffer_of(owner) == nullptr) return;

    MenuSessionHost host;
    host.window = owner;
    host.bar = bar;
    host.bar_rect = subset::menu_bar_rect(owner);
    host.framebuffer = [owner] { return subset::framebuffer_of(owner); };
    // The session reads the queue as PeekMessageA would, so each event it takes, and its end,
    // count as looking at the queue: a wait for new messages then does not wake for the
    // command the session posted (nor for input the session consumed).
    host.next_input = [](InputEvent* event) {
        subset::present_pending();
        const bool taken = subset::take_input_event(event, subset::InputWait::block);
        subset::note_queue_looked();
        return taken;
    };
    host.give_back = [](const InputEvent& event) { subset::unread_input_event(event); };
    host.owner_point = [owner](const InputEvent& event, POINT* point) {
        if (event.window != nullptr) return false; // over another window of the program
        const Framebuffer* framebuffer = subset::framebuffer_of(owner);
        if (framebuffer == nullptr) return false;
        *point = subset::screen_to_framebuffer(owner, event.point);
        return point->x >= 0 && point->y >= 0 && point->x < framebuffer->width &&
               point->y < framebuffer->height;
    };
    host.send = [owner](UINT message, WPARAM wParam, LPARAM lParam) {
        return SendMessageA(owner, message, wParam, lParam);
    };
    host.post = [owner](UINT message, WPARAM wParam, LPARAM lParam) {
        PostMessageA(owner, message, wParam, lParam);
    };
    host.present = [owner](const RECT& area) {
        subset::mark_presented_area(owner, area);
        subset::present_pending();
    };
    run_menu_session(host, start, start_point, start_character);
    subset::note_queue_looked();
}

} // namespace

void menu_track_bar_click(HWND window, POINT screen_point) {
    const HWND owner = subset::top_level_of(window);
    if (owner == nullptr) return;
    run_on_window(owner, MenuSessionStart::mouse,
                  subset::screen_to_framebuffer(owner, screen_point), 0);
}

void menu_track_keyboard(HWND window, uint32_t character) {
    run_on_window(window, MenuSessionStart::keyboard, POINT{0, 0}, character);
}

bool menu_item_screen_rect(HWND window, HMENU menu, uint32_t position, RECT* screen_rect) {
    const HWND owner = subset::top_level_of(window);
    const HMENU bar = GetMenu(owner);
    const Framebuffer* framebuffer = subset::framebuffer_of(owner);
    if (owner == nullptr || framebuffer == nullptr || !menu_is_valid(bar) || !menu_is_valid(menu) ||
        screen_rect == nullptr) {
        return false;
    }
    const RECT bar_rect = subset::menu_bar_rect(owner);
    RECT found{0, 0, 0, 0};
    if (menu == bar) {
        const std::vector<RECT> headings = menu::lay_out_bar(bar, bar_rect);
        if (position >= headings.size()) return false;
        found = headings[position];
    } else {
        const std::vector<menu::PopupLayout> path =
            menu::lay_out_path(bar, bar_rect, menu, framebuffer->width, framebuffer->height);
        if (path.empty() || position >= path.back().items.size()) return false;
        found = path.back().items[position];
    }
    const POINT top_left = subset::framebuffer_to_screen(owner, POINT{found.left, found.top});
    const POINT bottom_right =
        subset::framebuffer_to_screen(owner, POINT{found.right, found.bottom});
    *screen_rect = RECT{top_left.x, top_left.y, bottom_right.x, bottom_right.y};
    return true;
}
