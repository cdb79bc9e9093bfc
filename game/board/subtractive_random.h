#pragma once

#include <array>
#include <cstdint>

// The seeded generator of the deal: a subtractive generator (Knuth) in one exact form, reproduced
// bit for bit, because a level's seeds fix its deals. It is not the engine's global generator.
class SubtractiveRandom {
 public:
  explicit SubtractiveRandom(std::int32_t seed = 0);

  // A raw number in 0 .. 2147483646.
  std::int32_t Sample();
  // Uniform in 0 .. n − 1, for n >= 0 (0 for n = 0).
  std::int32_t Next(std::int32_t n);

 private:
  static constexpr std::int32_t kBig = 2147483647;
  static constexpr std::int32_t kSeed = 161803398;

  std::array<std::int32_t, 56> seedArray_{};
  int inext_ = 0;
  int inextp_ = 21;
};
