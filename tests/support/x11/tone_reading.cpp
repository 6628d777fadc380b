// Measures a recorded beep: 16-bit signed mono samples as SDL's disk audio driver writes them.
#include "tests/support/x11/tone_reading.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace desktop {

std::vector<int16_t> read_samples(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<int16_t> samples;
    int16_t sample = 0;
    while (file.read(reinterpret_cast<char*>(&sample), sizeof sample))
        samples.push_back(sample);
    return samples;
}

ToneMeasure measure_tone(const std::vector<int16_t>& samples, int sample_rate) {
    ToneMeasure measure;
    for (const int16_t sample : samples)
        measure.peak = std::max(measure.peak, std::abs(static_cast<int>(sample)));
    // Audible: above a tenth of the loudest sample; the ramps at both ends fall below that
    // only for a fraction of a period.
    const int threshold = measure.peak / 10;
    if (threshold == 0) return measure;
    size_t first = samples.size();
    size_t last = 0;
    for (size_t i = 0; i < samples.size(); ++i)
        if (std::abs(static_cast<int>(samples[i])) > threshold) {
            first = std::min(first, i);
            last = i;
        }
    int crossings = 0;
    for (size_t i = first + 1; i <= last; ++i)
        crossings += samples[i - 1] < 0 && samples[i] >= 0 ? 1 : 0;
    measure.seconds = static_cast<double>(last - first + 1) / sample_rate;
    measure.frequency = crossings / measure.seconds;
    return measure;
}

} // namespace desktop
