#include "engine/audio/audio.h"

#include "engine/audio/audio_device.h"
#include "engine/audio/sound_clip.h"
#include "engine/core/engine.h"

namespace engine {

bool Audio::available() {
  return Engine::current().audioDevice() != nullptr;
}

void Audio::Play(const SoundClip& clip, float volume) {
  AudioDevice* device = Engine::current().audioDevice();
  if (!device || clip.samples.empty() || !(volume > 0.0f)) return;
  device->Play(clip, volume < 1.0f ? volume : 1.0f);
}

}  // namespace engine
