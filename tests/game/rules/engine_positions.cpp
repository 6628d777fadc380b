// Building game records with given marks for the engine tests.
#include "tests/game/rules/engine_positions.h"

// For example, line(5, 5, 1, 0, 4, 2) gives side-2 marks at (5, 5) to (8, 5). Negative steps run a
// line up or to the left.
std::vector<Mark> line(int x, int y, int dx, int dy, int count, int side) {
    std::vector<Mark> marks;
    for (int k = 0; k < count; ++k)
        marks.push_back({x + k * dx, y + k * dy, side});
    return marks;
}

// The first list is taken by value and extended, so chains such as a + b + c join their lists left
// to right.
std::vector<Mark> operator+(std::vector<Mark> first, const std::vector<Mark>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Both axes get the same last index, BUILT_MAX matches it, BASE is 3 and DEFENCE_WEIGHT is 1. A
// later mark on the same cell overwrites an earlier one.
Tirrel game_with(int max, const std::vector<Mark>& marks) {
    Tirrel game{};
    game.MAX_X = game.MAX_Y = max;
    game.BUILT_MAX = max;
    game.BASE = 3;
    game.DEFENCE_WEIGHT = 1;
    for (const Mark& mark : marks)
        game.BOARD[mark.x][mark.y] = mark.side;
    return game;
}
