// Whole replay sessions in one running game: the game starts once, on a thread of its own, and
// each input is played as a script from a fresh game: any menu left open is closed with
// Escape, and the command of a "New Game" entry is posted as the menu posts it. The fuzzer's
// thread hands an input over and waits until the game has played it and waits for input
// again, so only one thread runs at a time and the game keeps its state between inputs.
//
// Each input plays at most max_commands commands; `close` is left out, and so are clicks above
// the menu bar (the caption, whose close button would end the game). Should the game end
// anyway, it is started again.
//
// libFuzzer's leak scan after every input that allocates more than it frees is turned off
// (LLVMFuzzerInitialize): the game's memory legitimately carries over between inputs, and the
// whole-process scan would take most of the run. LeakSanitizer still checks at exit.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/window/main_procedure.h"
#include "replay/replay_session.h"
#include "win32/test_support.h"

namespace {

constexpr size_t max_commands = 24;

// Never destroyed: the game's thread still waits on them when the process exits.
struct Handover {
    std::mutex mutex;
    std::condition_variable changed;
    std::string input;
    bool input_ready = false;
    bool game_waiting = false;
};
Handover& handover = *new Handover;

// A fresh game: the 10 x 10 board, which is quick to build, against the opponent the input's
// size picks.
void start_fresh_game(const std::string& input) {
    const HWND window = GetActiveWindow();
    for (int depth = 0; depth < 3; ++depth)
        test_support::key_press(window, VK_ESCAPE);
    PostMessageA(window, WM_COMMAND, MAKEWPARAM(1 + input.size() % 2, 0), 0);
}

std::vector<ReplayAction> commands_of(const std::string& input) {
    std::vector<ReplayAction> commands;
    std::istringstream script(input);
    for (const ReplayAction& action : parse_replay_script(script).actions) {
        if (commands.size() == max_commands) break;
        if (action.kind == ReplayAction::Kind::close) continue;
        if (action.kind == ReplayAction::Kind::click && action.second < -1) continue;
        commands.push_back(action);
    }
    return commands;
}

void run_game() {
    for (;;) {
        std::istringstream no_script;
        std::ostringstream out, errors;
        ReplaySession session(no_script, out, errors);
        session.keep_open();
        test_support::set_idle_handler([&] {
            if (session.on_idle()) return;
            std::unique_lock lock(handover.mutex);
            handover.game_waiting = true;
            handover.changed.notify_all();
            handover.changed.wait(lock, [] { return handover.input_ready; });
            handover.input_ready = false;
            handover.game_waiting = false;
            out.str({});
            errors.str({});
            start_fresh_game(handover.input);
            session.append(commands_of(handover.input));
            // The first command goes with the fresh game's start. The handler then returns, so
            // the game plays what was queued before the next input is taken, even for an input
            // without a command: waiting here instead would leave its Escapes and its new game
            // queued, to be played by whichever later input had a command.
            session.on_idle();
        });
        run_main_procedure();
        test_support::set_idle_handler({});
    }
}

} // namespace

// The game keeps its windows, handle tables and queues from one input to the next, so an input
// that allocates more than it frees is the rule, not a sign of a leak; libFuzzer would give up
// its check after a thousand such inputs anyway. A -detect_leaks given on the command line
// comes after this one and wins.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static std::vector<char*> arguments;
    static char no_leak_check_per_input[] = "-detect_leaks=0";
    arguments.assign(*argv, *argv + *argc);
    arguments.insert(arguments.begin() + (*argc > 0 ? 1 : 0), no_leak_check_per_input);
    arguments.push_back(nullptr);
    *argc = static_cast<int>(arguments.size() - 1);
    *argv = arguments.data();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::thread* game = new std::thread(run_game);
    (void)game;
    std::unique_lock lock(handover.mutex);
    handover.changed.wait(lock, [] { return handover.game_waiting; });
    handover.input.assign(reinterpret_cast<const char*>(data), size);
    handover.input_ready = true;
    handover.game_waiting = false;
    handover.changed.notify_all();
    handover.changed.wait(lock, [] { return handover.game_waiting; });
    return 0;
}
