#pragma once

// The curves themselves, inline, for the code that eases many values in a loop: the tween
// step compiles one loop per curve. ease.h gives the same curves one call at a time.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/tween/ease.h"

namespace engine::ease_curves {

inline constexpr float kPi = std::numbers::pi_v<float>;

// Penner's overshoot, chosen so that OutBack passes the end by 10% of the distance. InOutBack
// covers each half of the distance in half the time, and the 1.525 scale keeps its overshoot at
// 10% of the whole distance.
inline constexpr float kBackOvershoot = 1.70158f;
inline constexpr float kInOutBackOvershoot = kBackOvershoot * 1.525f;

// Elastic, with amplitude 1: the wave is shifted by a quarter period, so it is at a crest or trough
// where the decaying envelope is full height, and the curve meets its end value there.
inline constexpr float kElasticPeriod = 0.3f;
inline constexpr float kInOutElasticPeriod = kElasticPeriod * 1.5f;
// Beyond this the elastic envelope has already underflowed to 0 or overflowed to infinity in
// float, so holding t there only keeps the sine's argument finite (sin(inf) is NaN).
inline constexpr float kElasticReach = 16.0f;

// From here on every float is a multiple of 4, a whole number of periods of each sine ease, so
// holding t there stays on the same point of the wave while keeping t * pi finite.
inline constexpr float kSineReach = 33554432.0f;  // 2^25

// Penner's bounce is 7.5625 * (t - c / 2.75)^2 + k per arc, and 7.5625 is 2.75^2, so each arc is
// (2.75t - c)^2 + k. In that form every step is exact at both ends, so OutBounce(1) is exactly 1
// with no end pinned by hand.
inline constexpr float kBounceScale = 2.75f;
static_assert(kBounceScale * kBounceScale == 7.5625f);

inline float Square(float x) {
  return x * x;
}

// Penner's t^2 * ((s + 1)t - s), regrouped so that t = 0 gives +0 rather than -0 and t = 1 gives
// exactly 1 for any s, not only for those where (s + 1) - s happens to round back to 1.
inline float BackCurve(float t, float s) {
  const float t2 = t * t;
  return t2 * t + s * t2 * (t - 1.0f);
}

inline float ElasticWave(float t, float period) {
  return std::sin((t - period / 4.0f) * (2.0f * kPi / period));
}

inline float Linear(float t) {
  return t;
}

inline float InSine(float t) {
  t = std::clamp(t, -kSineReach, kSineReach);
  return 1.0f - std::cos(t * (kPi / 2.0f));
}
inline float OutSine(float t) {
  t = std::clamp(t, -kSineReach, kSineReach);
  return std::sin(t * (kPi / 2.0f));
}
inline float InOutSine(float t) {
  t = std::clamp(t, -kSineReach, kSineReach);
  // (1 - cos) / 2 rather than -(cos - 1) / 2, which gives -0 at t = 0.
  return (1.0f - std::cos(t * kPi)) / 2.0f;
}

inline float InQuad(float t) {
  return t * t;
}
inline float OutQuad(float t) {
  return 1.0f - Square(1.0f - t);
}
inline float InOutQuad(float t) {
  return t < 0.5f ? 2.0f * t * t : 1.0f - Square(2.0f - 2.0f * t) / 2.0f;
}

inline float InCubic(float t) {
  return t * t * t;
}
inline float OutCubic(float t) {
  const float u = 1.0f - t;
  return 1.0f - u * u * u;
}
inline float InOutCubic(float t) {
  if (t < 0.5f) return 4.0f * t * t * t;
  const float u = 2.0f - 2.0f * t;
  return 1.0f - u * u * u / 2.0f;
}

inline float InQuart(float t) {
  return Square(t * t);
}
inline float OutQuart(float t) {
  return 1.0f - Square(Square(1.0f - t));
}
inline float InOutQuart(float t) {
  return t < 0.5f ? 8.0f * Square(t * t) : 1.0f - Square(Square(2.0f - 2.0f * t)) / 2.0f;
}

inline float InQuint(float t) {
  return Square(t * t) * t;
}
inline float OutQuint(float t) {
  const float u = 1.0f - t;
  return 1.0f - Square(u * u) * u;
}
inline float InOutQuint(float t) {
  if (t < 0.5f) return 16.0f * Square(t * t) * t;
  const float u = 2.0f - 2.0f * t;
  return 1.0f - Square(u * u) * u / 2.0f;
}

// The curves never quite reach their ends (2^-10 short), so the ends are pinned.
inline float InExpo(float t) {
  return t == 0.0f ? 0.0f : std::exp2(10.0f * (t - 1.0f));
}
inline float OutExpo(float t) {
  return t == 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t);
}
inline float InOutExpo(float t) {
  if (t == 0.0f) return 0.0f;
  if (t == 1.0f) return 1.0f;
  return t < 0.5f ? std::exp2(20.0f * t - 10.0f) / 2.0f
                  : (2.0f - std::exp2(10.0f - 20.0f * t)) / 2.0f;
}

// Past the ends the circle has no height; flattening it there beats the NaN of sqrt(-x).
inline float InCirc(float t) {
  return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t));
}
inline float OutCirc(float t) {
  return std::sqrt(std::max(0.0f, 1.0f - Square(t - 1.0f)));
}
inline float InOutCirc(float t) {
  if (t < 0.5f) return (1.0f - std::sqrt(std::max(0.0f, 1.0f - Square(2.0f * t)))) / 2.0f;
  return (1.0f + std::sqrt(std::max(0.0f, 1.0f - Square(2.0f - 2.0f * t)))) / 2.0f;
}

