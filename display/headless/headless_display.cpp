// The headless display backend: no screen at all. Framebuffers stay in memory for tests to
// read, beeps are recorded, and waiting for input runs the test support's idle handler
// instead of sleeping, so that nothing ever hangs.
#include "display/headless/headless_display.h"

#include "display/display_core.h"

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

namespace {

// The headless driver: no screen, no windows to make; the idle handler stands for the person.
class HeadlessDriver final : public display_core::Driver {
  public:
    bool screen_size(DisplaySize*) override { return false; }
    std::unique_ptr<display_core::DriverWindow> create_window(display_core::Window&,
                                                              const DisplayRect&) override {
        return nullptr;
    }
    void map_window(display_core::Window&, bool) override {}
    void place_window(display_core::Window&, const DisplayRect&) override {}
    void title_window(display_core::Window&, const char*) override {}
    void destroy_window(display_core::Window&) override {}
    void present(display_core::Window&, const DisplayRect&) override {}

    // Input arrives only from the idle handler, straight into the subset.
    bool report_pending() override { return false; }

    display_core::Wake sleep() override {
        auto& state = headless_display::state();
        if (!state.idle_handler || state.in_idle_handler) return display_core::Wake::never;
        const uint64_t before = state.injected;
        state.in_idle_handler = true;
        // A copy: the handler may replace itself.
        std::function<void()> handler = state.idle_handler;
        handler();
        state.in_idle_handler = false;
        return state.injected != before ? display_core::Wake::reported : display_core::Wake::never;
    }

    void beep(uint32_t frequency, uint32_t duration) override {
        headless_display::state().beeps.push_back(headless_display::Beep{frequency, duration});
    }
};

} // namespace

display_core::Driver& display_core::driver() {
    static HeadlessDriver instance;
    return instance;
}
