// Building game records with given marks for the engine tests.
#pragma once

#include <vector>

#include "game/rules/tirrel.h"

struct Mark {
    int x, y, side;
};

// `count` marks of `side` from (x, y) in steps of (dx, dy).
std::vector<Mark> line(int x, int y, int dx, int dy, int count, int side);
std::vector<Mark> operator+(std::vector<Mark> first, const std::vector<Mark>& second);

// A record as a new game leaves it, on the board whose last index is `max`, with `marks`.
Tirrel game_with(int max, const std::vector<Mark>& marks);