inline float InBack(float t) {
  return BackCurve(t, kBackOvershoot);
}
inline float OutBack(float t) {
  return 1.0f - BackCurve(1.0f - t, kBackOvershoot);
}
inline float InOutBack(float t) {
  if (t < 0.5f) return BackCurve(2.0f * t, kInOutBackOvershoot) / 2.0f;
  return 1.0f - BackCurve(2.0f - 2.0f * t, kInOutBackOvershoot) / 2.0f;
}

// Float rounding leaves the formulas a hair off 0 and 1 at the ends, so the ends are pinned.
inline float InElastic(float t) {
  if (t == 0.0f) return 0.0f;
  if (t == 1.0f) return 1.0f;
  t = std::clamp(t, -kElasticReach, kElasticReach);
  return -std::exp2(10.0f * (t - 1.0f)) * ElasticWave(t - 1.0f, kElasticPeriod);
}
inline float OutElastic(float t) {
  if (t == 0.0f) return 0.0f;
  if (t == 1.0f) return 1.0f;
  t = std::clamp(t, -kElasticReach, kElasticReach);
  return std::exp2(-10.0f * t) * ElasticWave(t, kElasticPeriod) + 1.0f;
}
inline float InOutElastic(float t) {
  if (t == 0.0f) return 0.0f;
  if (t == 1.0f) return 1.0f;
  t = std::clamp(t, -kElasticReach, kElasticReach);
  const float x = 2.0f * t - 1.0f;
  const float wave = ElasticWave(x, kInOutElasticPeriod);
  if (t < 0.5f) return -std::exp2(10.0f * x) * wave / 2.0f;
  return std::exp2(-10.0f * x) * wave / 2.0f + 1.0f;
}

inline float OutBounce(float t) {
  const float x = kBounceScale * t;
  if (x < 1.0f) return x * x;
  if (x < 2.0f) return Square(x - 1.5f) + 0.75f;
  if (x < 2.5f) return Square(x - 2.25f) + 0.9375f;
  return Square(x - 2.625f) + 0.984375f;
}
inline float InBounce(float t) {
  return 1.0f - OutBounce(1.0f - t);
}
inline float InOutBounce(float t) {
  if (t < 0.5f) return (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f;
  return (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
}

// The curve of `E`, chosen when compiling. The one list of the curves: Evaluate picks from it too.
template <Ease E>
float Curve(float t) {
  if constexpr (E == Ease::Linear) {
    return Linear(t);
  } else if constexpr (E == Ease::InSine) {
    return InSine(t);
  } else if constexpr (E == Ease::OutSine) {
    return OutSine(t);
  } else if constexpr (E == Ease::InOutSine) {
    return InOutSine(t);
  } else if constexpr (E == Ease::InQuad) {
    return InQuad(t);
  } else if constexpr (E == Ease::OutQuad) {
    return OutQuad(t);
  } else if constexpr (E == Ease::InOutQuad) {
    return InOutQuad(t);
  } else if constexpr (E == Ease::InCubic) {
    return InCubic(t);
  } else if constexpr (E == Ease::OutCubic) {
    return OutCubic(t);
  } else if constexpr (E == Ease::InOutCubic) {
    return InOutCubic(t);
  } else if constexpr (E == Ease::InQuart) {
    return InQuart(t);
  } else if constexpr (E == Ease::OutQuart) {
    return OutQuart(t);
  } else if constexpr (E == Ease::InOutQuart) {
    return InOutQuart(t);
  } else if constexpr (E == Ease::InQuint) {
    return InQuint(t);
  } else if constexpr (E == Ease::OutQuint) {
    return OutQuint(t);
  } else if constexpr (E == Ease::InOutQuint) {
    return InOutQuint(t);
  } else if constexpr (E == Ease::InExpo) {
    return InExpo(t);
  } else if constexpr (E == Ease::OutExpo) {
    return OutExpo(t);
  } else if constexpr (E == Ease::InOutExpo) {
    return InOutExpo(t);
  } else if constexpr (E == Ease::InCirc) {
    return InCirc(t);
  } else if constexpr (E == Ease::OutCirc) {
    return OutCirc(t);
  } else if constexpr (E == Ease::InOutCirc) {
    return InOutCirc(t);
  } else if constexpr (E == Ease::InBack) {
    return InBack(t);
  } else if constexpr (E == Ease::OutBack) {
    return OutBack(t);
  } else if constexpr (E == Ease::InOutBack) {
    return InOutBack(t);
  } else if constexpr (E == Ease::InElastic) {
    return InElastic(t);
  } else if constexpr (E == Ease::OutElastic) {
    return OutElastic(t);
  } else if constexpr (E == Ease::InOutElastic) {
    return InOutElastic(t);
  } else if constexpr (E == Ease::InBounce) {
    return InBounce(t);
  } else if constexpr (E == Ease::OutBounce) {
    return OutBounce(t);
  } else if constexpr (E == Ease::InOutBounce) {
    return InOutBounce(t);
  } else {
    static_assert(E != E, "an ease without its curve here");
  }
}

}  // namespace engine::ease_curves
