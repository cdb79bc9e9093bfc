#include "engine/tween/ease.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <span>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Penner's overshoot, chosen so that OutBack passes the end by 10% of the distance. InOutBack
// covers each half of the distance in half the time, and the 1.525 scale keeps its overshoot at
// 10% of the whole distance.
constexpr float kBackOvershoot = 1.70158f;
constexpr float kInOutBackOvershoot = kBackOvershoot * 1.525f;

// Elastic, with amplitude 1: the wave is shifted by a quarter period, so it is at a crest or trough
// where the decaying envelope is full height, and the curve meets its end value there.
constexpr float kElasticPeriod = 0.3f;
constexpr float kInOutElasticPeriod = kElasticPeriod * 1.5f;
// Beyond this the elastic envelope has already underflowed to 0 or overflowed to infinity in
// float, so holding t there only keeps the sine's argument finite (sin(inf) is NaN).
constexpr float kElasticReach = 16.0f;

// From here on every float is a multiple of 4, a whole number of periods of each sine ease, so
// holding t there stays on the same point of the wave while keeping t * pi finite.
constexpr float kSineReach = 33554432.0f;  // 2^25

// Penner's bounce is 7.5625 * (t - c / 2.75)^2 + k per arc, and 7.5625 is 2.75^2, so each arc is
// (2.75t - c)^2 + k. In that form every step is exact at both ends, so OutBounce(1) is exactly 1
// with no end pinned by hand.
constexpr float kBounceScale = 2.75f;
static_assert(kBounceScale * kBounceScale == 7.5625f);

float Square(float x) {
  return x * x;
}

// Penner's t^2 * ((s + 1)t - s), regrouped so that t = 0 gives +0 rather than -0 and t = 1 gives
// exactly 1 for any s, not only for those where (s + 1) - s happens to round back to 1.
float BackCurve(float t, float s) {
  const float t2 = t * t;
  return t2 * t + s * t2 * (t - 1.0f);
}

float ElasticWave(float t, float period) {
  return std::sin((t - period / 4.0f) * (2.0f * kPi / period));
}

// In enum order, one family to a line like the enum.
// clang-format off
constexpr std::array<std::string_view, static_cast<std::size_t>(kEaseCount)> kNames = {
    "Linear",
    "InSine", "OutSine", "InOutSine",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InBack", "OutBack", "InOutBack",
    "InElastic", "OutElastic", "InOutElastic",
    "InBounce", "OutBounce", "InOutBounce",
};
// clang-format on

}  // namespace

float Linear(float t) {
  return t;
}

float InSine(float t) {
  t = std::clamp(t, -kSineReach, kSineReach);
  return 1.0f - std::cos(t * (kPi / 2.0f));
}
float OutSine(float t) {
  t = std::clamp(t, -kSineReach, kSineReach);
  return std::sin(t * (kPi / 2.0f));
}
float InOutSine(float t) {
  t = std::clamp(t, -kSineReach, kSineReach);
  // (1 - cos) / 2 rather than -(cos - 1) / 2, which gives -0 at t = 0.
  return (1.0f - std::cos(t * kPi)) / 2.0f;
}

float InQuad(float t) {
  return t * t;
}
float OutQuad(float t) {
  return 1.0f - Square(1.0f - t);
}
float InOutQuad(float t) {
  return t < 0.5f ? 2.0f * t * t : 1.0f - Square(2.0f - 2.0f * t) / 2.0f;
}

float InCubic(float t) {
  return t * t * t;
}
float OutCubic(float t) {
  const float u = 1.0f - t;
  return 1.0f - u * u * u;
}
float InOutCubic(float t) {
  if (t < 0.5f) return 4.0f * t * t * t;
  const float u = 2.0f - 2.0f * t;
  return 1.0f - u * u * u / 2.0f;
}

float InQuart(float t) {
  return Square(t * t);
}
float OutQuart(float t) {
  return 1.0f - Square(Square(1.0f - t));
}
float InOutQuart(float t) {
  return t < 0.5f ? 8.0f * Square(t * t) : 1.0f - Square(Square(2.0f - 2.0f * t)) / 2.0f;
}

