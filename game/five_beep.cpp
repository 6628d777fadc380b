// The sound of a five in a row, through the platform's beep.
#include "game/five_beep.h"

#include "toolkit/platform/win32_api.h"

void sound_five_beep() { Beep(1000, 250); }
