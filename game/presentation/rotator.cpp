#include "game/presentation/rotator.h"

#include <cmath>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "game/util/geometry_helpers.h"

namespace {

bool IsFinite(engine::Vector3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

void Rotator::Rotate() {
  engine::Transform& t = transform();
  const float degrees = rotationSpeed * engine::Time::deltaTime();
  if (rotateAroundBoundsCenter) {
    // Every frame, so the centre follows parts of the art that grow or move.
    b = ExtensionMethods::GetRendererBounds(t);
    const engine::Vector3 axis = t.TransformDirection(rotationAxis);
    if (std::isfinite(degrees) && IsFinite(axis) && IsFinite(b.center)) {
      t.RotateAround(b.center, axis, degrees);
      engine::Application::RequestFrame();  // it turns on in the next one
      return;
    }
  } else {
    const engine::Vector3 angles = rotationAxis * degrees;
    if (IsFinite(angles)) {
      t.SetLocalRotation(t.localRotation() * engine::Euler(angles));
      engine::Application::RequestFrame();
      return;
    }
  }
  // One bad number would leave the rotation not a number for good: hold still instead.
  if (!warned_) {
    warned_ = true;
    engine::Log::Warning("Rotator on '", sceneObject().name(),
                         "': rotationAxis or rotationSpeed is not a finite number; the object "
                         "does not turn");
  }
}
