#include "game/presentation/particles_manager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/single_instance.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "game/presentation/confetti.h"

using engine::ParticleSystem;
using engine::SceneObject;

void ParticlesManager::ParticlePool::InitializePool(engine::Transform& _parentTransform) {
  poolIndex = 0;
  parentTransform = _parentTransform;
  // Content promises at least one copy; a pool of none would have no slot to spawn from.
  pool.assign(static_cast<std::size_t>(std::max(poolSize, 1)), nullptr);
  for (auto& slot : pool) {
    SceneObject& copy = engine::Instantiate(*particlePrefab);
    ParticleSystem* system = copy.GetComponent<ParticleSystem>();
    if (!system) {
      engine::Log::Error("particle pool '", name, "': its template has no particle system");
      engine::Destroy(copy);
      continue;
    }
    slot = system;
    system->Simulate(engine::Time::fixedDeltaTime(), true, true, true);
    system->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    system->Clear();
    copy.transform().SetParent(&_parentTransform, true);
  }
}

ParticleSystem& ParticlesManager::ParticlePool::SpawnParticles(engine::Vector3 pos) {
  auto& slot = pool[static_cast<std::size_t>(poolIndex)];
  if (!slot) slot = engine::Instantiate(*particlePrefab).GetComponent<ParticleSystem>();
  ParticleSystem& system = *slot;
  engine::Transform& placed = system.transform();
  placed.SetLocalScale(particlePrefab->transform().localScale());
  placed.SetRotation(particlePrefab->transform().rotation());
  placed.SetPosition(pos);
  // An effect in the level's colours takes them now, before its first particle is born.
  if (auto* palette = system.GetComponent<LevelPalette>()) palette->Apply();
  system.Play(true);
  poolIndex = poolIndex + 1 < static_cast<int>(pool.size()) ? poolIndex + 1 : 0;
  return system;
}

ParticlesManager* ParticlesManager::Instance() {
  if (!instance) {
    if (SceneObject* resource = engine::LoadTemplate("ParticlesManager")) {
      // The copy's Awake has registered it already; this only makes the result plain.
      instance = engine::Instantiate(*resource).GetComponent<ParticlesManager>();
    }
  }
  return instance.get();
}

ParticleSystem* ParticlesManager::SpawnParticle(const std::string& _name, engine::Vector3 _pos) {
  for (ParticlePool& record : pools) {
    if (record.name == _name) return &record.SpawnParticles(_pos);
  }
  engine::Log::Error("Particle Sytem with ", _name, " not found.");
  return nullptr;
}

void ParticlesManager::Awake() {
  if (!engine::KeepSingleInstance(instance, *this)) return;
  for (ParticlePool& record : pools) record.InitializePool(transform());
}
