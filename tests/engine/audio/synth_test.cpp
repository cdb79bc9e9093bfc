#include "engine/audio/synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using engine::kSampleRate;
using engine::Tone;
using engine::Wave;

float Peak(const std::vector<float>& samples) {
  float peak = 0.0f;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  return peak;
}

// The largest jump between neighbouring samples in [from, to) seconds.
float LargestStep(const std::vector<float>& samples, double from, double to) {
  const auto a = static_cast<std::size_t>(from * kSampleRate);
  const auto b = std::min(samples.size(), static_cast<std::size_t>(to * kSampleRate));
  float step = 0.0f;
  for (std::size_t i = a + 1; i < b; ++i)
    step = std::max(step, std::fabs(samples[i] - samples[i - 1]));
  return step;
}

// A tone cut off while still loud (its decay far longer than its length) must still fade to
// silence, or the speaker clicks when it stops. The same for one that starts late in the clip.
TEST(Synth, EveryWaveStartsAndEndsInSilenceWithoutAJump) {
  for (Wave wave : {Wave::Sine, Wave::Triangle, Wave::Noise}) {
    SCOPED_TRACE(static_cast<int>(wave));
    const Tone tones[] = {{.length = 0.1f, .hz = 440.0f, .wave = wave, .decay = 10.0f},
                          {.start = 0.05f,
                           .length = 0.12f,
                           .hz = 880.0f,
                           .wave = wave,
                           .gain = 0.5f,
                           .decay = 10.0f}};
    const engine::SoundClip clip = engine::Synthesise("test", tones, 0.5f);
    EXPECT_NEAR(clip.seconds(), 0.17, 2.0 / kSampleRate) << "as long as its latest tone";
    EXPECT_NEAR(Peak(clip.samples), 0.5f, 1e-6f);
    EXPECT_EQ(clip.samples.front(), 0.0f);
    EXPECT_EQ(clip.samples.back(), 0.0f);
    // The loud middle moves by a sine's step; the cut-off ends must move less than it.
    const float middle = LargestStep(clip.samples, 0.02, 0.08);
    EXPECT_LT(LargestStep(clip.samples, 0.165, 0.171), middle * 0.5f);
    EXPECT_LT(LargestStep(clip.samples, 0.0, 0.002), middle * 0.5f);
  }
}

TEST(Synth, AClipIsTheSameEveryTimeItIsMade) {
  const Tone tones[] = {{.length = 0.05f, .hz = 2000.0f, .wave = Wave::Noise}};
  EXPECT_EQ(engine::Synthesise("a", tones, 0.3f).samples,
            engine::Synthesise("b", tones, 0.3f).samples);
}

TEST(Synth, NothingToPlayGivesASilentClipNotAFault) {
  const Tone tones[] = {{.length = 0.0f}, {.length = -1.0f, .gain = 0.0f}};
  const engine::SoundClip clip = engine::Synthesise("nothing", tones, 0.5f);
  EXPECT_EQ(Peak(clip.samples), 0.0f);
  EXPECT_FALSE(clip.samples.empty());
}

}  // namespace
