#pragma once

#include <cstdint>

#include "engine/audio/audio_device.h"
#include "engine/audio/mixer.h"

// The game's sounds through SDL's audio output: a device opened at the engine's rate in float
// samples (SDL converts where the hardware differs), fed by the engine's mixer from SDL's audio
// thread. Where there is no output (no sound card, no sound server, a CI box) it logs one line
// and stays silent; it never fails the run. It never plays into SDL's "disk" driver, which
// writes a file, and takes the "dummy" one only when SDL_AUDIODRIVER names it.
class SdlAudio final : public engine::AudioDevice {
 public:
  SdlAudio();
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Whether sounds are heard.
  bool open() const { return device_ != 0; }
  void Play(const engine::SoundClip& clip, float volume) override;

  // SDL's callback: `bytes` of float samples, interleaved over the device's channels, from the
  // mixer of the SdlAudio at `self`.
  static void Fill(void* self, std::uint8_t* stream, int bytes);

 private:
  engine::Mixer mixer_;
  std::uint32_t device_ = 0;
  int channels_ = 1;
  bool started_ = false;
};
