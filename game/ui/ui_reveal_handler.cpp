#include "game/ui/ui_reveal_handler.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/fx/particle_system.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"
#include "game/ui/ui_manager.h"
#include "game/util/anchor_helpers.h"

using engine::Log;
using engine::RectTransform;
using engine::Tween;

void UIRevealHandler::Awake() {
  rt = sceneObject().GetComponent<RectTransform>();
  if (const RectTransform* rect = rt.get()) restPosition_ = rect->anchoredPosition();
  if (revealType == RevealType::FadeIn) {
    if (const auto* image = sceneObject().GetComponent<engine::Image>()) {
      originalAlphaVal = image->alpha();
    }
  }
  if (const engine::SceneObject* particles = revealParticles.get()) {
    engine::SceneObject& copy = engine::Instantiate(*particles);
    ps = copy.GetComponent<engine::ParticleSystem>();
    copy.transform().SetParent(&transform(), /*worldPositionStays=*/true);
    copy.transform().SetLocalPosition(engine::vec3::zero);
    if (engine::ParticleSystem* system = ps.get()) {
      system->Stop();
    } else {
      Log::Warning("UIRevealHandler on '", sceneObject().name(), "': revealParticles '",
                   particles->name(), "' has no particle system");
    }
  }
}

RectTransform* UIRevealHandler::Rect() {
  if (!rt) rt = sceneObject().GetComponent<RectTransform>();
  if (!rt) {
    Log::Warning("UIRevealHandler on '", sceneObject().name(), "' has no interface rectangle");
  }
  return rt.get();
}

engine::Vector2 UIRevealHandler::ScreenSize() const {
  if (UIManager::screen.x > 0.0f && UIManager::screen.y > 0.0f) return UIManager::screen;
  // Before the controller has measured it, or with none: the element's own canvas.
  const engine::Canvas* canvas = rt ? rt->canvas() : nullptr;
  return canvas ? canvas->size() : engine::Vector2{1080.0f, 1920.0f};
}

void UIRevealHandler::PrepareForReveal() {
  if (RectTransform* rect = Rect()) {
    // A screen's width or height away from where it rests, whichever way it comes in from.
    const engine::Vector2 screen = ScreenSize();
    switch (revealType) {
      case RevealType::MoveLeft:
        engine::AnchorPosX(*rect, restPosition_.x + screen.x, 0.0f);
        break;
      case RevealType::MoveRight:
        engine::AnchorPosX(*rect, restPosition_.x - screen.x, 0.0f);
        break;
      case RevealType::MoveUp:
        engine::AnchorPosY(*rect, restPosition_.y - screen.y, 0.0f);
        break;
      case RevealType::MoveDown:
        engine::AnchorPosY(*rect, restPosition_.y + screen.y, 0.0f);
        break;
      case RevealType::ScaleUp:
        engine::Tweens().Scale(rect->transform(), engine::vec3::zero, 0.0f);
        break;
      case RevealType::FadeIn:
        fadeTo(*rect, 0.0f, 0.0f);
        break;
    }
  }
  sceneObject().SetActive(false);
}

Tween UIRevealHandler::Reveal() {
  // Switching on wakes an element that has never been shown, which sets up its particles.
  sceneObject().SetActive(true);
  if (ps) {
    engine::Tweens().DelayedCall(transitionTime, [system = ps] {
      if (engine::ParticleSystem* s = system.get()) s->Play();
    });
  }
  RectTransform* rect = Rect();
  if (!rect) return {};
  // The slides end where the element rests, however the screen changed shape since it was
  // put away.
  switch (revealType) {
    case RevealType::MoveLeft:
      return engine::AnchorPosX(*rect, restPosition_.x, transitionTime).SetEase(easingCurve);
    case RevealType::MoveRight:
      return engine::AnchorPosX(*rect, restPosition_.x, transitionTime)
          .SetEase(engine::Ease::InOutBack);
    case RevealType::MoveUp:
    case RevealType::MoveDown:
      return engine::AnchorPosY(*rect, restPosition_.y, transitionTime)
          .SetEase(engine::Ease::InOutBack);
    case RevealType::ScaleUp:
      return engine::Tweens().Scale(rect->transform(), engine::vec3::one, transitionTime);
    case RevealType::FadeIn:
      return fadeTo(*rect, originalAlphaVal, transitionTime);
  }
  return {};
}

Tween UIRevealHandler::fadeTo(RectTransform& rect, float targetAlpha, float _transitionTime) {
  auto* image = rect.sceneObject().GetComponent<engine::Image>();
  if (!image) {
    Log::Warning("UIRevealHandler on '", sceneObject().name(), "' fades but has no image");
    return {};
  }
  return engine::FadeAlpha(*image, targetAlpha, _transitionTime).SetEase(easingCurve);
}

