#include "game/presentation/character_pose.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/application.h"
#include "engine/core/time.h"
#include "engine/math/scalar.h"
#include "game/board/board.h"
#include "game/board/board_column.h"
#include "game/match/board_manager.h"

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {

// Closer than this (degrees) the head is where it looks, and asks for no more frames.
constexpr float kGlanceSettled = 0.01f;

// The middle of a board's tiles; none when it has no tiles.
std::optional<Vector3> MiddleOf(const Board& board) {
  Vector3 sum{0.0f};
  int count = 0;
  // Each ref looked up once: this runs every frame for every tile on the board.
  for (const engine::Ref<BoardColumn>& ref : board.columns) {
    const BoardColumn* column = ref.get();
    if (!column) continue;
    for (const engine::Ref<Tile>& tileRef : column->tiles) {
      const Tile* tile = tileRef.get();
      if (!tile) continue;
      sum += tile->transform().position();
      ++count;
    }
  }
  if (count == 0) return std::nullopt;
  return sum / static_cast<float>(count);
}

}  // namespace

// Bit for bit, so a turn is reused only where working it out again would give the same bits
// (0 and -0 turn alike but not to the same bits).
bool CharacterPose::SameBits(const Turn& known, Vector2 from) {
  return known.known && std::memcmp(&known.from, &from, sizeof from) == 0;
}

void CharacterPose::Awake() {
  if (hasRest_) return;
  for (std::size_t i = 0; i < kPoseJointCount; ++i) {
    if (const engine::Transform* t = joints[i].get()) {
      rest_[i] = {t->localPosition(), t->localRotation()};
    }
  }
  if (const engine::Transform* head = Joint(PoseJoint::Head)) {
    headRest_ = transform().InverseTransformPoint(head->position());
  }
  hasRest_ = true;
}

void CharacterPose::OnDisable() {
  ToRest();
}

engine::Transform* CharacterPose::Joint(PoseJoint joint) const {
  return joints[static_cast<std::size_t>(joint)].get();
}

void CharacterPose::ToRest() const {
  if (!hasRest_) return;
  for (std::size_t i = 0; i < kPoseJointCount; ++i) {
    if (engine::Transform* t = joints[i].get()) {
      t->SetLocalPosition(rest_[i].position);
      t->SetLocalRotation(rest_[i].rotation);
    }
  }
}

CharacterPose::Rotations CharacterPose::OnRest(const PoseKey& key) const {
  Rotations out;
  for (std::size_t i = 0; i < kPoseJointCount; ++i) {
    out[i] = glm::normalize(key.Turn(static_cast<PoseJoint>(i)) * rest_[i].rotation);
  }
  return out;
}

CharacterPose::Rotations CharacterPose::Idle(const PoseClip& idle, float time, float& lift) {
  if (idleOf_ != &idle || idle_.empty()) {
    idleOf_ = &idle;
    idle_.clear();
    const auto steps = static_cast<std::size_t>(std::ceil(idle.length / kIdleStep));
    for (std::size_t k = 0; k <= std::max<std::size_t>(steps, 1); ++k) {
      const PoseKey key = idle.Sample(std::min(static_cast<float>(k) * kIdleStep, idle.length));
      idle_.push_back({OnRest(key), key.lift});
    }
  }
  // A clip time that is not a number plays the loop from its start.
  const float at = std::clamp(std::isnan(time) ? 0.0f : time / kIdleStep, 0.0f,
                              static_cast<float>(idle_.size() - 1));
  const std::size_t k = std::min(static_cast<std::size_t>(at), idle_.size() - 2);
  const float u = at - static_cast<float>(k);
  const IdleFrame& a = idle_[k];
  const IdleFrame& b = idle_[k + 1];
  lift = a.lift + (b.lift - a.lift) * u;
  Rotations out;
  for (std::size_t i = 0; i < kPoseJointCount; ++i) {
    out[i] = engine::LerpUnclamped(a.rotations[i], b.rotations[i], u);
  }
  return out;
}

