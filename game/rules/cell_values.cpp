// Values every cell for both sides in one sweep over the board's five-cell windows.
//
// A free cell's value to a side is the sum, over the windows on the board that contain it,
// of a value that depends only on the window's other four cells (the cell itself is empty
// and counts as the side's own mark). So each window's marks are counted once, turned into
// its value for each side by a table, and added to all five of its cells.
#include "game/rules/cell_values.h"

#include <algorithm>
#include <array>

namespace {

// A window's contents as one number: the counts of human marks, computer marks and any
// other non-zero codes, in base 6 (each count is 0 to 5).
constexpr int32_t human_unit = 1;
constexpr int32_t computer_unit = 6;
constexpr int32_t foreign_unit = 36;
constexpr int32_t content_count = 5 * foreign_unit + 1;

int32_t content_of(int32_t mark) {
    switch (mark) {
    case 0:
        return 0;
    case 1:
        return human_unit;
    case 2:
        return computer_unit;
    default:
        return foreign_unit;
    }
}

struct WindowValue {
    uint32_t computer;
    uint32_t human;
};

// The window's value to `side` when one of its empty cells is evaluated. Arithmetic is on
// unsigned words so that it wraps exactly as 32-bit integers would, whatever the base.
uint32_t value_for(int32_t side, int32_t own, int32_t other, int32_t base) {
    int32_t n = other > 0 ? 0 : own + 1; // the evaluated cell holds the side's own mark
    if (n == 1) n = 0;
    if (n == 5) return side == 2 ? 10000u : 1000u;
    uint32_t value = static_cast<uint32_t>(base);
    for (int32_t i = 0; i < n; ++i)
        value *= static_cast<uint32_t>(base);
    return value;
}

std::array<WindowValue, content_count> window_table(int32_t base) {
    std::array<WindowValue, content_count> table{};
    for (int32_t content = 0; content < content_count; ++content) {
        const int32_t humans = content % 6;
        const int32_t computers = content / 6 % 6;
        const int32_t foreign = content / 36;
        // A window without an empty cell adds only to occupied cells, whose values mean nothing.
        if (humans + computers + foreign >= 5) continue;
        table[content] = {value_for(2, computers, humans + foreign, base),
                          value_for(1, humans, computers + foreign, base)};
    }
    return table;
}

struct Accumulator {
    uint32_t computer[20][20];
    uint32_t human[20][20];
};

// Adds the values of the windows along one line of cells. The line starts at (x, y), steps
// by (dx, dy) and has `length` cells, all on the board.
void add_line(const int32_t (&content)[20][20], const std::array<WindowValue, content_count>& table,
              Accumulator& sums, int32_t x, int32_t y, int32_t dx, int32_t dy, int32_t length) {
    if (length < 5) return;
    int32_t window = 0;
    for (int32_t k = 0; k < 5; ++k)
        window += content[x + k * dx][y + k * dy];
    for (int32_t start = 0;; ++start) {
        const WindowValue& value = table[window];
        for (int32_t k = 0; k < 5; ++k) {
            const int32_t cx = x + (start + k) * dx;
            const int32_t cy = y + (start + k) * dy;
            sums.computer[cx][cy] += value.computer;
            sums.human[cx][cy] += value.human;
        }
        if (start + 5 >= length) break;
        window += content[x + (start + 5) * dx][y + (start + 5) * dy] -
                  content[x + start * dx][y + start * dy];
    }
}

} // namespace

void value_all_cells(const Tirrel& game, CellValues& values) {
    const int32_t columns = game.MAX_X + 1;
    const int32_t rows = game.MAX_Y + 1;
    const std::array<WindowValue, content_count> table = window_table(game.BASE);

    int32_t content[20][20];
    Accumulator sums;
    for (int32_t x = 0; x < columns; ++x) {
        for (int32_t y = 0; y < rows; ++y) {
            content[x][y] = content_of(game.BOARD[x][y]);
            sums.computer[x][y] = 0;
            sums.human[x][y] = 0;
        }
    }

    for (int32_t y = 0; y < rows; ++y)
        add_line(content, table, sums, 0, y, 1, 0, columns);
    for (int32_t x = 0; x < columns; ++x)
        add_line(content, table, sums, x, 0, 0, 1, rows);
    // Down and right: lines starting on the top row, then on the left column below it.
    for (int32_t x = 0; x < columns; ++x)
        add_line(content, table, sums, x, 0, 1, 1, std::min(columns - x, rows));
    for (int32_t y = 1; y < rows; ++y)
        add_line(content, table, sums, 0, y, 1, 1, std::min(columns, rows - y));
    // Up and right: lines starting on the left column, then on the bottom row right of it.
    for (int32_t y = 0; y < rows; ++y)
        add_line(content, table, sums, 0, y, 1, -1, std::min(columns, y + 1));
    for (int32_t x = 1; x < columns; ++x)
        add_line(content, table, sums, x, rows - 1, 1, -1, std::min(columns - x, rows));

    for (int32_t x = 0; x < columns; ++x) {
        for (int32_t y = 0; y < rows; ++y) {
            values.computer[x][y] = static_cast<int32_t>(sums.computer[x][y]);
            values.human[x][y] = static_cast<int32_t>(sums.human[x][y]);
        }
    }
}
