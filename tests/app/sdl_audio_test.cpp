#include "app/sdl_audio.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/audio/audio.h"
#include "engine/audio/sound_clip.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

// Sets SDL_AUDIODRIVER for the test and puts back what was there.
class AudioDriver {
 public:
  explicit AudioDriver(const char* name) {
    if (const char* was = std::getenv("SDL_AUDIODRIVER")) before_ = was;
    setenv("SDL_AUDIODRIVER", name, 1);
  }
  ~AudioDriver() {
    if (before_) {
      setenv("SDL_AUDIODRIVER", before_->c_str(), 1);
    } else {
      unsetenv("SDL_AUDIODRIVER");
    }
  }
  AudioDriver(const AudioDriver&) = delete;
  AudioDriver& operator=(const AudioDriver&) = delete;

 private:
  std::optional<std::string> before_;
};

class SdlAudioTest : public support::EngineTest {};

// SDL's "disk" driver plays into a file in the working folder: asked for it, the game stays
// silent, says so once, and writes nothing.
TEST_F(SdlAudioTest, TheDiskDriverIsNeverUsed) {
  support::TempFolder folder;
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(folder.path());
  {
    AudioDriver disk("disk");
    SdlAudio audio;
    EXPECT_FALSE(audio.open());
    audio.Play(engine::SoundClip{"tick", {0.1f, 0.0f}}, 1.0f);
  }
  std::filesystem::current_path(before);
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].text.find("no sound"), std::string::npos) << log.lines()[0].text;
}

// Asked for by name, the dummy driver runs the whole path (SDL's audio thread calling the mixer)
// without a sound card, so sounds can be played and the device closed while they play.
TEST_F(SdlAudioTest, ADeviceOpensPlaysAndClosesMidSound) {
  AudioDriver dummy("dummy");
  const engine::SoundClip clip{"long", std::vector<float>(engine::kSampleRate, 0.1f)};
  {
    SdlAudio audio;
    ASSERT_TRUE(audio.open()) << (log.lines().empty() ? "" : log.lines()[0].text);
    engine.SetAudioDevice(&audio);
    for (int i = 0; i < 20; ++i) engine::Audio::Play(clip);
    engine.SetAudioDevice(nullptr);
  }
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].text.find("sound through dummy: 48000 Hz"), std::string::npos)
      << log.lines()[0].text;
}

}  // namespace
