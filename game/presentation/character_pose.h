#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/rig.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "game/presentation/character_motion.h"

// Poses a character model from its animator's clip: the keyed pose of the clip playing (the
// idle loop's breathing, or a reaction), the body leaning in as the hand reaches, and, between
// reactions, the head turned to the board of whoever holds the turn. Reactions start and end on
// the rest pose, so the hand-over to idle never jumps. It must come before the model's rig,
// which bends the arm from the pose.
class CharacterPose : public engine::Component {
 public:
  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::Rig> rig;
  // Indexed by PoseJoint.
  std::array<engine::Ref<engine::Transform>, kPoseJointCount> joints;
  const CharacterMotion* motion = nullptr;

  // The head's turn aside (y) and bow (x) now, degrees.
  engine::Vector2 glance() const { return glance_; }

 protected:
  void Awake() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  struct Rest {
    engine::Vector3 position{0.0f};
    engine::Quaternion rotation = engine::Identity();
  };

  // Each joint's local rotation before the lean and the glance: its key's turn on its rest.
  using Rotations = std::array<engine::Quaternion, kPoseJointCount>;

  engine::Transform* Joint(PoseJoint joint) const;
  Rotations OnRest(const PoseKey& key) const;
  // The idle loop's pose at `time`, from its frames worked out once (made on first use); its
  // length is above 0 and at most kLongestBakedIdle.
  Rotations Idle(const PoseClip& idle, float time, float& lift);
  void Place(const Rotations& rotations, float lift, float lean);
  // Where the head wants to look: the middle of the board of whoever holds the turn, as a turn
  // aside and a bow in degrees; straight ahead without a match or during a reaction.
  engine::Vector2 GlanceGoal(bool reacting) const;
  void ToRest() const;

  // Taken once, from the first live copy, and kept by later copies, which may be mid-pose.
  std::array<Rest, kPoseJointCount> rest_{};
  bool hasRest_ = false;
  engine::Vector3 headRest_{0.0f};  // in the character's own space
  engine::Vector2 glance_{0.0f};
  // The head's and the body's extra turns as last worked out, with what they were worked out
  // from: the glance and the lean hold still most frames.
  struct Turn {
    engine::Vector2 from{0.0f};
    engine::Quaternion turn = engine::Identity();
    bool known = false;
  };
  // What the glance goal was last worked out from, compared bit for bit.
  struct Aim {
    engine::Vector3 middle{0.0f};
    engine::Vector3 headRest{0.0f};
    std::uint64_t placement = 0;
    float glanceDown = 0.0f;
    float glanceTurn = 0.0f;
  };
  static_assert(sizeof(Aim) == 40, "no padding, so the bytes compare as the values");
  mutable Aim aim_{};
  mutable engine::Vector2 aimGoal_{0.0f};
  mutable bool aimKnown_ = false;
  static bool SameBits(const Turn& known, engine::Vector2 from);
  Turn glanceTurn_;
  Turn leanTurn_;
  // The idle loop at every kIdleStep from its start to its length, blended between the two
  // frames a time falls between: it plays through every frame of a match, and sampling its keys
  // turns each joint about its axes anew.
  struct IdleFrame {
    Rotations rotations{};
    float lift = 0.0f;
  };
  static constexpr float kIdleStep = 1.0f / 60.0f;
  static constexpr float kLongestBakedIdle = 60.0f;  // seconds: 3,601 frames
  std::vector<IdleFrame> idle_;
  const PoseClip* idleOf_ = nullptr;
};
