// tirrel-replay: the game on the headless display, played from a script on standard input.
// Each line is a person's action (click X Y, menu N, close, show); after each, what changed
// on the screen is written to standard output.
#include <iostream>

#include "game/window/main_procedure.h"
#include "win32/test_support.h"
#include "replay/replay_session.h"

int main() {
    ReplaySession session(std::cin, std::cout, std::cerr);
    test_support::set_idle_handler([&session] { session.on_idle(); });
    const int exit_code = run_main_procedure();
    test_support::set_idle_handler({});
    return session.finish(exit_code);
}
