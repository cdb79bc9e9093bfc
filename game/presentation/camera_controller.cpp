#include "game/presentation/camera_controller.h"

#include <algorithm>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/math/quaternion.h"
#include "engine/math/smooth_damp.h"
#include "engine/tween/tween_service.h"

using engine::Quaternion;
using engine::Vector3;

namespace {

constexpr float kTempTargetTransition = 0.5f;

// Closer than this to its framing (world units, degrees) the camera counts as settled: well under
// a pixel at the table's distances, so the app may stop drawing.
constexpr float kSettledDistance = 1e-3f;
constexpr float kSettledAngle = 5e-3f;

// An offset along the target's own unit axes.
Vector3 AlongAxes(const engine::Transform& t, Vector3 local) {
  return t.right() * local.x + t.up() * local.y + t.forward() * local.z;
}

}  // namespace

void CameraController::Awake() {
  Instance = this;
  mainCam = sceneObject().GetComponentInChildren<engine::Camera>();
  if (mainCam) originalFov = mainCam->fieldOfView;
  tempTargets.clear();
}

void CameraController::LateUpdate() {
  engine::SceneObject* followed = target.get();
  if (!followed) return;

  const engine::Transform& t = followed->transform();
  const Vector3 p = t.position();
  // Looked up every frame: framing data may come and go with the target's state.
  const CameraOffsetData* data = followed->GetComponent<CameraOffsetData>();
  engine::Transform& rig = transform();
  const Vector3 c = rig.position();

  Quaternion look;
  Vector3 desired;
  if (data && data->useLocalCoordiantes) {
    desired = p + AlongAxes(t, data->offset);
    look = engine::LookRotation((p - desired) + AlongAxes(t, data->lookOffset), engine::vec3::up);
  } else if (data) {
    desired = p + data->offset;
    // Measured from where the camera is, not where it is going: the look offset tilts the view
    // the camera already has.
    look = engine::LookRotation((p - c) + data->lookOffset, engine::vec3::up);
  } else if (localCoordinatesOffset) {
    desired = p + AlongAxes(t, offset);
    look = engine::LookRotation(p - c, engine::vec3::up);
  } else {
    desired = p + offset;
    look = engine::LookRotation(p - c, engine::vec3::up);
  }

  const float dt = engine::Time::deltaTime();
  Vector3 next;
  if (useSmoothDamp) {
    next = engine::SmoothDamp(c, desired, vel, smoothTime, engine::kUnlimitedSpeed, dt);
  } else {
    // The blend form lands exactly on the target when the step covers the whole distance.
    next = engine::Lerp(c, desired, std::clamp(followSpeed * dt, 0.0f, 1.0f));
  }
  rig.SetPosition(next);
  const Quaternion turned =
      engine::Lerp(rig.rotation(), look, std::clamp(dt * lookAtSpeed, 0.0f, 1.0f));
  rig.SetRotation(turned);
  // Still on its way: the next frame moves it on.
  if (engine::Distance(next, desired) > kSettledDistance ||
      engine::Angle(turned, look) > kSettledAngle) {
    engine::Application::RequestFrame();
  }
}

void CameraController::SetFov(float targetFov, float transitionTime) {
  if (!mainCam) {
    engine::Log::Warning("camera controller on '", sceneObject().name(),
                         "' has no camera to change the field of view of");
    return;
  }
  const float current = mainCam->fieldOfView;
  engine::Ref<engine::Camera> cam = mainCam;
  engine::Tweens()
      .Value(0.0f, 1.0f, transitionTime,
             [cam, current, targetFov](float v) {
               if (engine::Camera* c = cam.get()) {
                 c->fieldOfView = current + std::clamp(v, 0.0f, 1.0f) * (targetFov - current);
               }
             })
      .SetTarget(sceneObject())
      .SetEase(engine::Ease::InOutSine);
}

void CameraController::SetTarget(engine::SceneObject* newTarget, bool slowTransition,
                                 float transitionTime) {
  target = newTarget;
  if (!newTarget) return;
  const CameraOffsetData* data = newTarget->GetComponent<CameraOffsetData>();
  // Only a target that asks for a framing changes the camera's pace or field of view.
  if (!data) return;

  if (slowTransition) {
    const float old = smoothTime;
    smoothTime = transitionTime;
    engine::Ref<CameraController> self = this;
    engine::Tweens()
        .Value(transitionTime, old, transitionTime * 0.5f,
               [self](float v) {
                 if (CameraController* c = self.get()) c->smoothTime = v;
               })
        .SetDelay(transitionTime * 0.5f)
        .SetTarget(sceneObject());
  }

  if (data->changeFov) {
    SetFov(data->newFov, transitionTime);
    return;
  }
  if (!mainCam || mainCam->fieldOfView == originalFov) return;
  SetFov(originalFov, transitionTime);
}

void CameraController::PushTempTarget(engine::SceneObject& t) {
  if (tempTargets.empty()) originalTarget = target;
  tempTargets.emplace_back(t);
  SetTarget(&t, false, kTempTargetTransition);
}

void CameraController::PopTempTarget() {
  if (tempTargets.empty()) {
    engine::Log::Warning("camera controller on '", sceneObject().name(),
                         "': no temporary target to pop");
    return;
  }
  tempTargets.pop_back();
  if (tempTargets.empty()) {
    SetTarget(originalTarget.get(), false, kTempTargetTransition);
  } else {
    // Going back down the stack keeps the framing the camera has now.
    target = tempTargets.back();
  }
}

void CameraController::Focus(float focusMultiplier) {
  if (focusMultiplier == 0.0f) {
    engine::Log::Warning("camera controller on '", sceneObject().name(),
                         "': a focus multiplier of 0 is ignored");
    return;
  }
  offset *= 1.0f / focusMultiplier;
}
