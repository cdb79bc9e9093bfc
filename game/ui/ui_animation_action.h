#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "engine/tween/ease.h"
#include "game/ui/ui_animation.h"

namespace engine {
class RectTransform;
}

// Brings one element of a panel into view: puts it into a start state (one parent size away,
// scaled to zero or transparent) and animates it back into its laid-out state. The element is
// hidden from its creation until it first plays.
class UIAnimationAction : public engine::Component, public IUIAnimation {
 public:
  enum class AnimationAction : std::int32_t {
    MoveLeft = 0,
    MoveRight = 1,
    MoveUp = 2,
    MoveDown = 3,
    ScaleUp = 4,
    FadeIn = 5,
    // A full turn about the element's own z axis (the one facing the viewer).
    Rotate = 6,
  };

  // The ease of a move, a scale or a turn; a fade always runs linear.
  engine::Ease easingCurve = engine::Ease::OutBack;
  UIActionType actionType = UIActionType::Branch;
  AnimationAction animationAction = AnimationAction::ScaleUp;

  // Seconds. Never below 0; content that asks for less gets 0 (not-a-number counts as 0).
  float transitionTime() const { return transitionTime_; }
  void SetTransitionTime(float seconds);
  // Lead time after which a Branch action releases its caller: between 0 and transitionTime,
  // so lowering transitionTime may lower it too.
  float branchTime() const { return branchTime_; }
  void SetBranchTime(float seconds);

  UIActionType ActionType() const override { return actionType; }
  // Puts the element into its start state at once, then animates it. A Branch action given a
  // callback calls it branchTime seconds after the start, whatever the animation does; otherwise
  // the callback runs when the animation has finished (before this returns for a duration of 0).
  void PlayAction(std::function<void()> callback) override;

 protected:
  void Awake() override;

 private:
  void InitializeForAction();
  void AnimateAction(std::function<void()> callback);
  // With a duration of 0 the alpha becomes targetAlpha at once; an animated fade always runs from
  // alpha 0 to alpha 1 over transitionTime, keeping the image's colour.
  void FadeImageAlpha(engine::RectTransform& rect, float targetAlpha, float _transitionTime,
                      std::function<void()> callback);
  void ScaleRT(engine::RectTransform& rect, engine::Vector3 targetScale, float _transitionTime,
               std::function<void()> callback);
  void Turn(std::function<void()> callback);
  void ClampSettings();

  float transitionTime_ = 0.3f;
  float branchTime_ = 0.1f;
  engine::Ref<engine::RectTransform> rt;
  // True only while a play switches the element on, so a first wake-up then does not hide it.
  bool showing_ = false;
};