float InQuint(float t) {
  return Square(t * t) * t;
}
float OutQuint(float t) {
  const float u = 1.0f - t;
  return 1.0f - Square(u * u) * u;
}
float InOutQuint(float t) {
  if (t < 0.5f) return 16.0f * Square(t * t) * t;
  const float u = 2.0f - 2.0f * t;
  return 1.0f - Square(u * u) * u / 2.0f;
}

// The curves never quite reach their ends (2^-10 short), so the ends are pinned.
float InExpo(float t) {
  return t == 0.0f ? 0.0f : std::exp2(10.0f * (t - 1.0f));
}
float OutExpo(float t) {
  return t == 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t);
}
float InOutExpo(float t) {
  if (t == 0.0f) return 0.0f;
  if (t == 1.0f) return 1.0f;
  return t < 0.5f ? std::exp2(20.0f * t - 10.0f) / 2.0f
                  : (2.0f - std::exp2(10.0f - 20.0f * t)) / 2.0f;
}

// Past the ends the circle has no height; flattening it there beats the NaN of sqrt(-x).
float InCirc(float t) {
  return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t));
}
float OutCirc(float t) {
  return std::sqrt(std::max(0.0f, 1.0f - Square(t - 1.0f)));
}
float InOutCirc(float t) {
  if (t < 0.5f) return (1.0f - std::sqrt(std::max(0.0f, 1.0f - Square(2.0f * t)))) / 2.0f;
  return (1.0f + std::sqrt(std::max(0.0f, 1.0f - Square(2.0f - 2.0f * t)))) / 2.0f;
}

float InBack(float t) {
  return BackCurve(t, kBackOvershoot);
}
float OutBack(float t) {
  return 1.0f - BackCurve(1.0f - t, kBackOvershoot);
}
float InOutBack(float t) {
  if (t < 0.5f) return BackCurve(2.0f * t, kInOutBackOvershoot) / 2.0f;
  return 1.0f - BackCurve(2.0f - 2.0f * t, kInOutBackOvershoot) / 2.0f;
}

// Float rounding leaves the formulas a hair off 0 and 1 at the ends, so the ends are pinned.
float InElastic(float t) {
  if (t == 0.0f) return 0.0f;
  if (t == 1.0f) return 1.0f;
  t = std::clamp(t, -kElasticReach, kElasticReach);
  return -std::exp2(10.0f * (t - 1.0f)) * ElasticWave(t - 1.0f, kElasticPeriod);
}
float OutElastic(float t) {
  if (t == 0.0f) return 0.0f;
  if (t == 1.0f) return 1.0f;
  t = std::clamp(t, -kElasticReach, kElasticReach);
  return std::exp2(-10.0f * t) * ElasticWave(t, kElasticPeriod) + 1.0f;
}
float InOutElastic(float t) {
  if (t == 0.0f) return 0.0f;
  if (t == 1.0f) return 1.0f;
  t = std::clamp(t, -kElasticReach, kElasticReach);
  const float x = 2.0f * t - 1.0f;
  const float wave = ElasticWave(x, kInOutElasticPeriod);
  if (t < 0.5f) return -std::exp2(10.0f * x) * wave / 2.0f;
  return std::exp2(-10.0f * x) * wave / 2.0f + 1.0f;
}

