// What the browser's page must show, taken from the Linux build on the headless display: the
// game is played from a replay script on standard input (as tirrel-replay plays it), and once
// the script is done the game's window (menu bar and client area) is written as a binary PPM
// file. The browser tests compare their screenshots with it pixel for pixel.
//
// Standard output gets one line of JSON: the window's title (plain text, no quotes), and where
// the page tests click, in the pixels of that frame (the canvas): the client area's origin, the
// cells' size and place, and for each entry of "New Game" the centres of the three items a person
// clicks to choose it. Then what the game published of itself for a screen reader while the
// script played ("description"): what it announced ("said": [step, kind, text], the step being
// the number of the script's commands performed by then, 0 at the start), and at the end each
// cell's name by rows from the top ("cells"), the cursor ([x, y, shown]) and the moves so far.
//
// Usage: reference_frame <output.ppm> < script
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "display/framebuffer.h"
#include "game/window/board_geometry.h"
#include "game/window/description_calls.h"
#include "game/window/main_procedure.h"
#include "replay/replay_session.h"
#include "win32/linux/window_internal.h"
#include "win32/test_support.h"

namespace {

// `text` as a JSON string.
std::string quoted(const std::string& text) {
    std::string json = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
            json += escaped;
        } else {
            json += c;
        }
    }
    return json + '"';
}

// What the game published, as the page would have shown it.
struct Published {
    int step = 0; // the script's commands performed so far
    std::vector<std::string> said;
    std::vector<std::vector<std::string>> cells; // [y][x]
    int32_t cursor[3] = {0, 0, 0};
    std::string moves;
};
Published published;

const DescriptionCalls recorder = {
    [](int32_t columns, int32_t rows, Opponent) {
        published.cells.assign(static_cast<size_t>(rows),
                               std::vector<std::string>(static_cast<size_t>(columns)));
    },
    [](int32_t x, int32_t y, CellContent, bool, bool, const char* name) {
        if (y >= 0 && static_cast<size_t>(y) < published.cells.size() && x >= 0 &&
            static_cast<size_t>(x) < published.cells[static_cast<size_t>(y)].size())
            published.cells[static_cast<size_t>(y)][static_cast<size_t>(x)] = name;
    },
    [](int32_t x, int32_t y, bool shown) {
        published.cursor[0] = x;
        published.cursor[1] = y;
        published.cursor[2] = shown ? 1 : 0;
    },
    [](AnnouncementKind kind, const char* text) {
        published.said.push_back("[" + std::to_string(published.step) + "," +
                                 std::to_string(static_cast<int32_t>(kind)) + "," + quoted(text) +
                                 "]");
    },
    [](const char* text) { published.moves = text; },
};

std::string description() {
    std::string json = "{\"said\":[";
    for (size_t at = 0; at < published.said.size(); ++at)
        json += (at ? "," : "") + published.said[at];
    json += "],\"cells\":[";
    for (size_t y = 0; y < published.cells.size(); ++y) {
        json += y ? ",[" : "[";
        for (size_t x = 0; x < published.cells[y].size(); ++x)
            json += (x ? "," : "") + quoted(published.cells[y][x]);
        json += "]";
    }
    json += "],\"cursor\":[" + std::to_string(published.cursor[0]) + "," +
            std::to_string(published.cursor[1]) + "," + std::to_string(published.cursor[2]) +
            "],\"moves\":" + quoted(published.moves) + "}";
    return json;
}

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
    json << "}";
    return json.str();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: reference_frame <output.ppm> < script\n");
        return 2;
    }
    const ReplayScript script = parse_replay_script(std::cin);
    if (!script.error.empty()) {
        std::fprintf(stderr, "reference_frame: %s\n", script.error.c_str());
        return 2;
    }
    // The commands are handed to the session one at a time, so that what the game publishes
    // is known by the command that made it.
    std::istringstream nothing;
    std::ostringstream report; // what the script changed: not needed here
    ReplaySession session(nothing, report, std::cerr);
    session.keep_open();
    set_description_calls(recorder);
    std::string where;
    bool written = false;
    test_support::set_idle_handler([&] {
        if (written) return;
        const HWND window = GetActiveWindow();
        if (where.empty() && window != nullptr) where = places(window);
        if (session.on_idle()) return;
        if (static_cast<size_t>(published.step) < script.actions.size()) {
            session.append({script.actions[static_cast<size_t>(published.step)]});
            ++published.step;
            session.on_idle();
            return;
        }
        written = write_frame(GetActiveWindow(), argv[1]);
        test_support::request_close(GetActiveWindow());
    });
    run_main_procedure();
    test_support::set_idle_handler({});
    if (!written) {
        std::fprintf(stderr, "reference_frame: no frame was written to %s\n", argv[1]);
        return 1;
    }
    std::cout << where << ",\"description\":" << description() << "}\n";
    return 0;
}
