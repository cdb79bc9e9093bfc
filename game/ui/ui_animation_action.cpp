#include "game/ui/ui_animation_action.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/util/anchor_helpers.h"

using engine::Log;
using engine::RectTransform;
using engine::Tweens;

namespace {

// Content may ask for anything; a duration is never negative and never not-a-number.
float AtLeastZero(float seconds) {
  return std::isnan(seconds) ? 0.0f : std::max(seconds, 0.0f);
}

}  // namespace

void UIAnimationAction::SetTransitionTime(float seconds) {
  transitionTime_ = seconds;
  ClampSettings();
}

void UIAnimationAction::SetBranchTime(float seconds) {
  branchTime_ = seconds;
  ClampSettings();
}

void UIAnimationAction::ClampSettings() {
  transitionTime_ = AtLeastZero(transitionTime_);
  branchTime_ = std::min(AtLeastZero(branchTime_), transitionTime_);
}

void UIAnimationAction::Awake() {
  rt = sceneObject().GetComponent<RectTransform>();
  // An element that wakes only when its first play shows it must stay shown.
  if (!showing_) sceneObject().SetActive(false);
}

void UIAnimationAction::PlayAction(std::function<void()> callback) {
  if (!rt) rt = sceneObject().GetComponent<RectTransform>();
  if (!rt) {
    Log::Warning("UIAnimationAction on '", sceneObject().name(),
                 "' has no interface rectangle to animate; it only calls back");
    if (callback) callback();
    return;
  }
  InitializeForAction();
  if (actionType == UIActionType::Branch && callback) {
    Tweens().DelayedCall(branchTime_, std::move(callback));
    AnimateAction({});
  } else {
    AnimateAction(std::move(callback));
  }
}

void UIAnimationAction::InitializeForAction() {
  RectTransform& rect = *rt;
  switch (animationAction) {
    case AnimationAction::MoveLeft:
      ExtensionMethods::newMoveRight(rect, 1.0f, 0.0f);
      break;
    case AnimationAction::MoveRight:
      ExtensionMethods::newMoveLeft(rect, 1.0f, 0.0f);
      break;
    case AnimationAction::MoveUp:
      ExtensionMethods::newMoveDown(rect, 1.0f, 0.0f);
      break;
    case AnimationAction::MoveDown:
      ExtensionMethods::newMoveUp(rect, 1.0f, 0.0f);
      break;
    case AnimationAction::ScaleUp:
      ScaleRT(rect, engine::vec3::zero, 0.0f, {});
      break;
    case AnimationAction::FadeIn:
      FadeImageAlpha(rect, 0.0f, 0.0f, {});
      break;
    case AnimationAction::Rotate:
      break;
  }
}

void UIAnimationAction::AnimateAction(std::function<void()> callback) {
  showing_ = true;
  sceneObject().SetActive(true);
  showing_ = false;
  RectTransform& rect = *rt;
  engine::Tween move;
  switch (animationAction) {
    case AnimationAction::MoveLeft:
      move = ExtensionMethods::newMoveLeft(rect, 1.0f, transitionTime_, std::move(callback));
      break;
    case AnimationAction::MoveRight:
      move = ExtensionMethods::newMoveRight(rect, 1.0f, transitionTime_, std::move(callback));
      break;
    case AnimationAction::MoveUp:
      move = ExtensionMethods::newMoveUp(rect, 1.0f, transitionTime_, std::move(callback));
      break;
    case AnimationAction::MoveDown:
      move = ExtensionMethods::newMoveDown(rect, 1.0f, transitionTime_, std::move(callback));
      break;
    case AnimationAction::ScaleUp:
      ScaleRT(rect, engine::vec3::one, transitionTime_, std::move(callback));
      return;
    case AnimationAction::FadeIn:
      FadeImageAlpha(rect, 1.0f, transitionTime_, std::move(callback));
      return;
    case AnimationAction::Rotate:
      Turn(std::move(callback));
      return;
  }
  // A slide of duration 0 has already ended and has no handle; setting an ease on it does nothing.
  move.SetEase(easingCurve);
}

void UIAnimationAction::FadeImageAlpha(RectTransform& rect, float targetAlpha,
                                       float _transitionTime, std::function<void()> callback) {
  const engine::Ref<engine::Image> image = rect.sceneObject().GetComponent<engine::Image>();
  if (!image) {
    Log::Warning("UIAnimationAction on '", sceneObject().name(), "' fades but has no image");
  }
  const engine::Color colour = image ? image->color : engine::colors::white;
  if (_transitionTime == 0.0f) {
    if (image) image->color = {colour.r, colour.g, colour.b, targetAlpha};
    if (callback) callback();
    return;
  }
  const engine::Tween fade = Tweens()
                                 .Value(0.0f, 1.0f, transitionTime_,
                                        [image, colour](float alpha) {
                                          if (engine::Image* i = image.get()) {
                                            i->color = {colour.r, colour.g, colour.b, alpha};
                                          }
                                        })
                                 .SetTarget(rect.sceneObject());
  if (callback) fade.OnComplete(std::move(callback));
}

void UIAnimationAction::ScaleRT(RectTransform& rect, engine::Vector3 targetScale,
                                float _transitionTime, std::function<void()> callback) {
  if (_transitionTime == 0.0f) {
    rect.transform().SetLocalScale(targetScale);
    if (callback) callback();
    return;
  }
  const engine::Tween scale =
      Tweens().Scale(rect.transform(), targetScale, transitionTime_).SetEase(easingCurve);
  if (callback) scale.OnComplete(std::move(callback));
}

void UIAnimationAction::Turn(std::function<void()> callback) {
  // A whole turn leaves the element as it was laid out, so a turn of no duration is already over.
  if (transitionTime_ == 0.0f) {
    if (callback) callback();
    return;
  }
  const engine::Tween turn =
      Tweens()
          .Rotate(transform(), engine::vec3::forward, 360.0f, transitionTime_, engine::Space::Self)
          .SetEase(easingCurve);
  if (callback) turn.OnComplete(std::move(callback));
}
