// The sound of a five in a row, through the platform's beep.
#include "game/rules/window_calls.h"

#include "win32/win32_api.h"

void sound_five_beep() {
    Beep(1000, 250);
}
