// The module-level state of the game beside its record.
#include "game/rules/tirrel.h"

// The one game window; the game keeps no other window handle.
HWND GAME_WINDOW = nullptr;
