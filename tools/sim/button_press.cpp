/*
 * Finds where a button shows on the screen and taps it through the input queue. PressIfShown first
 * asks CanPress, which takes the point from ScreenPointOf and casts a ray through the interface
 * there; the press and release are queued only if the image hit belongs to the button. The engine
 * has to tick afterwards for the tap to have an effect.
 */
#include "tools/sim/button_press.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/input/input_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace button_press {

namespace {

bool IsWithin(const engine::Transform& inner, const engine::Transform& outer) {
  // Starts at inner itself, so an image on the button's own object counts.
  for (const engine::Transform* t = &inner; t; t = t->parent()) {
    if (t == &outer) return true;
  }
  return false;
}

}  // namespace

engine::Vector2 ScreenPointOf(const engine::Button& button) {
  const auto* rect = button.sceneObject().GetComponent<engine::RectTransform>();
  const engine::Canvas* canvas = rect ? rect->canvas() : nullptr;
  // Off the screen on purpose: CanPress then rejects a button without a rect or canvas.
  if (!rect || !canvas) return {-1.0f, -1.0f};
  return canvas->CanvasToScreen(rect->worldRect().center());
}

bool CanPress(const engine::Ref<engine::Button>& ref) {
  const engine::Button* button = ref.get();
  if (!button || !button->interactable() || !button->sceneObject().activeInHierarchy()) {
    return false;
  }
  // A player taps only what is on the screen.
  const engine::Vector2 at = ScreenPointOf(*button);
  const engine::Engine& running = engine::Engine::current();
  if (at.x < 0.0f || at.y < 0.0f || at.x > static_cast<float>(running.screenWidth()) ||
      at.y > static_cast<float>(running.screenHeight())) {
    return false;
  }
  const engine::Image* hit = engine::InterfaceEvents().Raycast(at);
  // An image on a child of the button counts as the button.
  return hit && IsWithin(hit->transform(), button->transform());
}

bool PressIfShown(const engine::Ref<engine::Button>& button) {
  if (!CanPress(button)) return false;
  const engine::Vector2 at = ScreenPointOf(*button);
  engine::InputSystem& input = engine::Inputs();
  input.PushPointerDown(at);
  input.PushPointerUp(at);
  return true;
}

}  // namespace button_press
