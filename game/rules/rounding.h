// Real-to-integer conversion as the game's arithmetic does it everywhere: to the nearest
// integer, a half going to the even neighbour.
#pragma once

#include <cmath>
#include <cstdint>

inline int64_t round_half_even(double value) {
    double whole = std::floor(value);
    const double fraction = value - whole;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
    return static_cast<int64_t>(whole);
}
