#include "game/board/subtractive_random.h"

#include <cstdlib>

namespace {
// The generator's arithmetic wraps like 32-bit two's complement; C++ signed overflow does not,
// so it is done wide and wrapped explicitly.
std::int32_t Wrap(std::int64_t v) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v)));
}
}  // namespace

SubtractiveRandom::SubtractiveRandom(std::int32_t seed) {
  const std::int32_t subtraction = seed == INT32_MIN ? kBig : std::abs(seed);
  std::int32_t mj = Wrap(std::int64_t{kSeed} - subtraction);
  seedArray_[55] = mj;
  std::int32_t mk = 1;
  for (int i = 1; i < 55; ++i) {
    const auto ii = static_cast<std::size_t>((21 * i) % 55);
    seedArray_[ii] = mk;
    mk = Wrap(std::int64_t{mj} - mk);
    if (mk < 0) mk = Wrap(std::int64_t{mk} + kBig);
    mj = seedArray_[ii];
  }
  for (int pass = 0; pass < 4; ++pass) {
    for (std::size_t i = 1; i < 56; ++i) {
      std::int32_t v = Wrap(std::int64_t{seedArray_[i]} - seedArray_[1 + (i + 30) % 55]);
      if (v < 0) v = Wrap(std::int64_t{v} + kBig);
      seedArray_[i] = v;
    }
  }
}

std::int32_t SubtractiveRandom::Sample() {
  if (++inext_ >= 56) inext_ = 1;
  if (++inextp_ >= 56) inextp_ = 1;
  std::int32_t r = Wrap(std::int64_t{seedArray_[static_cast<std::size_t>(inext_)]} -
                        seedArray_[static_cast<std::size_t>(inextp_)]);
  if (r == kBig) --r;
  if (r < 0) r = Wrap(std::int64_t{r} + kBig);
  seedArray_[static_cast<std::size_t>(inext_)] = r;
  return r;
}

std::int32_t SubtractiveRandom::Next(std::int32_t n) {
  const double sample = static_cast<double>(Sample()) * (1.0 / kBig);
  return static_cast<std::int32_t>(sample * n);
}
