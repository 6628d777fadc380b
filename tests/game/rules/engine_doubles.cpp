// A recording window for the game's rules: every call they make of it (window_calls.h).
#include "tests/game/rules/engine_doubles.h"

#include "game/rules/window_calls.h"

namespace engine_doubles {

// Shared by the recording window and the scripted random source. It grows until the next reset.
std::vector<Call> calls;

namespace {

int32_t record_text(int32_t gadget, const std::string& text) {
    // The text call is logged with zero colours. The rules always get 1 back.
    calls.push_back({Call::Kind::text, gadget, 0, 0, {}, text});
    return 1;
}

void record_colours(int32_t gadget, uint32_t background, uint32_t text, ColourSetting kind) {
    calls.push_back({Call::Kind::colours, gadget, background, text, kind, {}});
}

void record_beep() {
    calls.push_back(beep_call());
}

// The recording functions that reset installs as the rules' window.
const WindowCalls recording_window = {record_text, record_colours, record_beep};

// Filters the log while keeping the order of the calls.
std::vector<Call> of_kind(Call::Kind kind) {
    std::vector<Call> found;
    for (const Call& call : calls)
        if (call.kind == kind) found.push_back(call);
    return found;
}

} // namespace

// Clears only the log. The random script and sequence are restarted separately by restart_draws.
void reset() {
    calls.clear();
    set_window_calls(recording_window);
}

// Draws are counted from the log, so reset also sets the draw count back to zero.
int draws() {
    return static_cast<int>(of_kind(Call::Kind::draw).size());
}
std::vector<Call> colour_calls() {
    return of_kind(Call::Kind::colours);
}
std::vector<Call> text_calls() {
    return of_kind(Call::Kind::text);
}
int beeps() {
    return static_cast<int>(of_kind(Call::Kind::beep).size());
}

} // namespace engine_doubles
