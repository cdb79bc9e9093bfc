#pragma once

#include <cstdint>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/ui_animation_action.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/must.h"
#include "tests/support/ui_canvas.h"

namespace support {

// A 1080 x 1920 canvas holding one full-size panel, and elements laid out in its middle.
class UITest : public EngineTest {
 protected:
  UITest() {
    panel = &engine::CreateObject("Panel", &MakeCanvas().transform());
    panel->AddComponent<engine::RectTransform>().Stretch();
  }

  // An element of the panel with an image, switched off so that the caller can add and set up
  // its components before it wakes. Anchors (0.25, 0.25)-(0.75, 0.75), anchored at (0, 0).
  engine::SceneObject& Element(const std::string& name, engine::SceneObject* parent = nullptr) {
    engine::SceneObject& object =
        engine::CreateObject(name, &(parent ? parent : panel)->transform());
    object.SetActive(false);
    object.AddComponent<engine::RectTransform>().SetAnchors(kMin, kMax);
    object.AddComponent<engine::Image>();
    return object;
  }

  // An element with an action, woken (and so hidden) as content would leave it.
  UIAnimationAction& Action(const std::string& name, UIAnimationAction::AnimationAction kind,
                            UIActionType type, float transitionTime, float branchTime = 0.1f,
                            engine::SceneObject* parent = nullptr) {
    engine::SceneObject& object = Element(name, parent);
    auto& action = object.AddComponent<UIAnimationAction>();
    action.animationAction = kind;
    action.actionType = type;
    action.SetTransitionTime(transitionTime);
    action.SetBranchTime(branchTime);
    object.SetActive(true);
    return action;
  }

  static engine::RectTransform& Rect(const engine::SceneObject& object) {
    return Must(object.GetComponent<engine::RectTransform>());
  }
  static engine::Image& ImageOf(const engine::SceneObject& object) {
    return Must(object.GetComponent<engine::Image>());
  }

  static std::int64_t Frame() { return engine::Time::frameCount(); }

  static constexpr engine::Vector2 kMin{0.25f, 0.25f};
  static constexpr engine::Vector2 kMax{0.75f, 0.75f};
  engine::SceneObject* panel = nullptr;
};

}  // namespace support
