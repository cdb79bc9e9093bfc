#include "game/util/anchor_helpers.h"

#include <memory>
#include <utility>

#include "engine/core/ref.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"

namespace ExtensionMethods {

namespace {

using engine::RectTransform;
using engine::Tween;
using engine::Vector2;

// What one slide holds on to until its tween ends.
struct Slide {
  engine::Ref<RectTransform> rt;
  Vector2 startAnchorMin;
  Vector2 targetAnchorMin;
  Vector2 startAnchorMax;
  Vector2 targetAnchorMax;
  SlideCallback callback;

  void Place(float v) const {
    if (!rt) return;
    rt->SetAnchorMin(startAnchorMin + (targetAnchorMin - startAnchorMin) * v);
    rt->SetAnchorMax(startAnchorMax + (targetAnchorMax - startAnchorMax) * v);
  }
  void Finish() const {
    if (rt) {
      rt->SetAnchorMin(targetAnchorMin);
      rt->SetAnchorMax(targetAnchorMax);
    }
    if (callback) callback();
  }
};

Tween SlideTo(RectTransform& rt, Vector2 targetMin, Vector2 targetMax, float time,
              SlideCallback callback) {
  auto slide = std::make_shared<Slide>(
      Slide{rt, rt.anchorMin(), targetMin, rt.anchorMax(), targetMax, std::move(callback)});
  if (time == 0.0f) {
    slide->Finish();
    return {};
  }
  // The value is not clamped, so an overshooting ease carries the element past its target.
  return engine::Tweens()
      .Value(0.0f, 1.0f, time, [slide](float v) { slide->Place(v); })
      .SetTarget(rt.sceneObject())
      .OnComplete([slide] { slide->Finish(); });
}

Tween SlideBy(RectTransform& rt, Vector2 direction, float offset, float time,
              SlideCallback callback) {
  const Vector2 shift = direction * offset;
  return SlideTo(rt, rt.anchorMin() + shift, rt.anchorMax() + shift, time, std::move(callback));
}

}  // namespace

Tween newMoveLeft(RectTransform& rt, float offset, float _transitionTime, SlideCallback callback) {
  return SlideBy(rt, {-1.0f, 0.0f}, offset, _transitionTime, std::move(callback));
}

Tween newMoveRight(RectTransform& rt, float offset, float _transitionTime, SlideCallback callback) {
  return SlideBy(rt, {1.0f, 0.0f}, offset, _transitionTime, std::move(callback));
}

Tween newMoveUp(RectTransform& rt, float offset, float _transitionTime, SlideCallback callback) {
  return SlideBy(rt, {0.0f, 1.0f}, offset, _transitionTime, std::move(callback));
}

Tween newMoveDown(RectTransform& rt, float offset, float _transitionTime, SlideCallback callback) {
  return SlideBy(rt, {0.0f, -1.0f}, offset, _transitionTime, std::move(callback));
}

Tween newMoveAbsolute(RectTransform& rt, Vector2 absoluteBottomLeftPos, float _transitionTime,
                      SlideCallback callback) {
  return SlideTo(rt, absoluteBottomLeftPos, absoluteBottomLeftPos + Vector2{1.0f, 1.0f},
                 _transitionTime, std::move(callback));
}

Tween moveLeft(RectTransform& rt, float leftOffset, float transitionTime) {
  return engine::AnchorPosX(rt, rt.anchoredPosition().x - leftOffset, transitionTime)
      .SetEase(engine::Ease::InOutBack);
}

Tween moveRight(RectTransform& rt, float rightOffset, float transitionTime) {
  return engine::AnchorPosX(rt, rt.anchoredPosition().x + rightOffset, transitionTime)
      .SetEase(engine::Ease::InOutBack);
}

Tween moveUp(RectTransform& rt, float upOffset, float transitionTime) {
  return engine::AnchorPosY(rt, rt.anchoredPosition().y + upOffset, transitionTime)
      .SetEase(engine::Ease::InOutBack);
}

Tween moveDown(RectTransform& rt, float downOffset, float transitionTime) {
  return engine::AnchorPosY(rt, rt.anchoredPosition().y - downOffset, transitionTime)
      .SetEase(engine::Ease::InOutBack);
}

}  // namespace ExtensionMethods
