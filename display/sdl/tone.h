// The samples of a beep, and playing them through SDL audio.
#pragma once

#include <cstdint>
#include <vector>

namespace sdl_backend {

// Beeps are 16-bit signed mono samples at this rate; 1000 Hz is exactly 48 samples a period.
constexpr int tone_sample_rate = 48000;

// A sine tone of `frequency` Hz lasting `duration_ms`, with short ramps at both ends so that
// the speaker does not click. Empty when either value is 0.
std::vector<int16_t> make_tone(uint32_t frequency, uint32_t duration_ms);

// Longer requests are cut to this, so that no duration can exhaust memory for its samples.
constexpr uint32_t longest_tone_ms = 60000;

// Plays the tone and returns once it has been heard. The audio device is opened for each tone
// and closed afterwards, so no audio thread runs while the program idles. With no usable audio
// device it returns at once and prints nothing. Returns whether the tone was played.
bool play_tone(uint32_t frequency, uint32_t duration_ms);

} // namespace sdl_backend
