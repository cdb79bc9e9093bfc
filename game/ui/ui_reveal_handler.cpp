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
#include "game/util/anchor_helpers.h"

using engine::Log;
using engine::RectTransform;
using engine::Tween;

void UIRevealHandler::Awake() {
  rt = sceneObject().GetComponent<RectTransform>();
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
  const engine::Canvas* canvas = rt ? rt->canvas() : nullptr;
  return canvas ? canvas->size() : engine::Vector2{1080.0f, 1920.0f};
}

void UIRevealHandler::PrepareForReveal() {
  if (RectTransform* rect = Rect()) {
    const engine::Vector2 screen = ScreenSize();
    switch (revealType) {
      case RevealType::MoveLeft:
        moveRight(*rect, screen.x, 0.0f);
        break;
      case RevealType::MoveRight:
        moveLeft(*rect, screen.x, 0.0f);
        break;
      case RevealType::MoveUp:
        moveDown(*rect, screen.y, 0.0f);
        break;
      case RevealType::MoveDown:
        moveUp(*rect, screen.y, 0.0f);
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
  const engine::Vector2 screen = ScreenSize();
  switch (revealType) {
    case RevealType::MoveLeft:
      return moveLeft(*rect, screen.x, transitionTime);
    case RevealType::MoveRight:
      return moveRight(*rect, screen.x, transitionTime);
    case RevealType::MoveUp:
      return moveUp(*rect, screen.y, transitionTime);
    case RevealType::MoveDown:
      return moveDown(*rect, screen.y, transitionTime);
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

Tween UIRevealHandler::moveLeft(RectTransform& rect, float leftOffset, float _transitionTime) {
  return ExtensionMethods::moveLeft(rect, leftOffset, _transitionTime).SetEase(easingCurve);
}

Tween UIRevealHandler::moveRight(RectTransform& rect, float rightOffset, float _transitionTime) {
  return ExtensionMethods::moveRight(rect, rightOffset, _transitionTime);
}

Tween UIRevealHandler::moveUp(RectTransform& rect, float upOffset, float _transitionTime) {
  return ExtensionMethods::moveUp(rect, upOffset, _transitionTime);
}

Tween UIRevealHandler::moveDown(RectTransform& rect, float downOffset, float _transitionTime) {
  return ExtensionMethods::moveDown(rect, downOffset, _transitionTime);
}
