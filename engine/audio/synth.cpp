#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Deterministic, so a clip is the same on every run.
class NoiseSource {
 public:
  explicit NoiseSource(std::uint32_t seed) : state_(seed * 2654435761u + 1u) {}
  float Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
  }

 private:
  std::uint32_t state_;
};

// A rise from 0 to 1 without a corner at either end.
double Smooth(double x) {
  return 0.5 - 0.5 * std::cos(std::numbers::pi * std::clamp(x, 0.0, 1.0));
}

double Seconds(float value) {
  return static_cast<double>(std::max(0.0f, value));
}

void Render(const Tone& tone, std::uint32_t seed, std::span<float> out) {
  const double fs = kSampleRate;
  const double length = Seconds(tone.length);
  const auto begin = static_cast<std::size_t>(std::lround(Seconds(tone.start) * fs));
  const auto count = static_cast<std::size_t>(std::ceil(length * fs));
  const double attack = Seconds(tone.attack);
  const double decay = std::max(1e-4, Seconds(tone.decay));
  const double release = length / 4.0;
  const double from = std::max(1.0, static_cast<double>(tone.hz));
  const double to = tone.toHz > 0.0f ? static_cast<double>(tone.toHz) : from;
  const double gain = static_cast<double>(tone.gain);
  NoiseSource noise(seed);
  double phase = 0.0;  // in cycles
  // Band-pass state of the noise filter.
  double low = 0.0, band = 0.0;
  const double damping = 1.0 / std::max(0.1, static_cast<double>(tone.q));
  for (std::size_t n = 0; n < count && begin + n < out.size(); ++n) {
    const double t = static_cast<double>(n) / fs;
    const double frequency = from * std::pow(to / from, t / length);
    double value = 0.0;
    switch (tone.wave) {
      case Wave::Sine:
        value = std::sin(kTwoPi * phase);
        break;
      case Wave::Triangle: {
        const double p = phase + 0.25;
        value = 1.0 - 4.0 * std::fabs(p - std::floor(p) - 0.5);
        break;
      }
      case Wave::Noise: {
        // The filter stays stable up to about a sixth of the rate.
        const double f = 2.0 * std::sin(std::numbers::pi * std::min(frequency, fs / 6.0) / fs);
        const double high = static_cast<double>(noise.Next()) - low - damping * band;
        band += f * high;
        low += f * band;
        value = band;
        break;
      }
    }
    phase += frequency / fs;
    phase -= std::floor(phase);
    double envelope = t < attack ? Smooth(t / attack) : std::exp(-(t - attack) / decay);
    if (t > length - release) envelope *= Smooth((length - t) / release);
    out[begin + n] += static_cast<float>(gain * envelope * value);
  }
}

}  // namespace

SoundClip Synthesise(std::string name, std::span<const Tone> tones, float peak) {
  SoundClip clip;
  clip.name = std::move(name);
  double end = 0.0;
  for (const Tone& tone : tones) {
    end = std::max(end, Seconds(tone.start) + Seconds(tone.length));
  }
  // One more sample than the longest tone, so the clip ends on its silence.
  clip.samples.assign(static_cast<std::size_t>(std::ceil(end * kSampleRate)) + 1, 0.0f);
  std::uint32_t seed = 1;
  for (const Tone& tone : tones) Render(tone, seed++, clip.samples);
  float loudest = 0.0f;
  for (float s : clip.samples) loudest = std::max(loudest, std::fabs(s));
  if (loudest > 0.0f) {
    const float scale = std::clamp(peak, 0.0f, 1.0f) / loudest;
    for (float& s : clip.samples) s *= scale;
  }
  return clip;
}

}  // namespace engine
