#pragma once

#include "engine/core/ref.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_service.h"

namespace engine {

class RectTransform;

// Tweens of the interface model, registered on the element's object, so Kill(object) reaches
// them and a destroyed element ends them silently. Each takes its start value when it starts.
Tween AnchorPosX(RectTransform& rect, float to, float duration);
Tween AnchorPosY(RectTransform& rect, float to, float duration);

// Tweens the alpha of a graphic (an Image or a Text) to `to`.
template <class Graphic>
Tween FadeAlpha(Graphic& graphic, float to, float duration) {
  const Ref<Graphic> g(graphic);
  return Tweens().Property(
      graphic.sceneObject(), [g] { return g ? g->alpha() : 0.0f; },
      [g](float a) {
        if (g) g->SetAlpha(a);
      },
      to, duration);
}

}  // namespace engine
