/*
 * Turns pointer calls into a press state, and the state into a tint and a scale. The flags
 * interactable_, held_ and over_ decide state(); changes to them end in ShowState, which sets the
 * tint at once and starts a tween only when the pressed look begins or ends. PointerDown must come
 * first, as PointerOver and PointerUp do nothing unless the button is held.
 */
#include "engine/ui/button.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/image.h"

namespace engine {

// The press flags, restScale_ and scaleTween_ are left at their defaults, since they describe a
// press of the other button.
Button::Button(const Button& other)
    : Component(other),
      onClick(other.onClick),
      targetGraphic(other.targetGraphic),
      normalColor(other.normalColor),
      pressedColor(other.pressedColor),
      disabledColor(other.disabledColor),
      pressedScale(other.pressedScale),
      pressDuration(other.pressDuration),
      interactable_(other.interactable_) {}

void Button::SetInteractable(bool interactable) {
  if (interactable == interactable_) return;
  interactable_ = interactable;
  ShowState();
}

Button::State Button::state() const {
  if (!interactable_) return State::Disabled;
  return held_ && over_ ? State::Pressed : State::Normal;
}

Color Button::tintOf(State s) const {
  switch (s) {
    case State::Pressed:
      return pressedColor;
    case State::Disabled:
      return disabledColor;
    case State::Normal:
      break;
  }
  return normalColor;
}

void Button::OnEnable() {
  ShowState();
}

void Button::OnDisable() {
  held_ = false;
  over_ = false;
  if (pushed_ || scaleTween_.isActive()) {
    // Hidden mid-press (a click that closes its panel): it comes back at rest.
    scaleTween_.Kill();
    transform().SetLocalScale(restScale_);
    pushed_ = false;
  }
  // With pushed_ already false and the state not Pressed, this only sets the tint and starts no
  // new tween.
  ShowState();
}

void Button::PointerDown() {
  held_ = true;
  over_ = true;
  ShowState();
}

void Button::PointerOver(bool over) {
  if (!held_ || over == over_) return;
  over_ = over;
  ShowState();
}

bool Button::PointerUp(bool over) {
  if (!held_) return false;
  const bool click = over && interactable_;
  held_ = false;
  over_ = false;
  ShowState();
  return click;
}

Image* Button::graphic() {
  if (!targetGraphic) targetGraphic = GetComponent<Image>();
  return targetGraphic.get();
}

void Button::ShowState() {
  const State s = state();
  if (Image* image = graphic()) image->tint = tintOf(s);
  const bool push = s == State::Pressed;
  if (push == pushed_) return;
  // A press during the way back keeps the scale the first press began from.
  if (push && !scaleTween_.isActive()) restScale_ = transform().localScale();
  pushed_ = push;
  scaleTween_.Kill();
  // The target is worked out from restScale_, not the current scale: at rest 1 and pressedScale
  // 0.95, a second press caught at 0.97 still goes to 0.95, so quick taps do not shrink the button
  // further.
  const Vector3 to = push ? restScale_ * pressedScale : restScale_;
  // The press answers the finger on real time, also while the game is held.
  scaleTween_ =
      Tweens().Scale(transform(), to, pressDuration).SetEase(Ease::OutQuad).SetUnscaledTime();
}

}  // namespace engine
