#pragma once

namespace engine {

struct SoundClip;

// The game's way to sound a clip: through the AudioDevice the app installed on the running
// engine (Engine::SetAudioDevice), or, without one (headless runs, tests), quietly nothing.
class Audio {
 public:
  // Whether sounds are heard at all: worth making clips for.
  static bool available();
  // `volume` is clamped to 1; an empty clip or a volume of 0 or less plays nothing.
  static void Play(const SoundClip& clip, float volume = 1.0f);
};

}  // namespace engine
