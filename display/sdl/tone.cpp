// The samples of a beep, and playing them through SDL audio.
#include "display/sdl/tone.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sdl_backend {
namespace {

constexpr double amplitude = 0.3 * 32767.0;
constexpr double ramp_seconds = 0.004;

// The ALSA library prints a dozen lines to standard error when there is no sound card, and
// SDL cannot stop it. A missing sound device is normal for a beep, so standard error is
// pointed at /dev/null while the audio system looks for a device, and restored afterwards.
class QuietStandardError {
  public:
    QuietStandardError() {
        fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int null_device = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null_device >= 0) dup2(null_device, STDERR_FILENO);
        if (null_device >= 0) close(null_device);
    }
    ~QuietStandardError() {
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

  private:
    int saved_ = -1;
};

// Audio is set up on the first beep, not at start: most games never beep, and opening the
// audio system costs start-up time.
bool audio_ready() {
    static const bool ready = [] {
        QuietStandardError quiet;
        return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    }();
    return ready;
}

} // namespace

std::vector<int16_t> make_tone(uint32_t frequency, uint32_t duration_ms) {
    duration_ms = std::min(duration_ms, longest_tone_ms);
    const size_t count = static_cast<size_t>(duration_ms) * tone_sample_rate / 1000;
    if (frequency == 0 || count == 0) return {};
    std::vector<int16_t> samples(count);
    const double ramp = ramp_seconds * tone_sample_rate;
    for (size_t i = 0; i < count; ++i) {
        const double time = static_cast<double>(i) / tone_sample_rate;
        const double edge = static_cast<double>(std::min(i, count - 1 - i));
        const double gain = std::min(1.0, edge / ramp);
        const double value = amplitude * gain * std::sin(2.0 * std::numbers::pi * frequency * time);
        samples[i] = static_cast<int16_t>(std::lround(value));
    }
    return samples;
}

bool play_tone(uint32_t frequency, uint32_t duration_ms) {
    const std::vector<int16_t> samples = make_tone(frequency, duration_ms);
    if (samples.empty() || !audio_ready()) return false;

    SDL_AudioSpec wanted{};
    wanted.freq = tone_sample_rate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = 1024;
    SDL_AudioSpec obtained{};
    SDL_AudioDeviceID device = 0;
    {
        QuietStandardError quiet;
        device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    }
    if (device == 0) return false;

    const auto bytes = static_cast<Uint32>(samples.size() * sizeof(int16_t));
    if (SDL_QueueAudio(device, samples.data(), bytes) == 0) {
        SDL_PauseAudioDevice(device, 0);
        // The queue empties as the device takes the samples; its own buffer still holds the
        // last of them, so wait that long too before closing.
        const Uint32 tone_ms = std::min(duration_ms, longest_tone_ms);
        const Uint32 started = SDL_GetTicks();
        while (SDL_GetQueuedAudioSize(device) > 0 && SDL_GetTicks() - started < tone_ms + 1000)
            SDL_Delay(5);
        SDL_Delay(static_cast<Uint32>(1000 * obtained.samples / tone_sample_rate) + 1);
    }
    SDL_CloseAudioDevice(device);
    return true;
}

} // namespace sdl_backend
