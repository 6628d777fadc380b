// The game record: everything about the one game in progress, and its five operations.
#pragma once

#include <cstdint>

#include "win32/portable.h"
#include "win32/win32_api.h"

struct Tirrel {
    int32_t DEFENCE_WEIGHT; // multiplier of the human side's value when the computer scores
    int32_t OPPONENT_MODE;  // 0 strong, 1 average
    int32_t MAX_X;          // last column index: 9 or 19
    int32_t MAX_Y;          // last row index: 9 or 19
    int32_t BUILT_MAX;      // MAX_X of the board whose cells exist; 0 before the first
    int32_t LAST_X;         // the computer's most recent move, shown highlighted
    int32_t LAST_Y;
    int32_t BASE;          // base of the window values; 3 in every game
    int32_t BOARD[20][20]; // [x][y]: 0 empty, 1 human ("X"), 2 computer ("O")
    float SCORE[20][20];   // [x][y]: the computer's latest score of each free cell
    int32_t GAME_OVER;     // 1 once a five has been found
    HMENU NEW_GAME_MENU;
    HMENU MENU_BAR;
    HMENU MENU_10;
    HMENU MENU_20;

    TIRREL_EXPORT void NEWGAME();
    TIRREL_EXPORT void GUI();
    TIRREL_EXPORT int32_t END_ANALYZE();
    TIRREL_EXPORT int32_t CALCULATE(int32_t side, int32_t x, int32_t y);
    TIRREL_EXPORT void II();
};
