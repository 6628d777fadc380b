// Plays a script of clicks, menu choices and a close into the game through the platform's
// input path, and reports what changed on the screen, read back from the platform.
#include "replay/replay_session.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <sstream>

#include "game/window/board_geometry.h"
#include "win32/test_support.h"

namespace {

std::optional<int32_t> whole_number(const std::string& word) {
    int32_t value = 0;
    const char* end = word.data() + word.size();
    const auto [rest, error] = std::from_chars(word.data(), end, value);
    if (error != std::errc() || rest != end) return std::nullopt;
    return value;
}

// A cell's centre in client coordinates, when it fits a coordinate (computed wide: a script
// may name a cell far off the board).
std::optional<POINT> cell_centre(int32_t x, int32_t y) {
    const int64_t left = int64_t{x} * board::cell_size + board::origin_left + board::cell_size / 2;
    const int64_t top = int64_t{y} * board::cell_size + board::origin_top + board::cell_size / 2;
    if (left < INT32_MIN || left > INT32_MAX || top < INT32_MIN || top > INT32_MAX) return std::nullopt;
    return POINT{static_cast<LONG>(left), static_cast<LONG>(top)};
}

std::string window_text(HWND window) {
    char buffer[256];
    const int length = GetWindowTextA(window, buffer, sizeof buffer);
    return std::string(buffer, length > 0 ? static_cast<size_t>(length) : 0);
}

HWND cell_window(HWND window, int32_t gadget) { return GetDlgItem(window, gadget); }

// Where a click at a client point of `window` is made, as a screen point. The window's frame,
// caption and menu bar are as large as each system draws them, so a point off the client area
// that falls on them is moved just past the nearest edge of the window: a click beside the
// board is a click beside the window, alike on every system.
POINT click_point_on_screen(HWND window, POINT client_point) {
    POINT point = client_point;
    ClientToScreen(window, &point);
    RECT outer{}, client{};
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    if (!PtInRect(&outer, point) || PtInRect(&client, client_point)) return point;
    const LONG to_left = point.x - outer.left, to_right = outer.right - 1 - point.x;
    const LONG to_top = point.y - outer.top, to_bottom = outer.bottom - 1 - point.y;
    const LONG nearest = std::min({to_left, to_right, to_top, to_bottom});
    if (nearest == to_left) return POINT{outer.left - 1, point.y};
    if (nearest == to_right) return POINT{outer.right, point.y};
    if (nearest == to_top) return POINT{point.x, outer.top - 1};
    return POINT{point.x, outer.bottom};
}

enum class TextColour { black, red, blue, other };

// The colour a cell's text was painted in: the strongest of black, red and blue among the
// pixels that differ from the cell's background. Edges of letters blend into the background,
// so only clearly coloured pixels count.
TextColour painted_text_colour(HWND window, int32_t x, int32_t y) {
    const int left = board::cell_left(x);
    const int top = board::cell_top(y);
    const uint32_t background = test_support::read_pixel(window, left, top);
    int black = 0, red = 0, blue = 0, other = 0;
    for (int dy = 0; dy < board::cell_size; ++dy) {
        for (int dx = 0; dx < board::cell_size; ++dx) {
            const uint32_t colour = test_support::read_pixel(window, left + dx, top + dy);
            if (colour == background) continue;
            const uint32_t r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
            if (r < 0x60 && g < 0x60 && b < 0x60)
                ++black;
            else if (r >= 0xA0 && g < 0x60 && b < 0x60)
                ++red;
            else if (b >= 0xA0 && r < 0x60 && g < 0x60)
                ++blue;
            else if ((r < 0x60) + (g < 0x60) + (b < 0x60) >= 2)
                ++other; // clearly some other colour
        }
    }
    if (black > red && black > blue && black > other) return TextColour::black;
    if (red > black && red > blue && red > other) return TextColour::red;
    if (blue > black && blue > red && blue > other) return TextColour::blue;
    return TextColour::other;
}

} // namespace

ParsedLine parse_replay_line(const std::string& raw) {
    std::string line = raw;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
        line.pop_back();
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos) return {ParsedLine::Kind::skip};
    if (line[0] == '#') return {ParsedLine::Kind::skip};

    std::istringstream words(line);
    std::vector<std::string> word;
    for (std::string w; words >> w;) word.push_back(w);

    const ParsedLine malformed{ParsedLine::Kind::malformed};
    if (word[0] == "click" && word.size() == 3) {
        const auto x = whole_number(word[1]), y = whole_number(word[2]);
        if (!x || !y || !cell_centre(*x, *y)) return malformed;
        return {ParsedLine::Kind::action, {ReplayAction::Kind::click, *x, *y}};
    }
    if (word[0] == "menu" && word.size() == 2) {
        const auto identifier = whole_number(word[1]);
        if (!identifier) return malformed;
        return {ParsedLine::Kind::action, {ReplayAction::Kind::menu, *identifier, 0}};
    }
    if (word[0] == "close" && word.size() == 1)
        return {ParsedLine::Kind::action, {ReplayAction::Kind::close}};
    if (word[0] == "show" && word.size() == 1)
        return {ParsedLine::Kind::action, {ReplayAction::Kind::show}};
    return malformed;
}

int32_t board_size(HWND window) {
    int32_t size = 0;
    while (GetDlgItem(window, (size + 1) * (size + 1)) != nullptr) ++size;
    return size;
}

char shown_cell(HWND window, int32_t size, int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= size || y >= size) return '?';
    const std::string mark = window_text(cell_window(window, x + y * size + 1));
    if (mark.empty()) return '.';
    if (mark != "X" && mark != "O") return '?';
    switch (painted_text_colour(window, x, y)) {
    case TextColour::black: return mark == "X" ? 'X' : 'O';
    case TextColour::red: return mark == "X" ? 'x' : 'o';
    case TextColour::blue: return mark == "O" ? '*' : '?';
    case TextColour::other: return '?';
    }
    return '?';
}

