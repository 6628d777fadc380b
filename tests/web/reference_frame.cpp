// What the browser's page must show, taken from the Linux build on the headless display: the
// game is played from a replay script on standard input (as tirrel-replay plays it), and once
// the script is done the game's window (menu bar and client area) is written as a binary PPM
// file. The browser tests compare their screenshots with it pixel for pixel.
//
// Standard output gets one line of JSON: the window's title (plain text, no quotes), and where
// the page tests click, in the pixels of that frame (the canvas): the client area's origin, the
// cells' size and place, and for each entry of "New Game" the centres of the three items a person
// clicks to choose it.
//
// Usage: reference_frame <output.ppm> < script
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "display/framebuffer.h"
#include "game/window/board_geometry.h"
#include "game/window/main_procedure.h"
#include "replay/replay_session.h"
#include "win32/linux/window_internal.h"
#include "win32/test_support.h"

namespace {

bool write_frame(HWND window, const char* path) {
    const Framebuffer* frame = subset::framebuffer_of(window);
    if (frame == nullptr) return false;
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << frame->width << " " << frame->height << "\n255\n";
    for (const uint32_t pixel : frame->pixels) {
        const char rgb[3] = {static_cast<char>(pixel >> 16), static_cast<char>(pixel >> 8),
                             static_cast<char>(pixel)};
        out.write(rgb, 3);
    }
    return static_cast<bool>(out);
}

// The places to click, as JSON, in the coordinates of `window`'s framebuffer.
std::string places(HWND window) {
    const POINT origin = subset::framebuffer_origin_on_screen(window);
    POINT client{0, 0};
    ClientToScreen(window, &client);
    char title[256] = {};
    GetWindowTextA(window, title, sizeof title);
    std::ostringstream json;
    json << "{\"title\":\"" << title << "\",\"client\":[" << client.x - origin.x << ","
         << client.y - origin.y << "]"
         << ",\"cell\":{\"size\":" << board::cell_size << ",\"left\":" << board::origin_left
         << ",\"top\":" << board::origin_top << "},\"menu\":{";
    const HMENU bar = GetMenu(window);
    const HMENU drop_down = GetSubMenu(bar, 0);
    bool first = true;
    for (int nested = 0; drop_down != nullptr && nested < GetMenuItemCount(drop_down); ++nested) {
        const HMENU sub_menu = GetSubMenu(drop_down, nested);
        for (int entry = 0; sub_menu != nullptr && entry < GetMenuItemCount(sub_menu); ++entry) {
            POINT points[3];
            if (!test_support::menu_item_centre(window, bar, 0, &points[0]) ||
                !test_support::menu_item_centre(window, drop_down, nested, &points[1]) ||
                !test_support::menu_item_centre(window, sub_menu, entry, &points[2]))
                continue;
            json << (first ? "" : ",") << "\"" << GetMenuItemID(sub_menu, entry) << "\":[";
            first = false;
            for (int at = 0; at < 3; ++at)
                json << (at ? "," : "") << "[" << points[at].x - origin.x << ","
                     << points[at].y - origin.y << "]";
            json << "]";
        }
    }
    json << "}}";
    return json.str();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: reference_frame <output.ppm> < script\n");
        return 2;
    }
    std::ostringstream report; // what the script changed: not needed here
    ReplaySession session(std::cin, report, std::cerr);
    if (session.malformed()) return 2;
    session.keep_open();
    std::string where;
    bool written = false;
    test_support::set_idle_handler([&] {
        if (written) return;
        const HWND window = GetActiveWindow();
        if (where.empty() && window != nullptr) where = places(window);
        if (session.on_idle()) return;
        written = write_frame(GetActiveWindow(), argv[1]);
        test_support::request_close(GetActiveWindow());
    });
    run_main_procedure();
    test_support::set_idle_handler({});
    if (!written) {
        std::fprintf(stderr, "reference_frame: no frame was written to %s\n", argv[1]);
        return 1;
    }
    std::cout << where << '\n';
    return 0;
}
