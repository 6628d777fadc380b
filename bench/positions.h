// Fixed positions for the benchmarks, the same in every run.
#pragma once

#include "game/rules/tirrel.h"

// A 20 x 20 game with `marks` cells taken, "X" and "O" in turn, at places drawn from a fixed
// linear congruential sequence.
Tirrel filled_board_20x20(int marks);
