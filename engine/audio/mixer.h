#pragma once

// The mixer: a fixed set of voices summed into the device's buffer.
//
// Two threads meet here. The game's thread calls Play; the audio device's thread calls Mix from
// its callback. They share only a ring of play commands with one writer and one reader, so
// neither ever waits for the other, and Mix allocates nothing, takes no lock and makes no system
// call. A Play that finds the ring full (more than kQueue sounds asked for between two callbacks)
// is dropped.
//
// Mixing. Each voice adds its clip times its volume; the sum passes a soft limiter: unchanged up
// to kKnee, then bent smoothly towards 1 and never past it, so overlapping sounds never clip and
// a lone quiet one is untouched. When every voice is busy, a new sound takes the voice
// that has played longest.
#include <array>
#include <atomic>
#include <cstddef>

namespace engine {

struct SoundClip;

class Mixer {
 public:
  static constexpr std::size_t kVoices = 16;
  static constexpr std::size_t kQueue = 64;
  static constexpr float kKnee = 0.5f;

  Mixer() = default;
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // Game thread. `volume` is clamped to 0..1. False when the sound was dropped: an empty clip, or
  // the ring is full. The clip must stay unchanged while it may sound.
  bool Play(const SoundClip& clip, float volume);

  // Audio thread: writes `frames` frames of `channels` interleaved samples (the mono mix in every
  // channel) and moves every voice on. `out` holds frames * channels floats.
  void Mix(float* out, std::size_t frames, int channels = 1);

  // Audio thread (or a test between mixes): voices sounding now.
  std::size_t playing() const;

  // The limiter alone: what a sum of voices becomes.
  static float Limit(float sum);

 private:
  struct Command {
    const float* samples = nullptr;
    std::size_t length = 0;
    float volume = 0.0f;
  };
  struct Voice {
    const float* samples = nullptr;  // null when free
    std::size_t length = 0;
    std::size_t position = 0;
    float volume = 0.0f;
  };
  void Start(const Command& command);

  std::array<Command, kQueue> queue_{};
  // Counters that only grow; an index is the counter modulo kQueue. `written_` belongs to the
  // game's thread, `read_` to the audio thread.
  std::atomic<std::size_t> written_{0};
  std::atomic<std::size_t> read_{0};
  static_assert(std::atomic<std::size_t>::is_always_lock_free);
  std::array<Voice, kVoices> voices_{};
};

}  // namespace engine
