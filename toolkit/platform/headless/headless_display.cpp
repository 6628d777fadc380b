// The headless display backend: no screen at all. Framebuffers stay in memory for tests to
// read, beeps are recorded, and waiting for input runs the test support's idle handler
// instead of sleeping, so that nothing ever hangs.
#include "toolkit/platform/headless/headless_state.h"

namespace headless {

// The backend's state, one per process.
State& state() {
    static State instance;
    return instance;
}

void push(const InputEvent& event) {
    ++state().pushed;
    platform_push_input(event);
}

} // namespace headless

SIZE display_screen_size() { return SIZE{1920, 1080}; }

void display_window_created(HWND, Framebuffer*, int, int) {}

void display_window_shown(HWND, bool) {}

void display_window_moved(HWND, int, int, int, int) {}

void display_window_titled(HWND, const char*) {}

void display_window_destroyed(HWND) {}

void display_present(HWND, const RECT&) {}

bool display_wait_for_input(bool block) {
    headless::State& state = headless::state();
    if (!block || !state.idle_handler || state.in_idle_handler) return false;
    uint64_t before = state.pushed;
    state.in_idle_handler = true;
    // A copy: the handler may replace itself.
    std::function<void()> handler = state.idle_handler;
    handler();
    state.in_idle_handler = false;
    return state.pushed != before;
}

void display_beep(uint32_t frequency, uint32_t duration) {
    headless::state().beeps.push_back(test_support::BeepRecord{frequency, duration});
}
