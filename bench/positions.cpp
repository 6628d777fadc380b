// Fixed positions for the benchmarks.
#include "bench/positions.h"

#include <cstdint>

// Builds a 20 x 20 game whose `marks` cells hold 1 and 2 in turn, starting with 1, at cells drawn
// from a fixed seeded sequence. A taken cell is drawn again, so `marks` must be at most 400.
Tirrel filled_board_20x20(int marks) {
    Tirrel game{};
    game.MAX_X = game.MAX_Y = 19;
    game.BASE = 3;
    game.DEFENCE_WEIGHT = 1;
    uint32_t seed = 12345;
    for (int placed = 0; placed < marks;) {
        seed = seed * 1664525u + 1013904223u;
        const uint32_t cell = (seed >> 8) % 400;
        int32_t& mark = game.BOARD[cell % 20][cell / 20];
        if (mark != 0) continue;
        mark = placed % 2 == 0 ? 1 : 2;
        ++placed;
    }
    return game;
}