ReplaySession::ReplaySession(std::istream& script, std::ostream& out, std::ostream& errors)
    : script_(script), out_(out), errors_(errors) {}

ReplaySession::Screen ReplaySession::look() const {
    Screen screen;
    screen.window = window_;
    if (window_ == nullptr) return screen;
    screen.first_cell = cell_window(window_, 1);
    screen.size = board_size(window_);
    screen.texts.reserve(static_cast<size_t>(screen.size * screen.size));
    for (int32_t gadget = 1; gadget <= screen.size * screen.size; ++gadget)
        screen.texts.push_back(window_text(cell_window(window_, gadget)));
    return screen;
}

void ReplaySession::report_changes() {
    const Screen now = look();
    const bool new_board = now.first_cell != before_.first_cell || now.size != before_.size;
    for (const char* mark : {"X", "O"}) {
        for (size_t index = 0; index < now.texts.size(); ++index) {
            if (now.texts[index] != mark) continue;
            if (!new_board && before_.texts[index] == mark) continue;
            out_ << mark << ' ' << index % now.size << ' ' << index / now.size << '\n';
        }
    }
    for (const test_support::BeepRecord& beep : test_support::take_beeps())
        out_ << "BEEP " << beep.frequency << ' ' << beep.duration << '\n';
    if (new_board) out_ << "BOARD " << now.size << '\n';
    out_.flush();
    before_ = now;
}

void ReplaySession::on_idle() {
    if (!started_) {
        // The game waits for the first time: its window is the active one, its first board built.
        started_ = true;
        window_ = GetActiveWindow();
        before_ = look();
        test_support::take_beeps();
    }
    if (line_pending_) {
        report_changes();
        line_pending_ = false;
    }
    if (finished_) {
        close_window(); // the close did not end the game yet: ask again
        return;
    }
    for (std::string line; std::getline(script_, line);) {
        ++line_number_;
        const ParsedLine parsed = parse_replay_line(line);
        if (parsed.kind == ParsedLine::Kind::skip) continue;
        if (parsed.kind == ParsedLine::Kind::malformed) {
            errors_ << "tirrel-replay: line " << line_number_ << " is not a replay command: "
                    << line << '\n';
            malformed_ = true;
            finished_ = true;
            close_window();
            return;
        }
        perform(parsed.action);
        line_pending_ = true;
        return;
    }
    finished_ = true;
    close_window();
}

void ReplaySession::perform(const ReplayAction& action) {
    switch (action.kind) {
    case ReplayAction::Kind::click: {
        const POINT centre =
            click_point_on_screen(window_, *cell_centre(action.first, action.second));
        test_support::click_screen(centre.x, centre.y);
        break;
    }
    case ReplayAction::Kind::menu: click_menu_entry(action.first); break;
    case ReplayAction::Kind::close:
        finished_ = true;
        close_window();
        break;
    case ReplayAction::Kind::show: show(); break;
    }
}

// Entries 1 to 4 are chosen with the mouse: "New Game", then the sub-menu that holds the
// entry, then the entry. Any other identifier is posted as the platform posts a chosen
// entry's command.
void ReplaySession::click_menu_entry(int32_t identifier) {
    const HMENU bar = GetMenu(window_);
    if (identifier >= 1 && identifier <= 4 && bar != nullptr) {
        for (int heading = 0; heading < GetMenuItemCount(bar); ++heading) {
            char title[64] = {};
            GetMenuStringA(bar, static_cast<UINT>(heading), title, sizeof title, MF_BYPOSITION);
            const HMENU drop_down = GetSubMenu(bar, heading);
            if (std::strcmp(title, "New Game") != 0 || drop_down == nullptr) continue;
            for (int nested = 0; nested < GetMenuItemCount(drop_down); ++nested) {
                const HMENU sub_menu = GetSubMenu(drop_down, nested);
                if (sub_menu == nullptr) continue;
                for (int entry = 0; entry < GetMenuItemCount(sub_menu); ++entry) {
                    if (GetMenuItemID(sub_menu, entry) != static_cast<UINT>(identifier)) continue;
                    POINT points[3];
                    if (!test_support::menu_item_centre(window_, bar, heading, &points[0]) ||
                        !test_support::menu_item_centre(window_, drop_down, nested, &points[1]) ||
                        !test_support::menu_item_centre(window_, sub_menu, entry, &points[2]))
                        break;
                    for (const POINT& point : points) test_support::click_screen(point.x, point.y);
                    return;
                }
            }
        }
        errors_ << "tirrel-replay: line " << line_number_ << ": no menu entry " << identifier
                << " to click\n";
        return;
    }
    PostMessageA(window_, WM_COMMAND, MAKEWPARAM(static_cast<uint32_t>(identifier) & 0xFFFF, 0), 0);
}

void ReplaySession::show() const {
    const Screen screen = look();
    for (int32_t y = 0; y < screen.size; ++y) {
        std::string row;
        for (int32_t x = 0; x < screen.size; ++x) row += shown_cell(window_, screen.size, x, y);
        out_ << row << '\n';
    }
    out_.flush();
}

void ReplaySession::close_window() {
    if (window_ != nullptr) test_support::request_close(window_);
}

int ReplaySession::finish(int exit_code) {
    if (line_pending_) report_changes();
    line_pending_ = false;
    if (malformed_) return 2;
    out_ << "EXIT " << exit_code << '\n';
    out_.flush();
    return exit_code;
}
