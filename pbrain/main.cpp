// pbrain-tirrel: the game's computer player for five-in-a-row tournament managers, speaking
// their line protocol on standard input and output.
#include <array>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <string_view>

#include "command_line/command_line.h"
#include "command_line/standard_streams.h"
#include "pbrain/protocol.h"

namespace {

constexpr command_line::Program program{
    .name = "pbrain-tirrel",
    .usage = "usage: pbrain-tirrel [--average | --strong]\n"
             "Plays five-in-a-row for a tournament manager over standard input and output.\n"
             "  --strong   the strong opponent (the default)\n"
             "  --average  the average opponent\n"
             "  --help     print this help and end\n"
             "  --version  print the program's version and end\n",
};
constexpr std::array<std::string_view, 2> strengths{"--average", "--strong"};

} // namespace

int main(int argc, char** argv) {
    // Answers end in a line feed alone and input bytes arrive unchanged, as on Linux; a
    // carriage return before a line feed is taken off by the protocol.
    command_line::use_binary_standard_streams();
    const command_line::Request request =
        command_line::read(argc, argv, program, strengths, std::cout, std::cerr);
    if (request.exit_code) return *request.exit_code;
    // The last strength given holds.
    pbrain::Strength strength = pbrain::Strength::strong;
    for (const std::string_view option : request.options)
        strength = option == "--average" ? pbrain::Strength::average : pbrain::Strength::strong;
    // A manager that has gone away is seen as a failed write, told on standard error, rather
    // than as a silent death by signal.
    command_line::ignore_broken_pipe_signal();
    const int status = pbrain::run_session(std::cin, std::cout, strength);
    if (status == pbrain::write_failed) {
        const int error = errno;
        std::cerr << "pbrain-tirrel: cannot write to standard output ("
                  << (error != 0 ? std::strerror(error) : "write failed")
                  << "); the manager gets no more answers\n";
    }
    return status;
}
