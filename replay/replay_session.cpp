// Plays a script of clicks, keys, menu choices and a close into the game through the platform's
// input path, and reports what changed on the screen, read back from the platform.
#include "replay/replay_session.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <utility>

#include "game/window/board_geometry.h"
#include "game/window/board_keys.h"
#include "win32/test_support.h"

namespace {

// A cell's place in the game window's client area, in 64 bits for far-off cells.
constexpr int64_t cell_size = board::cell_size;
constexpr int64_t board_left = board::origin_left;
constexpr int64_t board_top = board::origin_top;

// The entries of "New Game" that `menu N` chooses.
constexpr int32_t first_menu_entry = 1;
constexpr int32_t last_menu_entry = 4;

// Windows place every window within 16-bit screen coordinates: a click's point must lie there.
constexpr int64_t lowest_coordinate = -32768;
constexpr int64_t highest_coordinate = 32767;

// The client coordinate of the centre of cell `index` along an axis whose board starts at
// `board_start`, in 64 bits so that no column or row overflows it.
int64_t centre_along(int32_t index, int64_t board_start) {
    return index * cell_size + board_start + cell_size / 2;
}

bool centre_within_screen(int64_t centre) {
    return centre >= lowest_coordinate && centre <= highest_coordinate;
}

// The columns (or rows) whose centres lie within the screen coordinates, for messages.
std::pair<int64_t, int64_t> indices_within_screen(int64_t board_start) {
    const int64_t offset = board_start + cell_size / 2;
    auto floor_div = [](int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
    return {-floor_div(-(lowest_coordinate - offset), cell_size),
            floor_div(highest_coordinate - offset, cell_size)};
}

ParsedLine performed(ReplayAction action) {
    ParsedLine parsed;
    parsed.kind = ParsedLine::Kind::action;
    parsed.action = action;
    return parsed;
}

constexpr std::string_view number_range = "-2147483648 to 2147483647";

constexpr ReplayKey keys[] = {
    {"left", VK_LEFT, false},     {"right", VK_RIGHT, false},   {"up", VK_UP, false},
    {"down", VK_DOWN, false},     {"home", VK_HOME, false},     {"end", VK_END, false},
    {"ctrl+home", VK_HOME, true}, {"ctrl+end", VK_END, true},   {"return", VK_RETURN, false},
    {"space", VK_SPACE, false},   {"escape", VK_ESCAPE, false}, {"f10", VK_F10, false},
    {"alt", VK_MENU, false},
};

// "left, right, ..., alt": the names, for messages.
std::string key_names() {
    std::string names;
    for (const ReplayKey& key : keys)
        names += std::string(names.empty() ? "" : ", ") + key.name;
    return names;
}

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

// A field is a whole number when it is decimal digits with an optional minus sign.
// Sets `reason` when it is not, or does not fit 32 bits.
std::optional<int32_t> whole_number(std::string_view field, std::string& reason) {
    const std::string_view digits = field.substr(field.starts_with('-') ? 1 : 0);
    const bool decimal = !digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) {
        return c >= '0' && c <= '9';
    });
    if (!decimal) {
        reason = "\"" + std::string(field.substr(0, 20)) + (field.size() > 20 ? "...\"" : "\"") +
                 " is not a whole number (decimal digits with an optional minus sign)";
        return std::nullopt;
    }
    int32_t value = 0;
    const auto [rest, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (error != std::errc() || rest != field.data() + field.size()) {
        reason = "a number outside the range " + std::string(number_range);
        return std::nullopt;
    }
    return value;
}

std::string window_text(HWND window) {
    char buffer[256];
    const int length = GetWindowTextA(window, buffer, sizeof buffer);
    return std::string(buffer, length > 0 ? static_cast<size_t>(length) : 0);
}

HWND cell_window(HWND window, int32_t gadget) {
    return GetDlgItem(window, gadget);
}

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

std::span<const ReplayKey> replay_keys() {
    return keys;
}

POINT replay_cell_centre(int32_t x, int32_t y) {
    return POINT{static_cast<LONG>(centre_along(x, board_left)),
                 static_cast<LONG>(centre_along(y, board_top))};
}

ParsedLine parse_replay_line(std::string_view line) {
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos || line[first] == '#') return ParsedLine{};

