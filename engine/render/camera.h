#pragma once

#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/physics/ray.h"

namespace engine {

// A perspective camera looking along its object's +z. Screen points are in pixels of the
// application's screen, with the origin at the bottom left.
class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  LayerMask cullingMask = ~LayerMask{0};  // the layers it draws
  int depth = 0;                          // cameras draw in increasing depth
  Color backgroundColor{0.12f, 0.12f, 0.16f, 1.0f};
  // A camera drawn over another keeps what is there and clears only depth.
  bool clearDepthOnly = false;

  // Width over height of the screen.
  float aspect() const;
  // The ray from the near plane through a screen point.
  Ray ScreenPointToRay(Vector2 screenPoint) const;
  // The screen point of a world point; z is its distance in front of the camera (negative
  // behind it).
  Vector3 WorldToScreenPoint(Vector3 world) const;

 protected:
  // The renderer draws the cameras that are on (see RenderWorld).
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
