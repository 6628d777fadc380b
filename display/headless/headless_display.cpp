// The headless display backend: no screen at all. Framebuffers stay in memory for tests to
// read, beeps are recorded, and waiting for input runs the test support's idle handler
// instead of sleeping, so that nothing ever hangs.
#include "display/headless/headless_display.h"

#include "display/display.h"

namespace headless_display {
namespace {

// The backend's state, one per process.
struct State {
    std::vector<Beep> beeps;
    std::function<void()> idle_handler;
    bool in_idle_handler = false;
    uint64_t injected = 0;
};

State& state() {
    static State instance;
    return instance;
}

} // namespace

std::vector<Beep> take_beeps() {
    std::vector<Beep> beeps;
    beeps.swap(state().beeps);
    return beeps;
}

void set_idle_handler(std::function<void()> handler) {
    state().idle_handler = std::move(handler);
}

void note_input_injected() {
    ++state().injected;
}

} // namespace headless_display

DisplaySize display_screen_size() {
    return DisplaySize{1920, 1080};
}

void display_window_created(DisplayWindow, Framebuffer*, int, int) {}

void display_window_shown(DisplayWindow, bool) {}

void display_window_moved(DisplayWindow, int, int, int, int) {}

void display_window_titled(DisplayWindow, const char*) {}

void display_window_destroyed(DisplayWindow) {}

void display_present(DisplayWindow, const DisplayRect&) {}

bool display_wait_for_input(DisplayWait wait) {
    auto& state = headless_display::state();
    if (wait != DisplayWait::block || !state.idle_handler || state.in_idle_handler) return false;
    uint64_t before = state.injected;
    state.in_idle_handler = true;
    // A copy: the handler may replace itself.
    std::function<void()> handler = state.idle_handler;
    handler();
    state.in_idle_handler = false;
    return state.injected != before;
}

void display_beep(uint32_t frequency, uint32_t duration) {
    headless_display::state().beeps.push_back(headless_display::Beep{frequency, duration});
}
