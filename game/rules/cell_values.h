// Both sides' values of every cell at once, the same sums the cell evaluation gives one cell
// at a time, computed by counting each five-cell window's marks once.
#pragma once

#include <cstdint>

#include "game/rules/tirrel.h"

struct CellValues {
    int32_t computer[20][20]; // [x][y]: what CALCULATE(2, x, y) returns for a free cell
    int32_t human[20][20];    // [x][y]: what CALCULATE(1, x, y) returns for a free cell
};

// Fills `values` for every cell of the board in use. Only the entries of free cells mean
// anything; those of occupied cells are left as whatever the windows added up to.
void value_all_cells(const Tirrel& game, CellValues& values);
