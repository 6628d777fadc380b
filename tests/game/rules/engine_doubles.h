// Doubles of what the game engine calls outside itself: the toolkit's text and colour
// operations, the five's beep and, where a test links it, a scripted random source. They
// record every call in order, so an engine test sees exactly what a move did.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "toolkit/colour_kinds.h"

namespace engine_doubles {

struct Call {
    enum class Kind { colours, text, beep, draw };
    Kind kind;
    int32_t gadget = 0;
    uint32_t background = 0;
    uint32_t text_colour = 0;
    ColourSetting colour_kind{};
    std::string text;
    friend bool operator==(const Call&, const Call&) = default;
};

inline Call beep_call() {
    return {Call::Kind::beep, 0, 0, 0, {}, {}};
}

// Every call since the last reset, in order.
extern std::vector<Call> calls;

// Forgets the calls and hands the rules the recording window.
void reset();

// With the scripted random source linked in (scripted_random.cpp): the values it returns
// next; when they run out it goes on with a fixed sequence of whole multiples of 2^-32.
extern std::deque<double> scripted_draws;
// Forgets the script and restarts the fixed sequence.
void restart_draws();

int draws();                      // random values drawn since the last reset
std::vector<Call> colour_calls(); // the colour calls alone
std::vector<Call> text_calls();   // the text calls alone
int beeps();

} // namespace engine_doubles
