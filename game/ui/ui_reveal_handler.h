#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace engine {
class ParticleSystem;
class RectTransform;
class SceneObject;
}  // namespace engine

// One element of a panel's reveal: hidden in a start state when the panel starts to open, then
// brought back into its laid-out state by sliding its anchored position a whole canvas width or
// height, scaling up from zero or fading in, with an optional particle burst when it arrives.
class UIRevealHandler : public engine::Component {
 public:
  enum class RevealType : std::int32_t {
    MoveLeft = 0,
    MoveRight = 1,
    MoveUp = 2,
    MoveDown = 3,
    ScaleUp = 4,
    FadeIn = 5,
  };

  RevealType revealType = RevealType::MoveLeft;
  // A template whose root carries a particle system; the element plays its own copy of it when
  // its reveal has ended. May be empty.
  engine::Ref<engine::SceneObject> revealParticles;
  // Seconds.
  float transitionTime = 0.3f;
  // Used by the MoveLeft slide and the fade; the other slides always ease in-out back.
  engine::Ease easingCurve = engine::Ease::InOutBack;

  // Puts the element into its hidden start state: the state takes effect at the tween service's
  // next step, on the element already switched off.
  void PrepareForReveal();
  // Switches the element on and starts its reveal; the handle of the reveal, or none for a kind
  // outside RevealType.
  engine::Tween Reveal();

 protected:
  void Awake() override;

 private:
  // Starts one tween from the alpha at the moment of the call.
  engine::Tween fadeTo(engine::RectTransform& rect, float targetAlpha, float _transitionTime);
  // How far the slides go: the controller's measure of the screen (UIManager::screen).
  engine::Vector2 ScreenSize() const;
  // The element's rectangle, taken now if the element has not woken yet; null with a warning
  // when it has none.
  engine::RectTransform* Rect();

  engine::Ref<engine::ParticleSystem> ps;
  engine::Ref<engine::RectTransform> rt;
  float originalAlphaVal = 1.0f;
  engine::Vector2 restPosition_{0.0f, 0.0f};  // where a slide ends: the element's place when built
};
