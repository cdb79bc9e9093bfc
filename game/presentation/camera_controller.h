#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/math/vector.h"
#include "engine/render/camera.h"

// Put on an object the camera may follow, to frame it differently from the controller's own
// offset: where the camera stands, where it looks, and the field of view it asks for.
class CameraOffsetData : public engine::Component {
 public:
  // Offsets along the target's own axes rather than the world's.
  bool useLocalCoordiantes = false;
  engine::Vector3 offset{0.0f};
  // Added to the look direction (in the same axes as the offset).
  engine::Vector3 lookOffset{0.0f};
  bool changeFov = false;
  float newFov = 60.0f;
};

// Moves the game's camera rig (the object it sits on): after every frame's updates it brings the
// rig towards a place relative to `target` and turns it to look at the target, both smoothly. A
// stack of temporary targets lets a moment of play borrow the camera and hand it back. Until it
// has settled on its framing it asks for the next frame, so the app draws the whole approach.
class CameraController : public engine::Component {
 public:
  // The last controller created.
  static inline engine::Ref<CameraController> Instance;

  // The first camera on the rig or under it when the controller was created.
  engine::Ref<engine::Camera> mainCam;
  // None: the camera stands still.
  engine::Ref<engine::SceneObject> target;
  engine::Vector3 offset{0.0f};
  // The offset is along the target's own axes rather than the world's.
  bool localCoordinatesOffset = false;
  float lookAtSpeed = 10.0f;
  float followSpeed = 10.0f;
  // A spring (settling in about smoothTime) instead of closing a share of the distance a frame.
  bool useSmoothDamp = false;
  float smoothTime = 0.5f;
  // Last in, first out; the bottom one replaced originalTarget, which comes back after it.
  std::vector<engine::Ref<engine::SceneObject>> tempTargets;
  engine::Ref<engine::SceneObject> originalTarget;
  // The camera's field of view when the controller was created.
  float originalFov = 60.0f;
  // The spring's velocity while useSmoothDamp is on.
  engine::Vector3 vel{0.0f};

  // Follows `newTarget` (null: stand still). Its CameraOffsetData, if any, also sets the field
  // of view: the one it asks for, or back to the original. With slowTransition the camera first
  // settles as slowly as transitionTime and regains its own pace over the second half of it.
  void SetTarget(engine::SceneObject* newTarget, bool slowTransition, float transitionTime);
  // Eases the field of view to targetFov over transitionTime seconds. It does not stop an
  // earlier change, which then competes with this one until it ends.
  void SetFov(float targetFov, float transitionTime);
  void PushTempTarget(engine::SceneObject& t);
  // Back to the previous temporary target as it is, or to the original one with its framing.
  void PopTempTarget();
  // Brings the camera focusMultiplier times closer to the target (below 1: further away).
  void Focus(float focusMultiplier);
  // The camera does not shake in this game; the calls stay for the moments that ask for it.
  void Shake() {}
  void AddShake(float /*val*/) {}

 protected:
  void Awake() override;
  void LateUpdate() override;
};
