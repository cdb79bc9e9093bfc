#include "engine/audio/audio.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/sound_clip.h"
#include "engine/core/engine.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/recording_audio.h"

namespace {

class AudioTest : public support::EngineTest {};

TEST_F(AudioTest, WithoutADeviceASoundIsQuietlyNothing) {
  const engine::SoundClip clip{"tick", {0.1f, 0.0f}};
  EXPECT_FALSE(engine::Audio::available());
  engine::Audio::Play(clip);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(AudioTest, TheDeviceHearsEachSoundOnceWithItsVolumeInRange) {
  support::RecordingAudio device;
  engine.SetAudioDevice(&device);
  EXPECT_TRUE(engine::Audio::available());
  const engine::SoundClip clip{"tick", {0.1f, 0.0f}};
  engine::Audio::Play(clip);
  engine::Audio::Play(clip, 0.25f);
  engine::Audio::Play(clip, 7.0f);
  // Nothing to hear: no volume, a broken one, an empty clip.
  engine::Audio::Play(clip, 0.0f);
  engine::Audio::Play(clip, -1.0f);
  engine::Audio::Play(clip, std::nanf(""));
  engine::Audio::Play(engine::SoundClip{"empty", {}});
  engine.SetAudioDevice(nullptr);
  ASSERT_EQ(device.played.size(), 3u);
  EXPECT_EQ(device.played[0].volume, 1.0f);
  EXPECT_EQ(device.played[1].volume, 0.25f);
  EXPECT_EQ(device.played[2].volume, 1.0f);
  EXPECT_EQ(device.count("tick"), 3);
}

}  // namespace
