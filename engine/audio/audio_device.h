#pragma once

namespace engine {

struct SoundClip;

// Where sounds are heard: the app installs one (Engine::SetAudioDevice) where the system has a
// sound output; without one a sound does nothing. Called from the game's thread only.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // Starts `clip` at `volume` (0 to 1) over whatever already plays. The clip must stay, unchanged,
  // until the device is gone: its thread reads it while it sounds.
  virtual void Play(const SoundClip& clip, float volume) = 0;
};

}  // namespace engine
