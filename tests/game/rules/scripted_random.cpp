// A double of the random source: scripted values first, then a fixed sequence of its own;
// every draw is recorded among the engine's calls.
#include "random/random_draw.h"
#include "tests/game/rules/engine_doubles.h"

namespace engine_doubles {

std::deque<double> scripted_draws;

namespace {
uint32_t sequence_state = 1;
} // namespace

void restart_draws() {
    scripted_draws.clear();
    sequence_state = 1;
}

} // namespace engine_doubles

using engine_doubles::Call;

double random_draw(float x) {
    static double last = 0.0;
    if (x == 0.0f) return last;
    if (!engine_doubles::scripted_draws.empty()) {
        last = engine_doubles::scripted_draws.front();
        engine_doubles::scripted_draws.pop_front();
    } else {
        engine_doubles::sequence_state = engine_doubles::sequence_state * 1664525u + 1013904223u;
        last = static_cast<double>(engine_doubles::sequence_state) * 0x1p-32;
    }
    engine_doubles::calls.push_back({Call::Kind::draw, 0, 0, 0, {}, {}});
    return last;
}
