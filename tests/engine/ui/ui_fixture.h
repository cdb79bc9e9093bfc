#pragma once

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/must.h"
#include "tests/support/ui_canvas.h"

namespace ui_test {

using engine::Rect;
using engine::RectTransform;
using engine::Vector2;

// Interface trees on the default 1080 x 1920 screen, where a canvas unit is one pixel, and
// pointer events to go with them.
class UiTest : public support::EngineTest {
 protected:
  RectTransform& MakeCanvas(int sortOrder = 0, const char* name = "Canvas") {
    RectTransform& rect = support::MakeCanvas(name);
    support::Must(rect.GetComponent<engine::Canvas>()).sortOrder = sortOrder;
    return rect;
  }
  // An image over `area` of its parent: corners in the parent's units from its lower left.
  engine::Image& Box(RectTransform& parent, const char* name, Rect area) {
    engine::SceneObject& o = engine::CreateObject(name, &parent.transform());
    RectTransform& rect = o.AddComponent<RectTransform>();
    rect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    rect.SetPivot({0.0f, 0.0f});
    rect.SetAnchoredPosition(area.min);
    rect.SetSizeDelta(area.size());
    return o.AddComponent<engine::Image>();
  }
  engine::Button& MakeButton(RectTransform& parent, const char* name, Rect area) {
    return Box(parent, name, area).sceneObject().AddComponent<engine::Button>();
  }
  static RectTransform& RectOf(const engine::Component& c) {
    return support::Must(c.GetComponent<RectTransform>());
  }

  engine::InputSystem& Input() { return engine.Module<engine::InputSystem>(); }
  void Press(Vector2 at) { Input().PushPointerDown(at); }
  void Release(Vector2 at) { Input().PushPointerUp(at); }
  void Move(Vector2 at) { Input().PushPointerMove(at); }
};

}  // namespace ui_test
