// Recording doubles of the window's calls the game's rules make (window_calls.h).
#include "tests/game/rules/engine_doubles.h"

#include "game/rules/window_calls.h"

namespace engine_doubles {

std::vector<Call> calls;

namespace {

std::vector<Call> of_kind(Call::Kind kind) {
    std::vector<Call> found;
    for (const Call& call : calls)
        if (call.kind == kind) found.push_back(call);
    return found;
}

} // namespace

void reset() {
    calls.clear();
}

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

using engine_doubles::Call;

void apply_gadget_colours(int32_t gadget, uint32_t background, uint32_t text, int32_t kind) {
    engine_doubles::calls.push_back({Call::Kind::colours, gadget, background, text, kind, {}});
}

int32_t write_gadget_text(int32_t gadget, const std::string& text) {
    engine_doubles::calls.push_back({Call::Kind::text, gadget, 0, 0, 0, text});
    return 1;
}

void sound_five_beep() {
    engine_doubles::calls.push_back(engine_doubles::beep_call());
}
