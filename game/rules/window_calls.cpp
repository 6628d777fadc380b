// The window the rules draw on, and the calls of no window.
#include "game/rules/window_calls.h"

namespace {

int32_t take_text(int32_t, const std::string&) {
    return 1;
}
void ignore_colours(int32_t, uint32_t, uint32_t, ColourSetting) {}
void stay_silent() {}

// Process-wide like the toolkit it stands for: the one window of the one game.
const WindowCalls* current = &no_window;

} // namespace

const WindowCalls no_window = {take_text, ignore_colours, stay_silent};

void set_window_calls(const WindowCalls& calls) {
    current = &calls;
}

const WindowCalls& window_calls() {
    return *current;
}
