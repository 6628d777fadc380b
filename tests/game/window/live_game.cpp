// Runs the real game loop in this process on the headless display for the game's tests.
#include "tests/game/window/live_game.h"

#include <sstream>

#include "game/rules/board.h"
#include "replay/replay_session.h"
#include "toolkit/toolkit.h"
#include "win32/test_support.h"

void LiveGame::play(const std::string& script, const std::function<void(LiveGame&)>& setup) {
    std::istringstream in(script);
    std::ostringstream out, error_stream;
    ReplaySession session(in, out, error_stream);
    bool set_up = !setup;
    window = nullptr;
    test_support::set_idle_handler([&] {
        // The game waits for the first time: its window is the active one. (A click outside
        // the window may later leave no window active.)
        if (window == nullptr) window = GetActiveWindow();
        if (!set_up) {
            set_up = true;
            setup(*this);
            return; // the setup's repaints happen before the script starts
        }
        session.on_idle();
    });
    game.GUI();
    test_support::set_idle_handler({});
    session.finish(0);
    std::istringstream lines(out.str());
    output.clear();
    for (std::string line; std::getline(lines, line);)
        output.push_back(line);
    errors = error_stream.str();
}

std::string LiveGame::text(int x, int y) const {
    char buffer[16] = {};
    const int length = GetWindowTextA(GetDlgItem(window, board::gadget_of(x, y, size() - 1)),
                                      buffer, sizeof buffer);
    return std::string(buffer, length > 0 ? static_cast<size_t>(length) : 0);
}

char LiveGame::shown(int x, int y) const {
    return shown_cell(window, size(), x, y);
}

int LiveGame::size() const {
    return board_size(window);
}

void place_mark(LiveGame& live, int x, int y, int side) {
    write_gadget_text(board::gadget_of(x, y, live.game.MAX_X), side == 1 ? "X" : "O");
    live.game.BOARD[x][y] = side;
}
