// What the rules ask of the game's window: a cell's text, a cell's colours and the sound of a
// five. The rules do not build on the toolkit: these are defined by the toolkit (the first two)
// and the game's window (the beep) in the programs, and by recording doubles in the tests. Of
// the toolkit they take only its colour kinds, which are constants.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/colour_kinds.h"

int32_t write_gadget_text(int32_t gadget, const std::string& text);
// `kind` is a ColourKind: which of the two colours changes.
void apply_gadget_colours(int32_t gadget, uint32_t background, uint32_t text, int32_t kind);

// The platform beep, 1000 Hz for 250 ms.
void sound_five_beep();
