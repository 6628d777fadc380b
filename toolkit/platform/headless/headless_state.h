// What the headless backend keeps: recorded beeps, the idle handler, and a count of the input
// injected, shared by its display functions and its test support.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "toolkit/platform/display.h"
#include "toolkit/platform/test_support.h"

namespace headless {

struct State {
    std::vector<test_support::BeepRecord> beeps;
    std::function<void()> idle_handler;
    bool in_idle_handler = false;
    uint64_t pushed = 0;
};

State& state();

// Queues one injected event for the input path.
void push(const InputEvent& event);

} // namespace headless
