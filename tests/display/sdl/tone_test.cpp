// The beep's samples, and playing them through SDL audio with and without a sound device.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "display/sdl/tone.h"
#include "tests/support/x11/tone_reading.h"

namespace {

using sdl_backend::make_tone;
using sdl_backend::play_tone;
using sdl_backend::tone_sample_rate;

TEST(MakeTone, HasTheAskedFrequencyAndLength) {
    struct Case {
        uint32_t frequency;
        uint32_t duration_ms;
    };
    const Case cases[] = {{1000, 250}, {440, 100}, {37, 1000}, {5000, 20}};
    for (const Case& tone : cases) {
        SCOPED_TRACE(testing::Message() << tone.frequency << " Hz, " << tone.duration_ms << " ms");
        const std::vector<int16_t> samples = make_tone(tone.frequency, tone.duration_ms);
        ASSERT_EQ(samples.size(), static_cast<size_t>(tone.duration_ms) * tone_sample_rate / 1000);
        const desktop::ToneMeasure measure = desktop::measure_tone(samples, tone_sample_rate);
        EXPECT_NEAR(measure.seconds, tone.duration_ms / 1000.0, 0.004);
        EXPECT_NEAR(measure.frequency, tone.frequency,
                    tone.frequency * 0.02 + 1000.0 / tone.duration_ms);
        EXPECT_GT(measure.peak, 5000) << "loud enough to hear";
        // The ramps: the first and last samples are silent, so the speaker does not click.
        EXPECT_EQ(samples.front(), 0);
        EXPECT_LT(std::abs(samples.back()), 1000);
    }
}

TEST(MakeTone, IsEmptyWithoutFrequencyOrDuration) {
    EXPECT_TRUE(make_tone(0, 250).empty());
    EXPECT_TRUE(make_tone(1000, 0).empty());
}

TEST(MakeTone, LongestDurationIsCutNotAllocatedWhole) {
    EXPECT_EQ(make_tone(1000, 0xFFFFFFFFu).size(),
              make_tone(1000, sdl_backend::longest_tone_ms).size());
}

// Each test runs in its own process, so each may choose SDL's audio driver before SDL starts.
TEST(PlayTone, WritesA1000HzToneOf250MsThroughTheDiskDriver) {
    const std::string file = testing::TempDir() + "tirrel_tone_test.raw";
    std::filesystem::remove(file);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    ASSERT_TRUE(play_tone(1000, 250));
    const desktop::ToneMeasure measure =
        desktop::measure_tone(desktop::read_samples(file), tone_sample_rate);
    EXPECT_NEAR(measure.frequency, 1000.0, 10.0);
    EXPECT_NEAR(measure.seconds, 0.250, 0.005);
    std::filesystem::remove(file);
}

struct MissingSound {
    const char* driver;
    const char* card;
    const char* name;
};
void PrintTo(const MissingSound& setting, std::ostream* out) {
    *out << setting.name;
}

// Audio starts once per process, so each setting runs in a test (and a process) of its own.
class PlayToneWithoutSound : public testing::TestWithParam<MissingSound> {};

TEST_P(PlayToneWithoutSound, ReturnsAtOnceAndPrintsNothing) {
    setenv("SDL_AUDIODRIVER", GetParam().driver, 1);
    setenv("ALSA_CARD", GetParam().card, 1);
    for (int beep = 0; beep < 2; ++beep) {
        SCOPED_TRACE(beep == 0 ? "first beep" : "later beep");
        testing::internal::CaptureStderr();
        const bool played = play_tone(1000, 250);
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(played);
        EXPECT_EQ(errors, "");
    }
}

// No audio system at all; and ALSA with no such card, which makes libasound print a dozen
// lines of its own unless they are kept off standard error.
INSTANTIATE_TEST_SUITE_P(Settings, PlayToneWithoutSound,
                         testing::Values(MissingSound{"no-such-driver", "", "NoAudioDriver"},
                                         MissingSound{"alsa", "NoSuchCard", "NoSoundCard"}),
                         [](const testing::TestParamInfo<MissingSound>& info) {
                             return info.param.name;
                         });

} // namespace
