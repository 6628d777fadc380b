// MT19937 whose 624 state words are filled by a linear congruential recurrence from seed 0.
// Process-wide by design: the computer player's moves depend on one sequence running on
// from the start of the program, never reseeded.
#include "random/random_draw.h"

#include <cstdint>

namespace {

constexpr int state_size = 624;
constexpr int shift_size = 397;

uint32_t state[state_size];
int next_index = state_size;
bool seeded = false;
double last_value = 0.0;

void seed() {
    state[0] = 0;
    for (int i = 1; i < state_size; ++i)
        state[i] = state[i - 1] * 1664525u + 1013904223u;
    next_index = state_size;
    seeded = true;
}

// Regenerates in place: words already rewritten in this pass are read in their new form.
void regenerate() {
    for (int k = 0; k < state_size; ++k) {
        const uint32_t y = (state[k] & 0x80000000u) | (state[(k + 1) % state_size] & 0x7fffffffu);
        state[k] = state[(k + shift_size) % state_size] ^ (y >> 1) ^ ((y & 1u) ? 0x9908b0dfu : 0u);
    }
    next_index = 0;
}

uint32_t draw_word() {
    if (next_index >= state_size) regenerate();
    uint32_t y = state[next_index++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9d2c5680u;
    y ^= (y << 15) & 0xefc60000u;
    y ^= y >> 18;
    return y;
}

} // namespace

// NaN compares unequal to zero, so it draws like any other non-zero argument.
double random_draw(float x) {
    if (!seeded) seed();
    if (x != 0.0f) last_value = static_cast<double>(draw_word()) * 0x1p-32;
    return last_value;
}
