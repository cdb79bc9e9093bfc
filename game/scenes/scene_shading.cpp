/*
 * Two components place a picture in their late update: one lays a spot under its carrier, the
 * other fits a picture to a camera's view. The first keeps the inputs of its last placement and
 * sleeps while they match.
 */
#include "game/scenes/scene_shading.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/math/quaternion.h"
#include "engine/math/scalar.h"

void ContactShadow::Set(const Settings& settings) {
  settings_ = settings;
  WakeUp();
}

void ContactShadow::LateUpdate() {
  const Settings& s = settings_;
  if (!s.spot || !transform().parent()) return;
  engine::SpriteRenderer* picture = s.spot.get();
  const auto placedNow = [&] {
    return Placed{transform().placementMark(),
                  picture,
                  picture->color.a,
                  s.surfaceHeight,
                  s.restHeight,
                  s.fadeHeight,
                  s.alpha};
  };
  if (placedNow() == placed_) {
    SleepUntilMoved();
    return;
  }
  const engine::Vector3 carrier = transform().parent()->position();
  const float height = std::max(carrier.y - s.restHeight, 0.0f);
  // A `fadeHeight` of zero or less skips the division and leaves the spot invisible, even at rest.
  const float left =
      s.fadeHeight > 0.0f ? std::clamp(1.0f - height / s.fadeHeight, 0.0f, 1.0f) : 0.0f;
  // Flat on the surface, facing up; a hair above it so the two never fight for a pixel.
  transform().SetPositionAndRotation({carrier.x, s.surfaceHeight + 0.004f, carrier.z},
                                     engine::AngleAxis(90.0f, {1, 0, 0}));
  // Squared, so it fades fastest near the surface: halfway up, `left` is 0.5 and a quarter of the
  // alpha remains.
  picture->color.a = s.alpha * left * left;
  // Taken after the writes, so the next comparison sees the alpha just set.
  placed_ = placedNow();
}

void ScreenVignette::LateUpdate() {
  if (!camera || !picture) return;
  const float height = 2.0f * distance * std::tan(camera->fieldOfView * 0.5f * engine::kDegToRad);
  // A little over the view, so its edge never shows.
  picture->size = {height * camera->aspect() * 1.04f, height * 1.04f};
  transform().SetLocalPosition({0.0f, 0.0f, distance});
}
