// The process-wide state of top_windows.cpp: how many times open_top_window has been called,
// failed calls included, which numbers the class names. Only top_windows.cpp changes it; the
// tests' support reads it.
#pragma once

#include <cstdint>

struct TopWindowState {
    int32_t opened = 0;
};

TopWindowState& top_window_state();
