#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/vector.h"

// Bobs its object back and forth along offsetVector on a sine wave of the game time, about the
// local position it had when it was created. Two bobbers with the same settings stay in step
// whenever each was made. It asks for every next frame while it bobs.
class WaveMovement : public engine::Component {
 public:
  engine::Ref<engine::Transform> _transform;
  // The centre of the motion.
  engine::Vector3 originalLocalPos{0.0f};
  float amplitude = 1.0f;
  // Radians per second of game time.
  float frequency = 1.0f;
  // Direction and size of the motion in the parent's space; zero keeps the object still.
  engine::Vector3 offsetVector{0.0f};

 protected:
  void Awake() override;
  void Update() override;

 private:
  bool warned_ = false;
};
