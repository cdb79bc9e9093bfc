#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/sound_clip.h"

namespace engine {

bool Mixer::Play(const SoundClip& clip, float volume) {
  if (clip.samples.empty()) return false;
  const std::size_t written = written_.load(std::memory_order_relaxed);
  if (written - read_.load(std::memory_order_acquire) >= kQueue) return false;
  // NaN counts as 0.
  const float v = volume > 0.0f ? std::min(volume, 1.0f) : 0.0f;
  queue_[written % kQueue] = {clip.samples.data(), clip.samples.size(), v};
  written_.store(written + 1, std::memory_order_release);
  return true;
}

void Mixer::Start(const Command& command) {
  Voice* chosen = &voices_[0];
  for (Voice& voice : voices_) {
    if (!voice.samples) {
      chosen = &voice;
      break;
    }
    if (voice.position > chosen->position) chosen = &voice;
  }
  *chosen = {command.samples, command.length, 0, command.volume};
}

float Mixer::Limit(float sum) {
  if (std::isnan(sum)) return 0.0f;
  const float magnitude = std::fabs(sum);
  if (magnitude <= kKnee) return sum;
  // Slope 1 at the knee, so the bend starts without a kink.
  const float room = 1.0f - kKnee;
  const float bent = kKnee + room * std::tanh((magnitude - kKnee) / room);
  return std::copysign(std::min(bent, 1.0f), sum);
}

void Mixer::Mix(float* out, std::size_t frames, int channels) {
  const std::size_t written = written_.load(std::memory_order_acquire);
  std::size_t read = read_.load(std::memory_order_relaxed);
  for (; read != written; ++read) Start(queue_[read % kQueue]);
  read_.store(read, std::memory_order_release);

  // The mono mix goes into the first `frames` floats, then spreads over the channels.
  std::fill(out, out + frames, 0.0f);
  for (Voice& voice : voices_) {
    if (!voice.samples) continue;
    const std::size_t count = std::min(frames, voice.length - voice.position);
    const float* from = voice.samples + voice.position;
    for (std::size_t i = 0; i < count; ++i) out[i] += from[i] * voice.volume;
    voice.position += count;
    if (voice.position >= voice.length) voice = {};
  }
  for (std::size_t i = 0; i < frames; ++i) out[i] = Limit(out[i]);
  const auto width = static_cast<std::size_t>(std::max(channels, 1));
  if (width == 1) return;
  // From the end, so no mono sample is overwritten before it is spread.
  for (std::size_t i = frames; i-- > 0;) {
    const float value = out[i];
    for (std::size_t c = 0; c < width; ++c) out[i * width + c] = value;
  }
}

std::size_t Mixer::playing() const {
  return static_cast<std::size_t>(
      std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.samples; }));
}

}  // namespace engine
