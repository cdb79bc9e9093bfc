#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {

// A hand-reach rig: bends an arm so that its `hand` lies on `target`, blended with the animated
// pose by `weight` (0: the arm as animated, 1: the hand on the target). The arm is two bones,
// `shoulder` -> `elbow` -> `hand`, each joint a child of the one before; the solve is the law of
// cosines, the elbow bending towards the hint. Without a shoulder and elbow the hand alone is
// moved towards the target. It poses after the frame's updates and tweens (LateUpdate).
class Rig : public Component {
 public:
  Ref<Transform> shoulder;
  Ref<Transform> elbow;
  Ref<Transform> hand;
  Ref<Transform> target;
  // Where the elbow points: towards `hint` when set, else along `hintDirection` from the
  // shoulder, in the axes of the rig's own object (so it turns with the body).
  Ref<Transform> hint;
  Vector3 hintDirection = vec3::down;
  // How far both bones may lengthen, as a factor, to reach a target beyond the arm: 1 keeps
  // their lengths; beyond the stretch the arm points straight at the target.
  float maxStretch = 1.0f;

  float weight() const { return weight_; }
  // Clamped to 0..1.
  void SetWeight(float weight);
  // How much the bones are lengthened this frame (1 at rest).
  float stretch() const { return stretch_; }
  // The farthest the hand gets from the shoulder: both bones straight and stretched to
  // maxStretch, in world units as last posed; 0 before the first pose or without an arm.
  float Reach() const;

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  // A joint's rotation as animated: whatever it holds, unless it still holds what the rig
  // wrote last frame (nothing animated it since), when the pose before that stands.
  struct Joint {
    Quaternion animated = Identity();
    Quaternion written = Identity();
    bool seen = false;
    Quaternion Animated(const Transform& t);
  };

  void TakeRest();
  void SolveArm(Transform& s, Transform& e, Transform& h, Vector3 goal);
  void MoveHandAlone(Transform& h);

  float weight_ = 0.0f;
  float stretch_ = 1.0f;
  Vector3 elbowRest_{0.0f};
  Vector3 handRest_{0.0f};
  bool hasRest_ = false;
  Joint shoulderJoint_;
  Joint elbowJoint_;
};

}  // namespace engine
