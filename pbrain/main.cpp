// pbrain-tirrel: the game's computer player for five-in-a-row tournament managers, speaking
// their line protocol on standard input and output.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string_view>

#include "pbrain/protocol.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

constexpr std::string_view usage =
    "usage: pbrain-tirrel [--average | --strong]\n"
    "Plays five-in-a-row for a tournament manager over standard input and output.\n"
    "  --strong   the strong opponent (the default)\n"
    "  --average  the average opponent\n";

} // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    // Answers end in a line feed alone and input bytes arrive unchanged, as on Linux; a
    // carriage return before a line feed is taken off by the protocol.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    pbrain::Strength strength = pbrain::Strength::strong;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--average") {
            strength = pbrain::Strength::average;
        } else if (option == "--strong") {
            strength = pbrain::Strength::strong;
        } else if (option == "--help") {
            std::cout << usage;
            return 0;
        } else {
            std::cerr << "pbrain-tirrel: unknown option '" << option << "'\n" << usage;
            return 2;
        }
    }
#ifdef SIGPIPE
    // A manager that has gone away is seen as a failed write, told on standard error, rather
    // than as a silent death by signal.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    const int status = pbrain::run_session(std::cin, std::cout, strength);
    if (status == pbrain::write_failed) {
        const int error = errno;
        std::cerr << "pbrain-tirrel: cannot write to standard output ("
                  << (error != 0 ? std::strerror(error) : "write failed")
                  << "); the manager gets no more answers\n";
    }
    return status;
}
