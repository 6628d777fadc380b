// The process-wide state of top_windows.cpp: how many times open_top_window has been called,
// failed calls included, which numbers the class names, and the clock the names' time of day
// comes from. Only top_windows.cpp changes the count; the tests' support reads it, and sets the
// clock where a test must know the next class name.
#pragma once

#include <cstdint>
#include <ctime>

struct TopWindowState {
    int32_t opened = 0;
    std::time_t (*clock)() = nullptr; // none: the system's clock
};

TopWindowState& top_window_state();
