#include "engine/ui/ui_tweens.h"

#include "engine/core/ref.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/rect_transform.h"

namespace engine {

Tween AnchorPosX(RectTransform& rect, float to, float duration) {
  const Ref<RectTransform> r(rect);
  return Tweens().Property(
      rect.sceneObject(), [r] { return r ? r->anchoredPosition().x : 0.0f; },
      [r](float x) {
        if (r) r->SetAnchoredPositionX(x);
      },
      to, duration);
}

Tween AnchorPosY(RectTransform& rect, float to, float duration) {
  const Ref<RectTransform> r(rect);
  return Tweens().Property(
      rect.sceneObject(), [r] { return r ? r->anchoredPosition().y : 0.0f; },
      [r](float y) {
        if (r) r->SetAnchoredPositionY(y);
      },
      to, duration);
}

}  // namespace engine
