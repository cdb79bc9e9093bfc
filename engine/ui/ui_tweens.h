#pragma once

#include "engine/tween/tween.h"

namespace engine {

class RectTransform;

// Tweens of the interface model, registered on the element's object, so Kill(object) reaches
// them and a destroyed element ends them silently. Each takes its start value when it starts.
Tween AnchorPosX(RectTransform& rect, float to, float duration);
Tween AnchorPosY(RectTransform& rect, float to, float duration);

}  // namespace engine
