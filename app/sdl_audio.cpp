#include "app/sdl_audio.h"

#include <SDL.h>

#include <cstring>

#include "engine/audio/sound_clip.h"
#include "engine/core/log.h"

namespace {

// About 11 ms a callback at 48 kHz: a tap is heard at once, and the callback is not too eager.
constexpr Uint16 kBufferFrames = 512;

bool Is(const char* driver, const char* name) {
  return driver && SDL_strcasecmp(driver, name) == 0;
}

}  // namespace

SdlAudio::SdlAudio() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    engine::Log::Info("no sound: ", SDL_GetError());
    return;
  }
  started_ = true;
  const char* driver = SDL_GetCurrentAudioDriver();
  const bool asked = SDL_getenv("SDL_AUDIODRIVER") != nullptr;
  // "disk" writes the sound to a file in the working folder; "dummy" plays nothing. Neither is
  // worth a thread unless someone asked for the dummy one.
  if (!driver || Is(driver, "disk") || (Is(driver, "dummy") && !asked)) {
    engine::Log::Info("no sound: no sound output (", driver ? driver : "no driver", ")");
    return;
  }
  SDL_AudioSpec want;
  SDL_zero(want);
  want.freq = engine::kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = kBufferFrames;
  want.callback = &SdlAudio::Fill;
  want.userdata = this;
  SDL_AudioSpec have;
  SDL_zero(have);
  // Only the channel count may differ: SDL converts the rate and the format for the hardware.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  if (device_ == 0) {
    engine::Log::Info("no sound: ", SDL_GetError());
    return;
  }
  channels_ = have.channels > 0 ? have.channels : 1;
  engine::Log::Info("sound through ", driver, ": ", have.freq, " Hz, ", channels_, " channels");
  SDL_PauseAudioDevice(device_, 0);
}

SdlAudio::~SdlAudio() {
  // Closing waits for a running callback, so the mixer is no longer in use after it.
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Play(const engine::SoundClip& clip, float volume) {
  if (device_ != 0) mixer_.Play(clip, volume);
}

void SdlAudio::Fill(void* self, std::uint8_t* stream, int bytes) {
  auto& audio = *static_cast<SdlAudio*>(self);
  const auto floats = static_cast<std::size_t>(bytes > 0 ? bytes : 0) / sizeof(float);
  const auto channels = static_cast<std::size_t>(audio.channels_);
  // SDL hands out a buffer of bytes; it is aligned for the samples it asked for.
  auto* out = reinterpret_cast<float*>(stream);
  audio.mixer_.Mix(out, floats / channels, audio.channels_);
  // A buffer that does not divide into whole frames ends in silence.
  const std::size_t used = floats / channels * channels;
  if (used < floats) std::memset(out + used, 0, (floats - used) * sizeof(float));
}
