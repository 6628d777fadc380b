// Which of a gadget's colours an operation sets or reads. Types and constants only, so that code
// which does not link the toolkit (the game's rules, which hand their colour calls to the
// window through window_calls.h) names the kinds it passes.
#pragma once

#include <cstdint>

// Which colours apply_gadget_colours sets: the background, the text colour, or both.
enum class ColourSetting : int32_t {
    background = 1,
    text = 2,
    both = 3,
};

// Which colour query_gadget_colour reads: the background or the text colour of a gadget named
// by its number, or the same of a window named by its registry key (as a control's colour
// request does). Kind 3 reads a window's background: it is not "both".
enum class ColourQuery : int32_t {
    background = 1,
    text = 2,
    background_of_window = 3,
    text_of_window = 4,
};

// The background and the text colour of a gadget have the same number whether set or read, so
// each has one name that serves both operations.
struct ColourKindName {
    ColourSetting setting;
    ColourQuery query;
    constexpr operator ColourSetting() const { return setting; }
    constexpr operator ColourQuery() const { return query; }
};

inline constexpr ColourKindName colour_background{ColourSetting::background,
                                                  ColourQuery::background};
inline constexpr ColourKindName colour_text{ColourSetting::text, ColourQuery::text};
inline constexpr ColourSetting colour_both = ColourSetting::both;
inline constexpr ColourQuery colour_background_of_window = ColourQuery::background_of_window;
inline constexpr ColourQuery colour_text_of_window = ColourQuery::text_of_window;
