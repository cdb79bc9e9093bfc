#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

// The arrow on the table that spins to show whose turn it is.
class TurnArrow : public engine::Component {
 public:
  // The last arrow created.
  static inline engine::Ref<TurnArrow> Instance;

  // The spin's ease, set by the scene; unset, the spin runs linear like any tween.
  engine::Ease tweenType = engine::Ease::Linear;

  // Spins the arrow about the world's up axis for rotationTime seconds: three and a half turns to
  // point it the other way round (at the player) or three whole turns to leave it as it is.
  engine::Tween PlayRotationAnim(bool pointTowardsPlayer, float rotationTime);
  // Slides the arrow off to the left and switches it off.
  void Hide();

 protected:
  void Awake() override;
};
