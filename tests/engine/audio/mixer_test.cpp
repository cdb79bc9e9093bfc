#include "engine/audio/mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/sound_clip.h"
#include "tests/support/alloc_counter.h"

namespace {

using engine::Mixer;
using engine::SoundClip;

SoundClip Constant(float value, std::size_t length) {
  return {"constant", std::vector<float>(length, value)};
}

struct Voice {
  float value;
  float volume;
};

// What the device hears for voices that all sound at once: sums are exact up to the knee, and
// louder sums are bent below full scale, never past it.
TEST(Mixer, SumsVoicesAndKeepsLoudSumsBelowFullScale) {
  struct Case {
    const char* what;
    std::vector<Voice> voices;
    float low, high;
  };
  const std::vector<Case> cases{
      {"a quiet voice is untouched", {{0.3f, 1.0f}}, 0.3f, 0.3f},
      {"volume scales", {{0.4f, 0.5f}}, 0.2f, 0.2f},
      {"a volume over 1 counts as 1", {{0.4f, 3.0f}}, 0.4f, 0.4f},
      {"a negative volume is silence", {{0.4f, -1.0f}}, 0.0f, 0.0f},
      {"two quiet voices add", {{0.2f, 1.0f}, {0.25f, 1.0f}}, 0.45f, 0.45f},
      {"opposite voices cancel", {{0.3f, 1.0f}, {-0.3f, 1.0f}}, 0.0f, 0.0f},
      {"three half-scale voices stay below 1",
       {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}},
       0.85f,
       0.999f},
      {"every voice at full scale stays below 1", std::vector<Voice>(Mixer::kVoices, {1.0f, 1.0f}),
       0.99f, 1.0f},
      {"and so does a loud negative sum", std::vector<Voice>(4, {-1.0f, 1.0f}), -1.0f, -0.99f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Mixer mixer;
    std::vector<SoundClip> clips;
    clips.reserve(c.voices.size());
    for (const Voice& v : c.voices) {
      clips.push_back(Constant(v.value, 16));
      ASSERT_TRUE(mixer.Play(clips.back(), v.volume));
    }
    std::vector<float> out(8, 99.0f);
    mixer.Mix(out.data(), out.size());
    for (float s : out) {
      EXPECT_GE(s, c.low);
      EXPECT_LE(s, c.high);
      EXPECT_LE(std::fabs(s), 1.0f);
    }
  }
}

// Turning a knob from quiet to very loud never makes the output jump or fall back.
TEST(Mixer, TheLimiterIsSmoothAndNeverPassesFullScale) {
  float last = Mixer::Limit(-8.0f);
  for (float x = -8.0f; x <= 8.0f; x += 0.001f) {
    const float y = Mixer::Limit(x);
    EXPECT_GE(y, last - 1e-7f) << x;
    EXPECT_LE(y - last, 0.0011f) << "a step at " << x;
    EXPECT_LE(std::fabs(y), 1.0f) << x;
    if (std::fabs(x) <= Mixer::kKnee) {
      EXPECT_EQ(y, x);
    }
    last = y;
  }
  EXPECT_EQ(Mixer::Limit(std::nanf("")), 0.0f);
}

// A clip plays from its first sample to its last across buffers of any size, then its voice is
// free and the output silent.
TEST(Mixer, AClipPlaysOnceAcrossBuffersThenFallsSilent) {
  SoundClip ramp{"ramp", {}};
  for (int i = 1; i <= 10; ++i) ramp.samples.push_back(0.01f * static_cast<float>(i));
  Mixer mixer;
  ASSERT_TRUE(mixer.Play(ramp, 1.0f));
  std::vector<float> heard;
  for (int buffer = 0; buffer < 4; ++buffer) {
    float out[4];
    mixer.Mix(out, 4);
    heard.insert(heard.end(), out, out + 4);
  }
  for (std::size_t i = 0; i < heard.size(); ++i) {
    EXPECT_FLOAT_EQ(heard[i], i < 10 ? ramp.samples[i] : 0.0f) << i;
  }
  EXPECT_EQ(mixer.playing(), 0u);
}

TEST(Mixer, EveryChannelOfAFrameGetsTheSameSample) {
  SoundClip ramp{"ramp", {0.1f, 0.2f, 0.3f}};
  Mixer mixer;
  mixer.Play(ramp, 1.0f);
  float out[8];
  mixer.Mix(out, 4, 2);
  const float expected[8] = {0.1f, 0.1f, 0.2f, 0.2f, 0.3f, 0.3f, 0.0f, 0.0f};
  for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(out[i], expected[i]) << i;
}

// With every voice busy, a new sound is heard in place of the one that has played longest.
TEST(Mixer, ANewSoundTakesTheVoiceThatHasPlayedLongest) {
  const SoundClip oldest = Constant(0.01f, 100);
  const SoundClip others = Constant(0.02f, 100);
  const SoundClip fresh = Constant(0.03f, 100);
  Mixer mixer;
  float out[10];
  mixer.Play(oldest, 1.0f);
  mixer.Mix(out, 10);
  for (std::size_t i = 1; i < Mixer::kVoices; ++i) mixer.Play(others, 1.0f);
  mixer.Mix(out, 10);
  ASSERT_EQ(mixer.playing(), Mixer::kVoices);
  mixer.Play(fresh, 1.0f);
  mixer.Mix(out, 1);
  EXPECT_EQ(mixer.playing(), Mixer::kVoices);
  EXPECT_NEAR(out[0], 0.02f * (Mixer::kVoices - 1) + 0.03f, 1e-5f);
}

// More sounds between two callbacks than the ring holds: the rest are dropped, and the ring
// takes sounds again once the audio thread has read it.
TEST(Mixer, SoundsBeyondTheRingAreDroppedUntilTheNextMix) {
  const SoundClip tick = Constant(0.001f, 4);
  Mixer mixer;
  for (std::size_t i = 0; i < Mixer::kQueue; ++i) ASSERT_TRUE(mixer.Play(tick, 1.0f)) << i;
  EXPECT_FALSE(mixer.Play(tick, 1.0f));
  float out[4];
  mixer.Mix(out, 4);
  EXPECT_TRUE(mixer.Play(tick, 1.0f));
  EXPECT_FALSE(mixer.Play(SoundClip{}, 1.0f)) << "an empty clip";
}

// The audio thread must never wait on the heap; neither must the game's thread to start a sound.
TEST(Mixer, PlayingAndMixingAllocateNothing) {
  const SoundClip longer = Constant(0.05f, 4000);
  const SoundClip shorter = Constant(-0.05f, 300);
  Mixer mixer;
  std::vector<float> out(2 * 512);
  const std::uint64_t before = support::AllocationCount();
  for (int callback = 0; callback < 50; ++callback) {
    // More sounds than voices, so voices are taken over as well.
    for (int i = 0; i < 3; ++i) mixer.Play(i % 2 ? longer : shorter, 0.7f);
    mixer.Mix(out.data(), 512, 2);
  }
  EXPECT_EQ(support::AllocationCount(), before);
}

}  // namespace
