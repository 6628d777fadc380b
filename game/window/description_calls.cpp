// The table the game's description is published through, and the table of no platform.
#include "game/window/description_calls.h"

namespace {

void ignore_board(int32_t, int32_t, Opponent) {}
void ignore_cell(int32_t, int32_t, CellContent, bool, bool, const char*) {}
void ignore_cursor(int32_t, int32_t, bool) {}
void ignore_announcement(AnnouncementKind, const char*) {}
void ignore_moves(const char*) {}

// Process-wide like the game it describes: one window, one game.
const DescriptionCalls* current = &no_description;

} // namespace

const DescriptionCalls no_description = {ignore_board, ignore_cell, ignore_cursor,
                                         ignore_announcement, ignore_moves};

void set_description_calls(const DescriptionCalls& calls) {
    current = &calls;
}

const DescriptionCalls& description_calls() {
    return *current;
}

std::string cell_coordinate(int32_t x, int32_t y, int32_t max_y) {
    return static_cast<char>('a' + x) + std::to_string(max_y + 1 - y);
}
