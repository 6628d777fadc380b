// How large the desktop shows the game's pixels: an integer scale N, each framebuffer pixel an
// N x N block. Chosen from what the person set (TIRREL_SCALE), what the desktop asks of its
// programs (GDK_SCALE), and the X server's resolution (its Xft.dpi resource), in that order.
#pragma once

#include <string>

namespace sdl_backend {

constexpr int min_scale = 1;
constexpr int max_scale = 4;

struct ScaleChoice {
    int scale = 1;
    std::string error; // set when TIRREL_SCALE is refused; scale is then 1
};

// Each argument is the setting's text, or null where it is not set. TIRREL_SCALE must be a
// whole number from 1 to 4; GDK_SCALE counts when it is a whole number of at least 1 (at most
// 4 is used); Xft.dpi gives one step for each 96 dots per inch, rounded down, at least 1.
ScaleChoice choose_scale(const char* tirrel_scale, const char* gdk_scale, const char* xft_dpi);

// The value of the Xft.dpi resource in an X server's resource string (lines "name:<tab>value",
// as xrdb leaves them on the root window), or empty where it is not there.
std::string xft_dpi_of(const char* resources);

// The Xft.dpi resource of the X server named by DISPLAY, read through a short connection of our
// own; empty where there is none or the server cannot be reached.
std::string read_xft_dpi();

} // namespace sdl_backend
