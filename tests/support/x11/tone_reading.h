// Measures a recorded beep: 16-bit signed mono samples as SDL's disk audio driver writes them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace desktop {

struct ToneMeasure {
    double seconds = 0;   // from the first to the last clearly audible sample
    double frequency = 0; // rising zero crossings per second over that span
    int peak = 0;
};

std::vector<int16_t> read_samples(const std::string& path);
ToneMeasure measure_tone(const std::vector<int16_t>& samples, int sample_rate);

} // namespace desktop