    ParsedLine malformed;
    malformed.kind = ParsedLine::Kind::malformed;
    // Fields are separated by spaces and tabs only; any other control character, and any
    // byte outside ASCII, is refused where it stands rather than read as part of a field.
    for (const char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\t') || byte >= 0x7F) {
            char shown[8];
            std::snprintf(shown, sizeof shown, "\\x%02X", byte);
            malformed.reason = std::string("the byte ") + shown +
                               " in a command (fields are separated by spaces and tabs)";
            return malformed;
        }
    }
    std::vector<std::string_view> fields;
    for (size_t at = first; at < line.size();) {
        size_t end = at;
        while (end < line.size() && !is_blank(line[end]))
            ++end;
        fields.push_back(line.substr(at, end - at));
        while (end < line.size() && is_blank(line[end]))
            ++end;
        at = end;
    }
    for (size_t index = 1; index < fields.size(); ++index) {
        if (fields[index].starts_with('#')) {
            malformed.reason = "a comment after a command (comments stand on lines of their own)";
            return malformed;
        }
    }
    const std::string_view command = fields[0];
    const size_t arguments = fields.size() - 1;
    auto wrong_count = [&](const char* usage) {
        malformed.reason = std::string(command) + " takes " + usage;
        return malformed;
    };
    if (command == "click") {
        if (arguments != 2) return wrong_count("two numbers: click X Y");
        const auto x = whole_number(fields[1], malformed.reason);
        if (!x) return malformed;
        const auto y = whole_number(fields[2], malformed.reason);
        if (!y) return malformed;
        if (!centre_within_screen(centre_along(*x, board_left)) ||
            !centre_within_screen(centre_along(*y, board_top))) {
            const auto [lowest_x, highest_x] = indices_within_screen(board_left);
            const auto [lowest_y, highest_y] = indices_within_screen(board_top);
            malformed.reason =
                "the cell lies beyond the screen's coordinates " +
                std::to_string(lowest_coordinate) + " to " + std::to_string(highest_coordinate) +
                " (columns " + std::to_string(lowest_x) + " to " + std::to_string(highest_x) +
                ", rows " + std::to_string(lowest_y) + " to " + std::to_string(highest_y) + ")";
            return malformed;
        }
        return performed({ReplayAction::Kind::click, *x, *y, 0});
    }
    if (command == "menu") {
        if (arguments != 1) return wrong_count("one number: menu N");
        const auto identifier = whole_number(fields[1], malformed.reason);
        if (!identifier) return malformed;
        if (*identifier < first_menu_entry || *identifier > last_menu_entry) {
            malformed.reason = "no entry " + std::to_string(*identifier) +
                               " in the menu (\"New Game\" has the entries 1 to 4)";
            return malformed;
        }
        return performed({ReplayAction::Kind::menu, *identifier, 0, 0});
    }
    if (command == "key") {
        if (arguments != 1) return wrong_count("one name: key NAME");
        for (const ReplayKey& key : keys) {
            if (fields[1] == key.name)
                return performed({ReplayAction::Kind::key, static_cast<int32_t>(key.virtual_key),
                                  key.control ? 1 : 0, 0});
        }
        malformed.reason = "no key \"" + std::string(fields[1].substr(0, 20)) +
                           (fields[1].size() > 20 ? "...\"" : "\"") + " (the keys are " +
                           key_names() + ")";
        return malformed;
    }
    if (command == "close" || command == "show") {
        if (arguments != 0) return wrong_count("nothing after it");
        return performed(
            {command == "close" ? ReplayAction::Kind::close : ReplayAction::Kind::show, 0, 0, 0});
    }
    malformed.reason = "not a replay command (click X Y, menu N, key NAME, close, show)";
    return malformed;
}

std::string quoted_line(std::string_view line) {
    constexpr size_t shown_at_most = 60;
    std::string quoted = "\"";
    size_t shown = 0;
    for (const char c : line) {
        if (shown == shown_at_most) {
            quoted += "...";
            break;
        }
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7F || c == '"' || c == '\\') {
            char escaped[8];
            if (c == '"' || c == '\\')
                std::snprintf(escaped, sizeof escaped, "\\%c", c);
            else
                std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            quoted += escaped;
        } else {
            quoted += c;
        }
        ++shown;
    }
    return quoted + "\"";
}

