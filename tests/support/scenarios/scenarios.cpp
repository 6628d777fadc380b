// Reading the shared scenarios from their folder, and checks on a game record.
#include "tests/support/scenarios/scenarios.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Reads the whole file as bytes; a missing or unreadable file makes the stream fail without an
// exception, so the result is then an empty string.
std::string read_text(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

} // namespace

Scenario load_scenario(const std::string& name) {
    const std::filesystem::path folder = TIRREL_SCENARIOS_DIR;
    // The two empty braces leave `expected` and `errors` empty until they are filled below.
    Scenario scenario{name, read_text(folder / (name + ".replay")), {}, {}};
    std::istringstream lines(read_text(folder / (name + ".expected")));
    // getline splits on '\n' and drops it, so a final newline does not add an empty last line, but
    // a '\r' before it stays in the line.
    for (std::string line; std::getline(lines, line);)
        scenario.expected.push_back(line);
    // With no ".errors" file, `errors` stays empty.
    if (const std::filesystem::path errors = folder / (name + ".errors"); exists(errors))
        scenario.errors = read_text(errors);
    return scenario;
}

std::vector<std::string> scenario_names() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(TIRREL_SCENARIOS_DIR)) {
        // Only ".replay" files name a scenario; stem() drops the extension, so "opening.replay"
        // gives "opening".
        if (entry.path().extension() == ".replay") names.push_back(entry.path().stem().string());
    }
    // directory_iterator gives no set order, so the names are sorted to keep the test order the
    // same on every run.
    std::sort(names.begin(), names.end());
    return names;
}

bool has_five(const Tirrel& game) {
    // Four directions are enough because every cell is tried as a start, so each line is also
    // found from its other end.
    const int steps[4][2] = {{0, 1}, {1, 1}, {1, -1}, {1, 0}};
    // MAX_X and MAX_Y are the last valid indices, hence the inclusive bounds.
    for (int x = 0; x <= game.MAX_X; ++x) {
        for (int y = 0; y <= game.MAX_Y; ++y) {
            for (const auto& step : steps) {
                int run = 0;
                // A run counts matching cells from the start and stops at five, so six in a row
                // also returns true. Example: marks of one side at (2,3) to (6,3) give run 5 from
                // (2,3) with step {1,0}.
                while (run < 5) {
                    const int cx = x + run * step[0], cy = y + run * step[1];
                    if (cx < 0 || cy < 0 || cx > game.MAX_X || cy > game.MAX_Y) break;
                    // An empty start cell (0) stops every run at 0, so empty cells never make a
                    // line.
                    if (game.BOARD[cx][cy] == 0 || game.BOARD[cx][cy] != game.BOARD[x][y]) break;
                    ++run;
                }
                if (run == 5) return true;
            }
        }
    }
    return false;
}
