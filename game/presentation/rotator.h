#pragma once

#include "engine/core/component.h"
#include "engine/math/bounds.h"
#include "engine/math/vector.h"

// Spins its object at a constant rate, either about its own pivot or about the centre of what
// its tree draws (for art whose pivot is not at its middle, such as rays behind a picture). It
// asks for every next frame while it turns.
class Rotator : public engine::Component {
 public:
  // In the object's own axes: per-axis rate factors about the pivot, or the direction of the axis
  // through the bounds centre (its length does not matter there).
  engine::Vector3 rotationAxis{0.0f};
  // Degrees per second.
  float rotationSpeed = 360.0f;
  bool rotateAroundBoundsCenter = false;
  // The drawn bounds of the latest frame, when spinning about their centre.
  engine::Bounds b;

 protected:
  void Update() override { Rotate(); }

 private:
  void Rotate();

  bool warned_ = false;
};
