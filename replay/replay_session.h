// Plays a script of a person's actions into the running game and reports what the screen
// showed change after each, reading only what the platform shows (texts, painted colours,
// beeps, windows). The replay program and the game's tests share it.
//
// The script language (the README's "The replay program" describes it for users):
//   - lines end in LF or CR LF; the last line may lack its line end; a UTF-8 byte-order mark
//     may open the script;
//   - a line is blank, a comment (`#` after optional spaces or tabs, to the line's end), or a
//     command: `click X Y`, `menu N`, `key NAME`, `close`, `show`, its fields separated by
//     spaces and tabs;
//   - numbers are decimal integers with an optional minus sign, within 32 bits;
//   - a click's cell centre must lie within the screen coordinates -32768 to 32767 (columns
//     and rows -1639 to 1637); `menu N` takes an entry of "New Game", 1 to 4; `key NAME` one
//     of the names of replay_keys;
//   - a line holds at most max_replay_line_length bytes, a script at most
//     max_replay_actions commands.
// The whole script is read and checked before anything is played.
#pragma once

#include <cstdint>
#include <istream>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "win32/win32_api.h"

constexpr size_t max_replay_line_length = 4096;  // bytes, without the line end
constexpr size_t max_replay_actions = 1'000'000; // commands, comments and blank lines aside

// The keys `key NAME` presses, by name: what board play and the keyboard menu need.
struct ReplayKey {
    const char* name;
    uint32_t virtual_key;
    bool control; // held down around the key
};
std::span<const ReplayKey> replay_keys();

// One command of a script.
struct ReplayAction {
    enum class Kind : uint8_t { click, menu, close, show, key };
    Kind kind = Kind::show;
    int32_t first = 0;  // click: the column; menu: the entry's identifier; key: the virtual key
    int32_t second = 0; // click: the row; key: 1 with Ctrl held down
    uint32_t line = 0;  // where it stands in the script (saturated), for messages
};

// A line that is performed, a line that is skipped (blank or a comment), or a malformed line
// with the reason it is refused.
struct ParsedLine {
    enum class Kind { action, skip, malformed };
    Kind kind = Kind::skip;
    ReplayAction action{};
    std::string reason; // malformed: why, without the line's text
};
// `line` without its line end.
ParsedLine parse_replay_line(std::string_view line);

// A whole script, or the message that refuses it ("line N: reason: quoted line").
struct ReplayScript {
    std::vector<ReplayAction> actions;
    std::string error; // empty when the script is good
};
ReplayScript parse_replay_script(std::istream& script);

// At most about 60 characters of `line`, unprintable bytes escaped as \xNN, in quotes.
std::string quoted_line(std::string_view line);

// A click's point in the game window's client area: the centre of cell (x, y).
POINT replay_cell_centre(int32_t x, int32_t y);

// The number of cells per row of the board shown in `window`, counted from its cells.
int32_t board_size(HWND window);

// What cell (x, y) of a board of `size` cells per row shows, read from the platform: '.'
// empty, 'X' or 'O' in black, 'x' or 'o' in red, '*' an "O" in blue, '?' anything else.
char shown_cell(HWND window, int32_t size, int32_t x, int32_t y);

// Whether cell (x, y) shows the board cursor, read from the platform: its background is the
// cursor's colour.
bool shows_cursor(HWND window, int32_t x, int32_t y);

class ReplaySession {
  public:
    // Reads and checks the whole script at once; a refused script is reported on `errors`
    // and nothing of it is played.
    ReplaySession(std::istream& script, std::ostream& out, std::ostream& errors);

    // For the platform's idle handler: reports what the previous command changed, then
    // performs the next one; at the end of the script (or for a refused one) closes the
    // window, unless it was told to keep it open (keep_open), when it only returns false.
    // True while commands are still being played.
    bool on_idle();

    // Plays `actions` next, in the same game, after what is still to play.
    void append(const std::vector<ReplayAction>& actions);

    // At the end of the script the window stays open and on_idle returns false.
    void keep_open() { keep_open_ = true; }

    // The exit code of a session whose report could not be written (a full disk, a reader
    // gone): the script was not played to its end.
    static constexpr int write_failed_exit_code = 3;

    // After the game has ended with `exit_code`: reports the last command and "EXIT c".
    // Returns the program's exit code: 2 for a refused script, write_failed_exit_code when
    // the report could not be written (told on `errors`), otherwise `exit_code`.
    int finish(int exit_code);

    bool malformed() const { return malformed_; }

  private:
    struct Screen {
        HWND window = nullptr;
        HWND first_cell = nullptr; // a new board has new cells
        int32_t size = 0;          // cells per row
        std::vector<std::string> texts;
        int32_t cursor = -1; // the index of the cell that shows the board cursor; -1 none
    };

    Screen look() const;
    void report_changes();
    void perform(const ReplayAction& action);
    void click_menu_entry(const ReplayAction& action);
    void press_key(const ReplayAction& action);
    void show();
    // After each flush: a failed write ends the script.
    void check_written();
    void close_window();

    std::ostream& out_;
    std::ostream& errors_;
    std::vector<ReplayAction> actions_;
    size_t next_ = 0;
    HWND window_ = nullptr;
    Screen before_;
    bool started_ = false;
    int escapes_in_a_row_ = 0; // bounded, so a menu that stays open cannot stall the script
    bool line_pending_ = false;
    bool finished_ = false;
    bool malformed_ = false;
    bool keep_open_ = false;
    // Only a key shows the board cursor: until the first key the cells are not searched for it.
    bool keys_pressed_ = false;
    bool write_failed_ = false;
    int write_error_ = 0; // errno of the failed write
};
