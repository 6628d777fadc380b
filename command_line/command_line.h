// What the programs share of their command lines, after the GNU conventions: --help prints the
// usage and ends with 0, --version prints the program's name and the project's version and
// ends with 0, and an option the program does not take or an argument where it takes none is
// named on one line with the usage on standard error, ending with 2. Nothing else is read or
// opened before the command line is accepted.
#pragma once

#include <iosfwd>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace command_line {

// A program as its command line presents it.
struct Program {
    std::string_view name;  // as the program calls itself in its messages: "pbrain-tirrel"
    std::string_view usage; // "usage: NAME ...\n" and any lines after it, each ended by '\n'
};

// What the command line asks for.
struct Request {
    // Set when the program is to end at once with this exit code (after --help, --version or
    // a refused argument); empty when it is to run.
    std::optional<int> exit_code;
    // The program's own options given, in the order given (each one of `own_options`).
    std::vector<std::string_view> options;
};

// Reads arguments 1 to argc - 1 of `argv`. The program's own options are whole words
// (`--average`); "--" ends the options, and every argument after it is refused as well, since
// none of the programs takes one. The first of --help, --version or a refused argument decides,
// so `--help --bogus` prints the usage and `--bogus --help` is refused. Messages go to `out`
// and `errors`.
Request read(int argc, const char* const* argv, const Program& program,
             std::span<const std::string_view> own_options, std::ostream& out,
             std::ostream& errors);

// The project's version, as --version prints it: "1.0.0".
std::string_view project_version();

} // namespace command_line
