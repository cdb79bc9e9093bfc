#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/routine/routine.h"
#include "game/ui/ui_animation.h"

namespace engine {
class SceneObject;
}

// Plays a list of animation actions and nested sequences in order, as a frame routine of its own
// component. An Append entry holds the sequence until it has finished; a Branch entry lets the
// next one start branchTime seconds after it began, at the first frame after that.
//
// A run stops where it is, without calling back, when the sequence's object is deactivated (its
// panel closing); tweens and delayed calls it has started go on.
class UIAnimationSeqeunce : public engine::Component, public IUIAnimationSequence {
 public:
  // Each entry's object carries a UIAnimationAction or a UIAnimationSeqeunce; an entry with
  // neither (or an empty one) is skipped with a warning line.
  std::vector<engine::Ref<engine::Component>> animationSequence;
  UIActionType actionType = UIActionType::Append;

  // Seconds; never below 0 (not-a-number counts as 0).
  float branchTime() const { return branchTime_; }
  void SetBranchTime(float seconds);

  UIActionType ActionType() const override { return actionType; }
  // Starts a new, independent run; its first step, up to the first entry that takes time, runs
  // inside this call.
  void PlayAction(std::function<void()> callback) override;
  // Hides the element of every action entry and resets every nested sequence. Positions, scales
  // and alphas stay as they are: the next play sets the start state again.
  void ResetObjects() override;

  // The action or sequence an object carries, the action first; null for neither.
  static IUIAnimation* AnimationOn(const engine::SceneObject& object);

 private:
  engine::Routine PlayActionCoroutine(std::function<void()> callback);
  // The animation of entry i, or null (with a warning) when it has none.
  IUIAnimation* EntryAnimation(std::size_t i) const;

  float branchTime_ = 0.1f;
};
