// What the tests expect a cell's background to be: the checkerboard a new game paints, light
// grey where x + y is even and white elsewhere (the game itself flips a toggle as it goes).
#pragma once

#include <cstdint>

#include "game/rules/board.h"

namespace board_pattern {

constexpr uint32_t background_of(int32_t x, int32_t y) {
    return (x + y) % 2 == 0 ? board::even_background : board::odd_background;
}

} // namespace board_pattern
