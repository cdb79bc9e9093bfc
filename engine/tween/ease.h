#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// The shape of a tween's progress over time: Robert Penner's easing curves. In eases start slowly,
// Out eases end slowly, InOut eases do both, squeezing an In curve into the first half and its
// mirror image into the second. Listed one family to a line.
// clang-format off
enum class Ease : std::uint8_t {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};
// clang-format on

inline constexpr int kEaseCount = 31;
static_assert(static_cast<int>(Ease::InOutBounce) + 1 == kEaseCount);

// Maps progress t (0 at the start, 1 at the end) to eased progress. Every ease gives exactly 0 at
// t = 0 and exactly 1 at t = 1, so a finished tween sits on its target, not an ulp off it.
// t is not clamped: outside 0..1 the curve carries on, which can run far from 0..1 (even to an
// infinity when t is huge), but no input other than NaN gives NaN. A value outside the enum eases
// linearly.
float Evaluate(Ease ease, float t);

// The spellings content uses: the enumerator names, "Linear" to "InOutBounce". Empty for a value
// outside the enum.
std::string_view EaseName(Ease ease);
// Exact and case-sensitive; nullopt for anything else.
std::optional<Ease> EaseFromName(std::string_view name);

// Each curve on its own, with the same contract as Evaluate.
float Linear(float t);
float InSine(float t);
float OutSine(float t);
float InOutSine(float t);
float InQuad(float t);
float OutQuad(float t);
float InOutQuad(float t);
float InCubic(float t);
float OutCubic(float t);
float InOutCubic(float t);
float InQuart(float t);
float OutQuart(float t);
float InOutQuart(float t);
float InQuint(float t);
float OutQuint(float t);
float InOutQuint(float t);
float InExpo(float t);
float OutExpo(float t);
float InOutExpo(float t);
float InCirc(float t);
float OutCirc(float t);
float InOutCirc(float t);
// Pulls back past the start by about 10% of the distance before leaving (OutBack overshoots the
// end by as much).
float InBack(float t);
float OutBack(float t);
float InOutBack(float t);
float InElastic(float t);
float OutElastic(float t);
float InOutElastic(float t);
float InBounce(float t);
float OutBounce(float t);
float InOutBounce(float t);

}  // namespace engine
