#include "engine/tween/ease.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

#include "engine/tween/ease_curves.h"

namespace engine {
namespace {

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
  return ease_curves::Linear(t);
}
float InSine(float t) {
  return ease_curves::InSine(t);
}
float OutSine(float t) {
  return ease_curves::OutSine(t);
}
float InOutSine(float t) {
  return ease_curves::InOutSine(t);
}
float InQuad(float t) {
  return ease_curves::InQuad(t);
}
float OutQuad(float t) {
  return ease_curves::OutQuad(t);
}
float InOutQuad(float t) {
  return ease_curves::InOutQuad(t);
}
float InCubic(float t) {
  return ease_curves::InCubic(t);
}
float OutCubic(float t) {
  return ease_curves::OutCubic(t);
}
float InOutCubic(float t) {
  return ease_curves::InOutCubic(t);
}
float InQuart(float t) {
  return ease_curves::InQuart(t);
}
float OutQuart(float t) {
  return ease_curves::OutQuart(t);
}
float InOutQuart(float t) {
  return ease_curves::InOutQuart(t);
}
float InQuint(float t) {
  return ease_curves::InQuint(t);
}
float OutQuint(float t) {
  return ease_curves::OutQuint(t);
}
float InOutQuint(float t) {
  return ease_curves::InOutQuint(t);
}
float InExpo(float t) {
  return ease_curves::InExpo(t);
}
float OutExpo(float t) {
  return ease_curves::OutExpo(t);
}
float InOutExpo(float t) {
  return ease_curves::InOutExpo(t);
}
float InCirc(float t) {
  return ease_curves::InCirc(t);
}
float OutCirc(float t) {
  return ease_curves::OutCirc(t);
}
float InOutCirc(float t) {
  return ease_curves::InOutCirc(t);
}
float InBack(float t) {
  return ease_curves::InBack(t);
}
float OutBack(float t) {
  return ease_curves::OutBack(t);
}
float InOutBack(float t) {
  return ease_curves::InOutBack(t);
}
float InElastic(float t) {
  return ease_curves::InElastic(t);
}
float OutElastic(float t) {
  return ease_curves::OutElastic(t);
}
float InOutElastic(float t) {
  return ease_curves::InOutElastic(t);
}
float InBounce(float t) {
  return ease_curves::InBounce(t);
}
float OutBounce(float t) {
  return ease_curves::OutBounce(t);
}
float InOutBounce(float t) {
  return ease_curves::InOutBounce(t);
}

float Evaluate(Ease ease, float t) {
  static constexpr auto kCurves = []<std::size_t... E>(std::index_sequence<E...>) {
    return std::array<float (*)(float), kEaseCount>{&ease_curves::Curve<static_cast<Ease>(E)>...};
  }(std::make_index_sequence<kEaseCount>{});
  const auto index = static_cast<std::size_t>(ease);
  return index < kCurves.size() ? kCurves[index](t) : t;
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
