// The window's side of the rules' calls: the toolkit's text and colours, told to the board's
// description as well, and the beep.
#include "game/window/game_window.h"

#include "game/window/board_description.h"
#include "toolkit/toolkit.h"
#include "win32/win32_api.h"

void sound_five_beep() {
    Beep(1000, 250);
}

int32_t write_cell_text(int32_t gadget, const std::string& text) {
    const int32_t written = write_gadget_text(gadget, text);
    describe_cell_text(gadget, text);
    return written;
}

void apply_cell_colours(int32_t gadget, uint32_t background, uint32_t text, ColourSetting kind) {
    apply_gadget_colours(gadget, background, text, kind);
    if (kind == ColourSetting::text || kind == ColourSetting::both)
        describe_cell_text_colour(gadget, text);
}

const WindowCalls toolkit_window = {write_cell_text, apply_cell_colours, sound_five_beep};
