// The programs' shared command-line manners: what each command line asks for, what goes to
// which stream, and that the first of --help, --version or a refusal decides.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "command_line/command_line.h"

namespace {

constexpr command_line::Program program{"prog", "usage: prog [--fast]\n  --fast  go fast\n"};
constexpr std::array<std::string_view, 2> own_options{"--fast", "--slow"};

const std::string version_line = std::string("prog (Tirrel) ") + TIRREL_VERSION + "\n";
std::string refused(const std::string& line) {
    return "prog: " + line + "\n" + std::string(program.usage);
}

struct Case {
    std::vector<const char*> arguments;
    std::optional<int> exit_code;
    std::vector<std::string_view> options;
    std::string out;
    std::string errors;
};

TEST(CommandLine, AnswersEachCommandLineOnTheRightStream) {
    const std::string usage(program.usage);
    const Case cases[] = {
        {{}, std::nullopt, {}, "", ""},
        {{"--fast"}, std::nullopt, {"--fast"}, "", ""},
        {{"--slow", "--fast", "--slow"}, std::nullopt, {"--slow", "--fast", "--slow"}, "", ""},
        {{"--"}, std::nullopt, {}, "", ""},
        {{"--fast", "--"}, std::nullopt, {"--fast"}, "", ""},
        {{"--help"}, 0, {}, usage, ""},
        {{"--version"}, 0, {}, version_line, ""},
        {{"--fast", "--help"}, 0, {}, usage, ""},
        // The first that ends the program decides; what follows it is not looked at.
        {{"--help", "--no-such-option"}, 0, {}, usage, ""},
        {{"--version", "--help"}, 0, {}, version_line, ""},
        {{"--no-such-option", "--help"}, 2, {}, "", refused("unknown option '--no-such-option'")},
        {{"stray", "--version"}, 2, {}, "", refused("unexpected argument 'stray'")},
        // Options are whole words: no abbreviations, values, short forms or other cases.
        {{"--fas"}, 2, {}, "", refused("unknown option '--fas'")},
        {{"--fast=1"}, 2, {}, "", refused("unknown option '--fast=1'")},
        {{"-f"}, 2, {}, "", refused("unknown option '-f'")},
        {{"-h"}, 2, {}, "", refused("unknown option '-h'")},
        {{"--HELP"}, 2, {}, "", refused("unknown option '--HELP'")},
        {{"---help"}, 2, {}, "", refused("unknown option '---help'")},
        // No program takes an argument: not a word, not a lone dash, not an empty one, and
        // after "--" not even one that looks like an option.
        {{"--fast", "fast"}, 2, {}, "", refused("unexpected argument 'fast'")},
        {{"-"}, 2, {}, "", refused("unexpected argument '-'")},
        {{""}, 2, {}, "", refused("unexpected argument ''")},
        {{"--", "--help"}, 2, {}, "", refused("unexpected argument '--help'")},
        {{"--", "--"}, 2, {}, "", refused("unexpected argument '--'")},
    };
    for (const Case& one : cases) {
        std::vector<const char*> argv{"prog"};
        argv.insert(argv.end(), one.arguments.begin(), one.arguments.end());
        std::string shown;
        for (const char* argument : one.arguments)
            shown += std::string(" '") + argument + "'";
        std::ostringstream out, errors;
        const command_line::Request request = command_line::read(
            static_cast<int>(argv.size()), argv.data(), program, own_options, out, errors);
        EXPECT_EQ(request.exit_code, one.exit_code) << shown;
        EXPECT_EQ(request.options, one.options) << shown;
        EXPECT_EQ(out.str(), one.out) << shown;
        EXPECT_EQ(errors.str(), one.errors) << shown;
    }
}

TEST(CommandLine, AProgramWithoutOptionsOfItsOwnRefusesEveryOther) {
    const char* argv[] = {"prog", "--fast"};
    std::ostringstream out, errors;
    const command_line::Request request = command_line::read(2, argv, program, {}, out, errors);
    EXPECT_EQ(request.exit_code, 2);
    EXPECT_EQ(errors.str(), refused("unknown option '--fast'"));
}

} // namespace