ReplayScript parse_replay_script(std::istream& script) {
    ReplayScript result;
    std::streambuf* input = script.rdbuf();
    std::string line;
    line.reserve(max_replay_line_length + 2);
    for (uint64_t number = 1;; ++number) {
        line.clear();
        bool ended = false, too_long = false;
        for (int c; input != nullptr && (c = input->sbumpc()) != std::char_traits<char>::eof();) {
            if (c == '\n') {
                ended = true;
                break;
            }
            // Room for the line, a CR before its LF, and one byte that shows it is too long.
            if (line.size() == max_replay_line_length + 1) {
                too_long = true;
                break;
            }
            line.push_back(static_cast<char>(c));
        }
        if (!ended && !too_long && line.empty()) return result; // the end of the script
        if (number == 1 && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
        if (!too_long && line.ends_with('\r')) line.pop_back();
        auto refuse = [&](const std::string& reason) {
            result.actions.clear();
            result.actions.shrink_to_fit();
            result.error =
                "line " + std::to_string(number) + ": " + reason + ": " + quoted_line(line);
            return result;
        };
        if (too_long || line.size() > max_replay_line_length)
            return refuse("longer than " + std::to_string(max_replay_line_length) + " bytes");
        const ParsedLine parsed = parse_replay_line(line);
        if (parsed.kind == ParsedLine::Kind::malformed) return refuse(parsed.reason);
        if (parsed.kind == ParsedLine::Kind::skip) continue;
        if (result.actions.size() == max_replay_actions)
            return refuse("more than " + std::to_string(max_replay_actions) + " commands");
        result.actions.push_back(parsed.action);
        result.actions.back().line = static_cast<uint32_t>(std::min<uint64_t>(number, UINT32_MAX));
    }
}

namespace {

// The board's size from a lookup of children by identifier: n when cells 1 to n * n are there.
template <typename FindChild> int32_t board_size_from(const FindChild& find) {
    int32_t size = 0;
    while (find((size + 1) * (size + 1)) != nullptr)
        ++size;
    return size;
}

} // namespace

int32_t board_size(HWND window) {
    return board_size_from([window](int32_t identifier) { return GetDlgItem(window, identifier); });
}

namespace {

// What a cell whose text is `mark` shows (see shown_cell).
char shown_mark(HWND window, const std::string& mark, int32_t x, int32_t y) {
    if (mark.empty()) return '.';
    if (mark != "X" && mark != "O") return '?';
    switch (painted_text_colour(window, x, y)) {
    case TextColour::black:
        return mark == "X" ? 'X' : 'O';
    case TextColour::red:
        return mark == "X" ? 'x' : 'o';
    case TextColour::blue:
        return mark == "O" ? '*' : '?';
    case TextColour::other:
        return '?';
    }
    return '?';
}

// The children of `window` by identifier, each identifier naming the first child that holds
// it, as GetDlgItem finds it; made in one pass, for reading a whole board at once.
class ChildrenByIdentifier {
  public:
    explicit ChildrenByIdentifier(HWND window) {
        for (HWND child = GetWindow(window, GW_CHILD); child != nullptr;
             child = GetWindow(child, GW_HWNDNEXT))
            children_.emplace(GetWindowLongPtrA(child, GWLP_ID), child);
    }

    HWND find(int32_t identifier) const {
        const auto found = children_.find(identifier);
        return found == children_.end() ? nullptr : found->second;
    }

    int32_t board_size() const {
        return board_size_from([this](int32_t identifier) { return find(identifier); });
    }

  private:
    std::unordered_map<LONG_PTR, HWND> children_;
};

} // namespace

char shown_cell(HWND window, int32_t size, int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= size || y >= size) return '?';
    return shown_mark(window, window_text(cell_window(window, x + y * size + 1)), x, y);
}

bool shows_cursor(HWND window, int32_t x, int32_t y) {
    // The cell's corner, where no mark is ever drawn.
    return test_support::read_pixel(window, board::cell_left(x), board::cell_top(y)) ==
           board::cursor_background;
}

ReplaySession::ReplaySession(std::istream& script, std::ostream& out, std::ostream& errors)
    : out_(out), errors_(errors) {
    ReplayScript parsed = parse_replay_script(script);
    if (!parsed.error.empty()) {
        errors_ << "tirrel-replay: " << parsed.error << '\n';
        malformed_ = true;
        finished_ = true;
    }
    actions_ = std::move(parsed.actions);
}

void ReplaySession::append(const std::vector<ReplayAction>& actions) {
    actions_.erase(actions_.begin(), actions_.begin() + static_cast<ptrdiff_t>(next_));
    next_ = 0;
    actions_.insert(actions_.end(), actions.begin(), actions.end());
}

ReplaySession::Screen ReplaySession::look() const {
    Screen screen;
    screen.window = window_;
    if (window_ == nullptr) return screen;
    const ChildrenByIdentifier children(window_);
    screen.first_cell = children.find(1);
    screen.size = children.board_size();
    screen.texts.reserve(static_cast<size_t>(screen.size * screen.size));
    for (int32_t gadget = 1; gadget <= screen.size * screen.size; ++gadget)
        screen.texts.push_back(window_text(children.find(gadget)));
    for (int32_t index = 0; keys_pressed_ && index < screen.size * screen.size; ++index) {
        if (shows_cursor(window_, index % screen.size, index / screen.size)) {
            screen.cursor = index;
            break;
        }
    }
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
    if (now.cursor >= 0 && (now.cursor != before_.cursor || new_board))
        out_ << "CURSOR " << now.cursor % now.size << ' ' << now.cursor / now.size << '\n';
    else if (now.cursor < 0 && before_.cursor >= 0)
        out_ << "CURSOR hidden\n";
    out_.flush();
    check_written();
    before_ = now;
}

