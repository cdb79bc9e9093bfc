#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/audio/sound_clip.h"
#include "engine/core/time.h"

namespace support {

// An audio device that hears nothing and writes down every sound asked of it.
class RecordingAudio final : public engine::AudioDevice {
 public:
  struct Request {
    std::string name;
    float volume;
    double time;  // game time of the request
  };
  std::vector<Request> played;

  void Play(const engine::SoundClip& clip, float volume) override {
    played.push_back({clip.name, volume, engine::Time::timeAsDouble()});
  }

  int count(const std::string& name) const {
    int n = 0;
    for (const Request& r : played) n += r.name == name ? 1 : 0;
    return n;
  }
};

}  // namespace support
