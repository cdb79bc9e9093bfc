#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/render/sprite.h"

namespace engine {

// The shapes the renderer can draw, each one unit across (a unit cube, sphere and so on) before
// the object's scale.
enum class MeshShape : std::uint8_t { Box, RoundedBox, Sphere, Capsule, Cylinder, Quad, Arrow };

// Draws one of the shapes in a colour, optionally with a sprite on its top face (+y).
class MeshRenderer : public Component {
 public:
  MeshShape shape = MeshShape::Box;
  Color color;
  const Sprite* topSprite = nullptr;
  // Corner radius of a rounded box, as a fraction of its smallest side.
  float roundness = 0.15f;

 protected:
  // The renderer draws the mesh renderers that are on (see RenderWorld).
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
