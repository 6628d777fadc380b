// The entry of the desktop program on Linux, started from menus and shells alike: it answers
// --help and --version, and refuses what it does not take, before any window opens.
// (tirrel.exe and the page start the game whatever their command line says: main.cpp.)
#include <iostream>

#include "command_line/command_line.h"
#include "game/window/main_procedure.h"

namespace {

constexpr command_line::Program program{
    .name = "tirrel",
    .usage = "usage: tirrel\n"
             "Opens a window to play five in a row against the computer.\n"
             "Play by clicking a cell, or by keys: arrows move the cursor, Return plays.\n"
             "  --help     print this help and end\n"
             "  --version  print the program's version and end\n"
             "TIRREL_SCALE=N (1 to 4, in the environment) shows the game N times as large\n",
};

} // namespace

int main(int argc, char** argv) {
    const command_line::Request request =
        command_line::read(argc, argv, program, {}, std::cout, std::cerr);
    if (request.exit_code) return *request.exit_code;
    return run_main_procedure();
}
