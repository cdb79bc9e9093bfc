#include "game/presentation/wave_movement.h"

#include <cmath>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"

namespace {

bool IsFinite(engine::Vector3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

void WaveMovement::Awake() {
  _transform = transform();
  originalLocalPos = _transform->localPosition();
}

void WaveMovement::Update() {
  // The phase in double: a float of the game time loses the wave's shape after a long session.
  const auto s =
      static_cast<float>(std::sin(static_cast<double>(frequency) * engine::Time::timeAsDouble()));
  const engine::Vector3 position = originalLocalPos + offsetVector * (s * amplitude);
  if (IsFinite(position)) {
    _transform->SetLocalPosition(position);
    engine::Application::RequestFrame();  // it moves on in the next one
    return;
  }
  // A setting that is not a number would carry the object off to nowhere: keep it at its centre.
  if (!warned_) {
    warned_ = true;
    engine::Log::Warning("WaveMovement on '", sceneObject().name(),
                         "': amplitude, frequency or offsetVector is not a finite number; the "
                         "object stays where it started");
  }
  _transform->SetLocalPosition(originalLocalPos);
}