void CharacterPose::Place(const Rotations& rotations, float lift, float lean) {
  for (std::size_t i = 0; i < kPoseJointCount; ++i) {
    engine::Transform* t = joints[i].get();
    if (!t) continue;
    const auto joint = static_cast<PoseJoint>(i);
    Quaternion rotation = rotations[i];
    Vector3 position = rest_[i].position;
    if (joint == PoseJoint::Body) {
      if (lean != 0.0f) {
        if (!SameBits(leanTurn_, Vector2{lean, 0.0f})) {
          leanTurn_ = {{lean, 0.0f}, engine::AngleAxis(lean, engine::vec3::right), true};
        }
        rotation = leanTurn_.turn * rotation;
      }
      position += engine::vec3::up * lift;
    } else if (joint == PoseJoint::Head) {
      if (!SameBits(glanceTurn_, glance_)) {
        glanceTurn_ = {glance_, engine::Euler(glance_.x, glance_.y, 0.0f), true};
      }
      rotation = glanceTurn_.turn * rotation;
    }
    t->SetLocalPosition(position);
    t->SetLocalRotation(rotation);
  }
}

Vector2 CharacterPose::GlanceGoal(bool reacting) const {
  const BoardManager* match = BoardManager::Instance.get();
  const engine::Transform* head = Joint(PoseJoint::Head);
  if (reacting || !match || !head || !motion) return Vector2{0.0f};
  const Board* board = match->IsPlayerTurn() ? match->PlayerBoard() : match->EnemyBoard();
  const std::optional<Vector3> middle = board ? MiddleOf(*board) : std::nullopt;
  if (!middle) return Vector2{0.0f};
  // Most frames neither the board's tiles nor the character move.
  const Aim aim{*middle, headRest_, transform().placementMark(), motion->glanceDown,
                motion->glanceTurn};
  if (aimKnown_ && std::memcmp(&aim, &aim_, sizeof aim) == 0) return aimGoal_;
  // In the character's own axes, from where the head rests: breathing does not move the goal.
  const Vector3 to = transform().InverseTransformPoint(*middle) - headRest_;
  const float aside = std::atan2(to.x, to.z) * engine::kRadToDeg;
  const float bow = std::atan2(-to.y, std::hypot(to.x, to.z)) * engine::kRadToDeg;
  aim_ = aim;
  aimKnown_ = true;
  aimGoal_ = {std::clamp(bow, 0.0f, motion->glanceDown),
              std::clamp(aside, -motion->glanceTurn, motion->glanceTurn)};
  return aimGoal_;
}

void CharacterPose::LateUpdate() {
  const engine::Animator* animator = anim.get();
  if (!animator || !hasRest_ || !motion || motion->clips.empty()) return;
  const PoseClip* clip = motion->Find(animator->currentClip());
  const bool reacting = clip && clip != &motion->clips.front();

  const Vector2 goal = GlanceGoal(reacting);
  const float step = motion->glanceSpeed * engine::Time::deltaTime();
  glance_ = {engine::MoveTowards(glance_.x, goal.x, step),
             engine::MoveTowards(glance_.y, goal.y, step)};
  // A head still turning asks for frames; one at rest (idle breathing alone) does not.
  if (std::abs(glance_.x - goal.x) > kGlanceSettled ||
      std::abs(glance_.y - goal.y) > kGlanceSettled) {
    engine::Application::RequestFrame();
  }
  const engine::Rig* r = rig.get();
  const float lean = motion->reachLean * (r ? r->weight() : 0.0f);
  // A loop of no length, or one longer than any the content allows, is sampled as it plays.
  if (clip && !reacting && clip->length > 0.0f && clip->length <= kLongestBakedIdle) {
    float lift = 0.0f;
    const Rotations rotations = Idle(*clip, animator->clipTime(), lift);
    Place(rotations, lift, lean);
  } else {
    const PoseKey key = clip ? clip->Sample(animator->clipTime()) : PoseKey{};
    Place(OnRest(key), key.lift, lean);
  }
}
