// The game window and the game loop: the window with its board and menu, then one event
// after another until the window is closed.
#include "game/window/game_window.h"
#include "game/rules/board.h"
#include "game/rules/tirrel.h"
#include "game/window/board_description.h"
#include "game/window/board_geometry.h"
#include "game/window/board_keys.h"
#include "toolkit/toolkit.h"

// The one game window; the game keeps no other window handle.
HWND GAME_WINDOW = nullptr;

namespace {

const char* const window_title = "Tirrel - five in a row - The Tirrel developers";

// A captioned, resizable window with system menu and minimise and maximise boxes, shown at
// once.
constexpr uint32_t window_style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;

// The sub-menu titles hold the Cyrillic small letter ha (UTF-8 D1 85) between the digits.
const char* const small_board_title = "10\xD1\x85"
                                      "10";
const char* const large_board_title = "20\xD1\x85"
                                      "20";

struct MenuChoice {
    int32_t identifier;
    int32_t max;
    int32_t opponent_mode; // 0 strong, 1 average
};

constexpr MenuChoice menu_choices[] = {
    {1, 9, 1},
    {2, 9, 0},
    {3, 19, 1},
    {4, 19, 0},
};

void build_menu(Tirrel& game) {
    game.MENU_BAR = make_menu_bar();
    game.NEW_GAME_MENU = add_menu_heading(game.MENU_BAR, "New Game");
    game.MENU_10 = add_nested_menu(game.NEW_GAME_MENU, small_board_title);
    append_menu_entry(1, game.MENU_10, std::string("The average opponent"), 0);
    append_menu_entry(2, game.MENU_10, std::string("The strong opponent"), 0);
    game.MENU_20 = add_nested_menu(game.NEW_GAME_MENU, large_board_title);
    append_menu_entry(3, game.MENU_20, std::string("The average opponent"), 0);
    append_menu_entry(4, game.MENU_20, std::string("The strong opponent"), 0);
}

// A click on cell `gadget`, or Return or Space on the board cursor there: the human's "X",
// then the computer's answer unless it won. Moves off the board, on a taken cell or after a
// five are ignored; a cell is free when its text is empty.
void human_move(Tirrel& game, int32_t gadget) {
    if (gadget < 1) return;
    if (gadget > board::cell_count(game.MAX_X)) return;
    if (game.GAME_OVER != 0) return;
    if (!read_gadget_text(gadget).empty()) return;

    write_cell_text(gadget, "X");
    const board::Cell cell = board::cell_of(gadget, game.MAX_X);
    game.BOARD[cell.x][cell.y] = board::human_side;
    if (game.END_ANALYZE() == 1)
        sound_five_beep();
    else
        game.II();
    describe_move_played();
}

// Entries 1 to 4 start a new game of their size and strength; the game in progress is
// abandoned. Other identifiers are ignored.
void menu_choice(Tirrel& game, int32_t identifier) {
    for (const MenuChoice& choice : menu_choices) {
        if (choice.identifier != identifier) continue;
        game.MAX_X = choice.max;
        game.MAX_Y = choice.max;
        game.OPPONENT_MODE = choice.opponent_mode;
        game.NEWGAME();
        return;
    }
}

} // namespace

void Tirrel::GUI() {
    // The one place the rules are wired to the real window.
    set_window_calls(toolkit_window);
    MAX_X = 19;
    MAX_Y = 19;
    GAME_WINDOW = open_top_window(window_title, 10, 10, board::window_width(MAX_X),
                                  board::window_height(MAX_Y), window_style, 0);
    centre_on_screen(GAME_WINDOW);
    NEWGAME();
    build_menu(*this);

    for (;;) {
        switch (wait_for_event()) {
        case gadget_event: // a click on a cell
            hide_board_cursor(*this);
            human_move(*this, event_item());
            break;
        case WM_LBUTTONDOWN: // a click in the window, on a cell or beside the board
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            hide_board_cursor(*this);
            break;
        case WM_KEYDOWN: // a key while no menu is open: a menu's session takes its own keys
            if (const std::optional<int32_t> gadget = press_board_key(*this, event_detail()))
                human_move(*this, *gadget);
            break;
        case menu_event:
            menu_choice(*this, event_item());
            break;
        case close_event:
            return;
        default:
            break;
        }
    }
}
