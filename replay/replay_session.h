// Plays a script of a person's actions into the running game and reports what the screen
// showed change after each, reading only what the platform shows (texts, painted colours,
// beeps, windows). The replay program and the game's tests share it.
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "win32/win32_api.h"

// One line of a script.
struct ReplayAction {
    enum class Kind { click, menu, close, show };
    Kind kind;
    int32_t first = 0;  // click: the column; menu: the entry's identifier
    int32_t second = 0; // click: the row
};

// A line that is performed, a line that is skipped (blank or a comment), or a malformed line.
struct ParsedLine {
    enum class Kind { action, skip, malformed };
    Kind kind;
    ReplayAction action{};
};
ParsedLine parse_replay_line(const std::string& line);

// The number of cells per row of the board shown in `window`, counted from its cells.
int32_t board_size(HWND window);

// What cell (x, y) of a board of `size` cells per row shows, read from the platform: '.'
// empty, 'X' or 'O' in black, 'x' or 'o' in red, '*' an "O" in blue, '?' anything else.
char shown_cell(HWND window, int32_t size, int32_t x, int32_t y);

class ReplaySession {
public:
    ReplaySession(std::istream& script, std::ostream& out, std::ostream& errors);

    // For the platform's idle handler: reports what the previous line changed, then performs
    // the next line; at the end of the script (or after a malformed line) closes the window.
    void on_idle();

    // After the game has ended with `exit_code`: reports the last line and "EXIT c". Returns
    // the program's exit code: 2 after a malformed line, otherwise `exit_code`.
    int finish(int exit_code);

    bool malformed() const { return malformed_; }

private:
    struct Screen {
        HWND window = nullptr;
        HWND first_cell = nullptr; // a new board has new cells
        int32_t size = 0;          // cells per row
        std::vector<std::string> texts;
    };

    Screen look() const;
    void report_changes();
    void perform(const ReplayAction& action);
    void click_menu_entry(int32_t identifier);
    void show() const;
    void close_window();

    std::istream& script_;
    std::ostream& out_;
    std::ostream& errors_;
    HWND window_ = nullptr;
    Screen before_;
    bool started_ = false;
    bool line_pending_ = false;
    bool finished_ = false;
    bool malformed_ = false;
    int line_number_ = 0;
};
