// tirrel-replay: the game on the headless display, played from a script on standard input.
// Each line is a person's action (click X Y, menu N, close, show); after each, what changed
// on the screen is written to standard output.
#include <csignal>
#include <iostream>

#include "game/window/main_procedure.h"
#include "replay/replay_session.h"
#include "replay/standard_streams.h"
#include "win32/test_support.h"

int main() {
    // Before anything else is opened, so that no file the game opens (a font) becomes the
    // script or the report.
    open_closed_standard_streams();
#ifdef SIGPIPE
    // A reader gone away is a failed write, told on standard error, not a silent death.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    ReplaySession session(std::cin, std::cout, std::cerr);
    test_support::set_idle_handler([&session] { session.on_idle(); });
    const int exit_code = run_main_procedure();
    test_support::set_idle_handler({});
    return session.finish(exit_code);
}
