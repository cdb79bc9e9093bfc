#pragma once

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace support {

// A root canvas on the engine's screen (1080 x 1920 unless a test sets another): its rectangle.
inline engine::RectTransform& MakeCanvas(const char* name = "Canvas") {
  engine::SceneObject& o = engine::CreateObject(name);
  engine::RectTransform& rect = o.AddComponent<engine::RectTransform>();
  o.AddComponent<engine::Canvas>();
  return rect;
}

}  // namespace support
