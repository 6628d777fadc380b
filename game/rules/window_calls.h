// What the rules ask of the game's window: a cell's text, a cell's colours and the sound of a
// five. The rules do not build on the toolkit: the window hands them a table of these
// operations when it opens (set_window_calls), as a front end hands a game its drawing
// interface. Until then, and in programs without a window (the tournament brain, the
// benchmarks), the rules draw on no window at all. Of the toolkit they take only its colour
// kinds, which are constants.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/colour_kinds.h"

struct WindowCalls {
    // Shows `text` in cell `gadget`; nonzero when the cell exists.
    int32_t (*write_gadget_text)(int32_t gadget, const std::string& text);
    // `kind`: which of the two colours changes.
    void (*apply_gadget_colours)(int32_t gadget, uint32_t background, uint32_t text,
                                 ColourSetting kind);
    // The platform beep, 1000 Hz for 250 ms.
    void (*sound_five_beep)();
};

// The calls of no window: text is taken (1), colours and beeps go nowhere.
extern const WindowCalls no_window;

// The window the rules draw on from now on; `calls` must outlive every use.
void set_window_calls(const WindowCalls& calls);
const WindowCalls& window_calls();
