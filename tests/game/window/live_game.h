// Runs the real game loop in this process on the headless display: the game waits for input,
// a script (and, before it, an optional setup step) is played into it through the platform's
// input path, and the test looks at the record and at what the platform shows afterwards.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/rules/tirrel.h"
#include "win32/win32_api.h"

struct LiveGame {
    Tirrel game{};
    HWND window = nullptr;
    std::vector<std::string> output; // the lines the script player wrote
    std::string errors;

    // Runs Tirrel::GUI until the window is closed. `setup` runs once, the first time the game
    // waits for input, before the first line of `script`. The window is closed at the end
    // of the script.
    void play(const std::string& script, const std::function<void(LiveGame&)>& setup = {});

    // What the platform shows: the text of cell (x, y), and the shown_cell character.
    std::string text(int x, int y) const;
    char shown(int x, int y) const;
    int size() const; // cells per row
};

// Puts marks on the running game's board as a game would: the cell's text and the record.
void place_mark(LiveGame& live, int x, int y, int side);
