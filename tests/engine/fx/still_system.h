#pragma once

#include <functional>

#include "engine/core/world.h"
#include "engine/fx/particle_system.h"

namespace fx_test {

// A still, one-shot system that emits nothing unless told: no rate, speed or spread, ten
// seconds of life, a fixed seed. `configure` runs before it wakes.
inline engine::ParticleSystem& MakeStillSystem(
    const std::function<void(engine::ParticleSystem&)>& configure = {},
    engine::Transform* parent = nullptr, const char* name = "Fx") {
  engine::SceneObject& object = engine::CreateObject(name, parent);
  object.SetActive(false);
  auto& system = object.AddComponent<engine::ParticleSystem>();
  system.playOnAwake = false;
  system.looping = false;
  system.duration = 10.0f;
  system.rateOverTime = 0.0f;
  system.startSpeed = 0.0f;
  system.startLifetime = 10.0f;
  system.shapeRadius = 0.0f;
  system.useAutoRandomSeed = false;
  if (configure) configure(system);
  object.SetActive(true);
  return system;
}

}  // namespace fx_test
