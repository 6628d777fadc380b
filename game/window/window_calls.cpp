// The window's side of the rules' calls: the toolkit's text and colours, and the beep.
#include "game/window/game_window.h"

#include "toolkit/toolkit.h"
#include "win32/win32_api.h"

void sound_five_beep() {
    Beep(1000, 250);
}

const WindowCalls toolkit_window = {write_gadget_text, apply_gadget_colours, sound_five_beep};
