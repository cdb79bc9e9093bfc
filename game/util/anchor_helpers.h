#pragma once

#include <functional>

#include "engine/math/vector.h"
#include "engine/tween/tween.h"

namespace engine {
class RectTransform;
}

// The anchor slides of the shared helper collection: interface elements enter and leave by whole
// parent sizes. The newMove family moves both anchors (1 is one parent width or height); with a
// duration of 0 it moves at once, calls `callback` before it returns and returns an empty handle.
// Otherwise it returns a linear value tween registered on the element's object, which ends
// exactly on the target anchors and then calls `callback`; callers add an ease to it. A slide
// started during another starts from the anchors of that moment, and each ends on its own target.
namespace ExtensionMethods {

using SlideCallback = std::function<void()>;

engine::Tween newMoveLeft(engine::RectTransform& rt, float offset, float _transitionTime,
                          SlideCallback callback = {});
engine::Tween newMoveRight(engine::RectTransform& rt, float offset, float _transitionTime,
                           SlideCallback callback = {});
engine::Tween newMoveUp(engine::RectTransform& rt, float offset, float _transitionTime,
                        SlideCallback callback = {});
engine::Tween newMoveDown(engine::RectTransform& rt, float offset, float _transitionTime,
                          SlideCallback callback = {});
// Puts the lower-left anchor at absoluteBottomLeftPos and the upper-right one parent size beyond
// it, whatever the element's anchor span was.
engine::Tween newMoveAbsolute(engine::RectTransform& rt, engine::Vector2 absoluteBottomLeftPos,
                              float _transitionTime, SlideCallback callback = {});

// Tween one axis of the anchored position by an offset in canvas units, ease in-out back.
engine::Tween moveLeft(engine::RectTransform& rt, float leftOffset, float transitionTime);
engine::Tween moveRight(engine::RectTransform& rt, float rightOffset, float transitionTime);
engine::Tween moveUp(engine::RectTransform& rt, float upOffset, float transitionTime);
engine::Tween moveDown(engine::RectTransform& rt, float downOffset, float transitionTime);

}  // namespace ExtensionMethods
