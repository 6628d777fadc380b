// The programs' shared command-line manners: --help, --version, and refusals in one line.
#include "command_line/command_line.h"

#include <algorithm>
#include <ostream>

namespace command_line {

namespace {

// Ends the program with the usage after one line naming what was refused.
Request refuse(const Program& program, std::string_view what, std::string_view argument,
               std::ostream& errors) {
    // The refusal is one line, such as "pbrain-tirrel: unknown option '--bogus'", followed by the
    // usage; it is flushed at once so it is written before the program ends.
    errors << program.name << ": " << what << " '" << argument << "'\n" << program.usage;
    errors.flush();
    // Exit code 2 marks a refused command line, apart from the 0 of --help and --version.
    return {2, {}};
}

} // namespace

Request read(int argc, const char* const* argv, const Program& program,
             std::span<const std::string_view> own_options, std::ostream& out,
             std::ostream& errors) {
    Request request;
    bool options_ended = false;
    // Index 0 is skipped: it is the program's own path, not an argument.
    for (int index = 1; index < argc; ++index) {
        const std::string_view argument = argv[index];
        // An empty argument or a lone "-" is too short to be an option and is refused, and once
        // "--" has been seen every later argument is refused too.
        if (options_ended || argument.size() < 2 || argument[0] != '-')
            return refuse(program, "unexpected argument", argument, errors);
        if (argument == "--") {
            options_ended = true;
        } else if (argument == "--help") {
            out << program.usage;
            out.flush();
            // Any own options gathered before --help are dropped along with the request.
            return {0, {}};
        } else if (argument == "--version") {
            out << program.name << " (Tirrel) " << project_version() << '\n';
            out.flush();
            return {0, {}};
        } else if (std::find(own_options.begin(), own_options.end(), argument) !=
                   own_options.end()) {
            // Repeated options are kept as many times as given, as views into argv rather than
            // copies.
            request.options.push_back(argument);
        } else {
            return refuse(program, "unknown option", argument, errors);
        }
    }
    // No exit code here tells the caller to run.
    return request;
}

std::string_view project_version() {
    return TIRREL_VERSION;
}

} // namespace command_line