float InBounce(float t) {
  return 1.0f - OutBounce(1.0f - t);
}
float OutBounce(float t) {
  const float x = kBounceScale * t;
  if (x < 1.0f) return x * x;
  if (x < 2.0f) return Square(x - 1.5f) + 0.75f;
  if (x < 2.5f) return Square(x - 2.25f) + 0.9375f;
  return Square(x - 2.625f) + 0.984375f;
}
float InOutBounce(float t) {
  if (t < 0.5f) return (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f;
  return (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
}

// A switch rather than a table of pointers so that each curve is inlined into its case.
float Evaluate(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear:
      return Linear(t);
    case Ease::InSine:
      return InSine(t);
    case Ease::OutSine:
      return OutSine(t);
    case Ease::InOutSine:
      return InOutSine(t);
    case Ease::InQuad:
      return InQuad(t);
    case Ease::OutQuad:
      return OutQuad(t);
    case Ease::InOutQuad:
      return InOutQuad(t);
    case Ease::InCubic:
      return InCubic(t);
    case Ease::OutCubic:
      return OutCubic(t);
    case Ease::InOutCubic:
      return InOutCubic(t);
    case Ease::InQuart:
      return InQuart(t);
    case Ease::OutQuart:
      return OutQuart(t);
    case Ease::InOutQuart:
      return InOutQuart(t);
    case Ease::InQuint:
      return InQuint(t);
    case Ease::OutQuint:
      return OutQuint(t);
    case Ease::InOutQuint:
      return InOutQuint(t);
    case Ease::InExpo:
      return InExpo(t);
    case Ease::OutExpo:
      return OutExpo(t);
    case Ease::InOutExpo:
      return InOutExpo(t);
    case Ease::InCirc:
      return InCirc(t);
    case Ease::OutCirc:
      return OutCirc(t);
    case Ease::InOutCirc:
      return InOutCirc(t);
    case Ease::InBack:
      return InBack(t);
    case Ease::OutBack:
      return OutBack(t);
    case Ease::InOutBack:
      return InOutBack(t);
    case Ease::InElastic:
      return InElastic(t);
    case Ease::OutElastic:
      return OutElastic(t);
    case Ease::InOutElastic:
      return InOutElastic(t);
    case Ease::InBounce:
      return InBounce(t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return InOutBounce(t);
  }
  return t;
}

namespace {
template <float (*Curve)(float)>
void EaseAll(std::span<float> t) {
  for (float& x : t) x = Curve(x);
}
}  // namespace

void Evaluate(Ease ease, std::span<float> t) {
  switch (ease) {
    case Ease::Linear:
      return EaseAll<Linear>(t);
    case Ease::InSine:
      return EaseAll<InSine>(t);
    case Ease::OutSine:
      return EaseAll<OutSine>(t);
    case Ease::InOutSine:
      return EaseAll<InOutSine>(t);
    case Ease::InQuad:
      return EaseAll<InQuad>(t);
    case Ease::OutQuad:
      return EaseAll<OutQuad>(t);
    case Ease::InOutQuad:
      return EaseAll<InOutQuad>(t);
    case Ease::InCubic:
      return EaseAll<InCubic>(t);
    case Ease::OutCubic:
      return EaseAll<OutCubic>(t);
    case Ease::InOutCubic:
      return EaseAll<InOutCubic>(t);
    case Ease::InQuart:
      return EaseAll<InQuart>(t);
    case Ease::OutQuart:
      return EaseAll<OutQuart>(t);
    case Ease::InOutQuart:
      return EaseAll<InOutQuart>(t);
    case Ease::InQuint:
      return EaseAll<InQuint>(t);
    case Ease::OutQuint:
      return EaseAll<OutQuint>(t);
    case Ease::InOutQuint:
      return EaseAll<InOutQuint>(t);
    case Ease::InExpo:
      return EaseAll<InExpo>(t);
    case Ease::OutExpo:
      return EaseAll<OutExpo>(t);
    case Ease::InOutExpo:
      return EaseAll<InOutExpo>(t);
    case Ease::InCirc:
      return EaseAll<InCirc>(t);
    case Ease::OutCirc:
      return EaseAll<OutCirc>(t);
    case Ease::InOutCirc:
      return EaseAll<InOutCirc>(t);
    case Ease::InBack:
      return EaseAll<InBack>(t);
    case Ease::OutBack:
      return EaseAll<OutBack>(t);
    case Ease::InOutBack:
      return EaseAll<InOutBack>(t);
    case Ease::InElastic:
      return EaseAll<InElastic>(t);
    case Ease::OutElastic:
      return EaseAll<OutElastic>(t);
    case Ease::InOutElastic:
      return EaseAll<InOutElastic>(t);
    case Ease::InBounce:
      return EaseAll<InBounce>(t);
    case Ease::OutBounce:
      return EaseAll<OutBounce>(t);
    case Ease::InOutBounce:
      return EaseAll<InOutBounce>(t);
  }
}

std::string_view EaseName(Ease ease) {
  const auto index = static_cast<std::size_t>(ease);
  return index < kNames.size() ? kNames[index] : std::string_view{};
}

std::optional<Ease> EaseFromName(std::string_view name) {
  const auto it = std::find(kNames.begin(), kNames.end(), name);
  if (it == kNames.end()) return std::nullopt;
  return static_cast<Ease>(it - kNames.begin());
}

}  // namespace engine
