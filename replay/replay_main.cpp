// tirrel-replay: the game on the headless display, played from a script on standard input.
// Each line is a person's action (click X Y, menu N, close, show); after each, what changed
// on the screen is written to standard output.
#include <iostream>

#include "command_line/command_line.h"
#include "command_line/standard_streams.h"
#include "game/window/main_procedure.h"
#include "replay/replay_session.h"
#include "win32/test_support.h"

namespace {

constexpr command_line::Program program{
    .name = "tirrel-replay",
    .usage =
        "usage: tirrel-replay < SCRIPT\n"
        "Plays the game from the script on standard input (click X Y, menu N, close, show) and\n"
        "prints what changes on the screen after each command.\n"
        "  --help     print this help and end\n"
        "  --version  print the program's version and end\n",
};

} // namespace

int main(int argc, char** argv) {
    // Before anything else is opened, so that no file the game opens (a font) becomes the
    // script or the report; and before anything is read or written, so that both builds read
    // and write the same bytes.
    command_line::open_closed_standard_streams();
    command_line::use_binary_standard_streams();
    // The command line is answered before the script is read or the game starts.
    const command_line::Request request =
        command_line::read(argc, argv, program, {}, std::cout, std::cerr);
    if (request.exit_code) return *request.exit_code;
    // A reader gone away is a failed write, told on standard error, not a silent death.
    command_line::ignore_broken_pipe_signal();
    ReplaySession session(std::cin, std::cout, std::cerr);
    test_support::set_idle_handler([&session] { session.on_idle(); });
    const int exit_code = run_main_procedure();
    test_support::set_idle_handler({});
    return session.finish(exit_code);
}
