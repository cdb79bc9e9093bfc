#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

// Every clip and the mixer run at this rate; the app's device asks for it and lets the system
// convert when the hardware runs at another.
inline constexpr int kSampleRate = 48000;

// A short mono sound, float samples in [-1, 1] at kSampleRate. Clips are made once and never
// change: the audio thread reads them while they play.
struct SoundClip {
  std::string name;
  std::vector<float> samples;

  double seconds() const { return static_cast<double>(samples.size()) / kSampleRate; }
};

}  // namespace engine
