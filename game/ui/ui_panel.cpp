#include "game/ui/ui_panel.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/ui_animation.h"
#include "game/util/anchor_helpers.h"

using engine::Log;
using engine::RectTransform;
using engine::Tween;
using engine::Vector2;

namespace {

using Slide = Tween (*)(RectTransform&, float, float, ExtensionMethods::SlideCallback);

Slide SlideOf(UIPanel::Direction direction) {
  switch (direction) {
    case UIPanel::Direction::Up:
      return &ExtensionMethods::newMoveUp;
    case UIPanel::Direction::Down:
      return &ExtensionMethods::newMoveDown;
    case UIPanel::Direction::Left:
      return &ExtensionMethods::newMoveLeft;
    case UIPanel::Direction::Right:
      return &ExtensionMethods::newMoveRight;
  }
  return nullptr;
}

}  // namespace

UIPanel::UIPanel(const UIPanel& other)
    : Component(other),
      animationSeqeunce(other.animationSeqeunce),
      showMovementDirection(other.showMovementDirection),
      hideDirection(other.hideDirection),
      transitionTime(other.transitionTime),
      easingCurve(other.easingCurve),
      isOpen(other.isOpen),
      unscaledTime(other.unscaledTime),
      rt(other.rt),
      Opening(other.Opening),
      Closing(other.Closing),
      Closed(other.Closed) {}

Vector2 UIPanel::UnitVector(Direction direction) {
  switch (direction) {
    case Direction::Up:
      return {0.0f, 1.0f};
    case Direction::Down:
      return {0.0f, -1.0f};
    case Direction::Left:
      return {-1.0f, 0.0f};
    case Direction::Right:
      return {1.0f, 0.0f};
  }
  return {0.0f, 0.0f};
}

void UIPanel::Awake() {
  rt = GetComponent<RectTransform>();
}

void UIPanel::ShowPanel() {
  TogglePanel(transitionTime, true, {});
}

void UIPanel::HidePanel() {
  TogglePanel(transitionTime, false, {});
}

void UIPanel::TogglePanel(bool show, Callback callback) {
  TogglePanel(transitionTime, show, std::move(callback));
}

void UIPanel::TogglePanel(float _transitionTime, bool show, Callback callback) {
  if (show == isOpen) {
    if (callback) callback();
    return;
  }
  // This transition replaces any still under way; the old slide's end step must not run later.
  slide_.Kill();
  const std::uint32_t transition = ++transitions_;
  isOpen = show;
  const engine::Ref<UIPanel> self(this);
  Tween slide;
  if (show) {
    sceneObject().SetActive(true);
    if (Opening.hasListeners()) Opening.Invoke();
    // A listener that turned the panel round has started the transition that counts.
    if (transition != transitions_) return;
    slide = Movement(showMovementDirection, _transitionTime, [self, callback] {
      if (self) self->FinishOpening(callback);
    });
  } else {
    if (Closing.hasListeners()) Closing.Invoke();
    if (transition != transitions_) return;
    slide = Movement(hideDirection, _transitionTime, [self, callback] {
      if (self) self->FinishClosing(callback);
    });
  }
  // An instant transition has already ended, and its callback may have started the next one.
  if (transition == transitions_) slide_ = slide;
}

Tween UIPanel::Movement(MovementDirection direction, float _transitionTime, Callback callback) {
  if (RectTransform* rect = Rect()) {
    ExtensionMethods::newMoveAbsolute(*rect, UnitVector(direction.origin), 0.0f);
  }
  return MovementSubFunc(direction.moveToDir, _transitionTime, std::move(callback));
}

Tween UIPanel::Movement(Direction direction, float _transitionTime, Callback callback) {
  return MovementSubFunc(direction, _transitionTime, std::move(callback));
}

Tween UIPanel::MovementSubFunc(Direction direction, float _transitionTime, Callback callback) {
  RectTransform* rect = Rect();
  const Slide slideBy = SlideOf(direction);
  if (!rect || !slideBy) {
    if (!rect) {
      Log::Error("panel '", sceneObject().name(), "' has no interface rectangle to slide");
    } else {
      Log::Error("panel '", sceneObject().name(), "' has no direction ",
                 static_cast<std::int32_t>(direction), " to slide in");
    }
    // Nothing can move, but the panel still reaches its state and whoever waits still hears.
    if (callback) callback();
    return {};
  }
  const Tween slide = slideBy(*rect, 1.0f, _transitionTime, std::move(callback));
  if (_transitionTime != 0.0f) slide.SetEase(easingCurve).SetUnscaledTime(unscaledTime);
  return slide;
}

void UIPanel::FinishOpening(Callback callback) {
  if (IUIAnimationSequence* sequence = Sequence()) {
    sequence->PlayAction(std::move(callback));
    return;
  }
  if (callback) callback();
}

void UIPanel::FinishClosing(Callback callback) {
  if (IUIAnimationSequence* sequence = Sequence()) sequence->ResetObjects();
  sceneObject().SetActive(false);
  // Before the callback, which may open the panel again.
  if (Closed.hasListeners()) Closed.Invoke();
  if (callback) callback();
}

RectTransform* UIPanel::Rect() {
  if (RectTransform* rect = rt.get()) return rect;
  // A panel that has never been active has not woken yet, and closing it must still work.
  rt = GetComponent<RectTransform>();
  return rt.get();
}

IUIAnimationSequence* UIPanel::Sequence() const {
  engine::Component* component = animationSeqeunce.get();
  if (!component) return nullptr;
  auto* sequence = dynamic_cast<IUIAnimationSequence*>(component);
  if (!sequence) {
    Log::Error("panel '", sceneObject().name(), "' has a ", component->typeName(),
               " as its animation sequence, which cannot play as one");
  }
  return sequence;
}
