// What the headless backend offers beside the display interface, to the test support that
// stands for a person: recorded beeps, the idle handler, and a count of the input injected.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace headless_display {

struct Beep {
    uint32_t frequency;
    uint32_t duration;
};

// Every display_beep since the last call, oldest first.
std::vector<Beep> take_beeps();

// Called when the program waits for input and nothing is pending; an empty function removes
// it. A wait returns true only when the handler injected something (see note_input_injected).
void set_idle_handler(std::function<void()> handler);

// The test support put one event into the subset's input path.
void note_input_injected();

} // namespace headless_display
