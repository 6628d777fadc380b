// Which of a gadget's colours an operation sets or reads. Constants only, so that code which
// does not link the toolkit (the game's rules, which leave the colour call to the final link)
// names the kinds it passes.
#pragma once

#include <cstdint>

// Colour kinds when setting: 1 background, 2 text colour, 3 both.
// When querying: 1 background and 2 text colour by gadget number, 3 and 4 the same by window.
enum ColourKind : int32_t {
    colour_background = 1,
    colour_text = 2,
    colour_both = 3,
    colour_text_of_window = 4,
};
constexpr int32_t colour_background_of_window = 3;
