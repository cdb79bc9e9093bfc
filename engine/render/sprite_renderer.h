#pragma once

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/render/sprite.h"

namespace engine {

// Draws a sprite on a quad in the object's x-y plane, facing its -z (towards a camera that looks
// along +z), `size` world units across before the object's scale. Null draws nothing.
class SpriteRenderer : public Component {
 public:
  const Sprite* sprite = nullptr;
  Color color;
  Vector2 size{1.0f, 1.0f};

 protected:
  // The renderer draws the sprite renderers that are on (see RenderWorld).
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
