// The game-level scenarios every test of the whole game shares: the replay scripts with the
// output they must give (tests/replay/scripts/), and the checks on a game record that several
// tests make.
#pragma once

#include <string>
#include <vector>

#include "game/rules/tirrel.h"

struct Scenario {
    std::string name;                  // the script's file name without ".replay"
    std::string script;                // the script's text
    std::vector<std::string> expected; // the lines it must write, "EXIT 0" last
    std::string errors; // what it must write on standard error: empty, or why it is refused
};

// The scenario of that name; a missing file is a test failure, reported by the caller's
// checks (the script and the expected output are then empty). A script the program must
// refuse has no output and its refusal in name.errors.
Scenario load_scenario(const std::string& name);

// The names of every scenario in the folder, sorted.
std::vector<std::string> scenario_names();

// Whether the board holds five marks of one side in a row, across, down or diagonally.
bool has_five(const Tirrel& game);