void ReplaySession::check_written() {
    if (out_ || write_failed_) return;
    // Whatever was written is lost: nothing more is played, and finish tells why.
    write_error_ = errno;
    write_failed_ = true;
    finished_ = true;
}

bool ReplaySession::on_idle() {
    if (!started_) {
        // The game waits for the first time: its window is the active one, its first board built.
        started_ = true;
        window_ = GetActiveWindow();
        before_ = look();
        test_support::take_beeps();
    }
    if (line_pending_) {
        if (!write_failed_) report_changes();
        line_pending_ = false;
    }
    if (finished_) {
        close_window(); // the close did not end the game yet: ask again
        return true;
    }
    if (next_ < actions_.size()) {
        // A menu left open by an earlier click is closed first, as a person would: one press
        // of Escape closes the innermost open menu, then the screen is looked at again.
        if (actions_[next_].kind == ReplayAction::Kind::menu && test_support::menu_open() &&
            escapes_in_a_row_ < 8) {
            ++escapes_in_a_row_;
            test_support::key_press(window_, VK_ESCAPE);
            return true;
        }
        escapes_in_a_row_ = 0;
        perform(actions_[next_++]);
        line_pending_ = true;
        return true;
    }
    if (keep_open_) return false;
    finished_ = true;
    close_window();
    return true;
}

void ReplaySession::perform(const ReplayAction& action) {
    switch (action.kind) {
    case ReplayAction::Kind::click: {
        const POINT point =
            click_point_on_screen(window_, replay_cell_centre(action.first, action.second));
        test_support::click_screen(point.x, point.y);
        break;
    }
    case ReplayAction::Kind::menu:
        click_menu_entry(action);
        break;
    case ReplayAction::Kind::close:
        finished_ = true;
        close_window();
        break;
    case ReplayAction::Kind::show:
        show();
        break;
    case ReplayAction::Kind::key:
        keys_pressed_ = true;
        press_key(action);
        break;
    }
}

// The key goes to the window with the keyboard focus, as a person's does; Ctrl is pressed
// before it and let go after it.
void ReplaySession::press_key(const ReplayAction& action) {
    const auto virtual_key = static_cast<uint32_t>(action.first);
    if (action.second != 0) test_support::key_down(window_, VK_CONTROL);
    test_support::key_press(window_, virtual_key);
    if (action.second != 0) test_support::key_up(window_, VK_CONTROL);
}

// The entry is chosen with the mouse, as a person does (on_idle has closed any open menu):
// "New Game", the sub-menu that holds the entry and the entry are clicked.
void ReplaySession::click_menu_entry(const ReplayAction& action) {
    const int32_t identifier = action.first;
    const HMENU bar = GetMenu(window_);
    for (int heading = 0; bar != nullptr && heading < GetMenuItemCount(bar); ++heading) {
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
                for (const POINT& point : points)
                    test_support::click_screen(point.x, point.y);
                return;
            }
        }
    }
    errors_ << "tirrel-replay: line " << action.line << ": no menu entry " << identifier
            << " to click\n";
}

void ReplaySession::show() {
    const Screen screen = look();
    for (int32_t y = 0; y < screen.size; ++y) {
        std::string row;
        for (int32_t x = 0; x < screen.size; ++x)
            row +=
                shown_mark(window_, screen.texts[static_cast<size_t>(x + y * screen.size)], x, y);
        out_ << row << '\n';
    }
    out_.flush();
    check_written();
}

void ReplaySession::close_window() {
    if (window_ != nullptr) test_support::request_close(window_);
}

int ReplaySession::finish(int exit_code) {
    if (line_pending_ && !write_failed_) report_changes();
    line_pending_ = false;
    if (malformed_) return 2;
    if (!write_failed_) {
        out_ << "EXIT " << exit_code << '\n';
        out_.flush();
        check_written();
    }
    if (write_failed_) {
        errors_ << "tirrel-replay: cannot write the report to standard output ("
                << (write_error_ != 0 ? std::strerror(write_error_) : "write failed")
                << "); the script was not played to its end\n";
        return write_failed_exit_code;
    }
    return exit_code;
}
