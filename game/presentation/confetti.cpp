#include "game/presentation/confetti.h"

#include <algorithm>
#include <string_view>

#include "engine/core/world.h"
#include "engine/fx/particle_system.h"
#include "engine/math/quaternion.h"
#include "game/levels/effects_content.h"
#include "game/levels/level_data.h"
#include "game/match/board_manager.h"
#include "game/presentation/particles_manager.h"

using engine::ParticleSystem;
using engine::SceneObject;

namespace {

// Two copies: a win plays one, and a quick second win still finds one free while the first
// is still falling.
constexpr int kConfettiPoolSize = 2;

// A burst of paper quads thrown up and out, turning over and swaying as they drift down, with a
// quick flash of glints at the heart of it.
SceneObject& BuildConfetti(const EffectsStyle& effects) {
  SceneObject& root = engine::CreateTemplate("ConfettiBlast");
  // Faces up: the cone's forward is the world's up.
  root.transform().SetRotation(engine::AngleAxis(-90.0f, engine::vec3::right));
  root.AddComponent<LevelPalette>().effects = &effects;
  auto& confetti = root.AddComponent<ParticleSystem>();
  SetUpPaper(confetti, effects.confetti, effects);
  confetti.shapeRadius = 0.5f;
  SceneObject& sparkleObject = engine::CreateObject("Sparkles", &root.transform());
  auto& sparkles = sparkleObject.AddComponent<ParticleSystem>();
  SetUpGlints(sparkles, effects.sparkles);
  sparkles.shapeRadius = 0.3f;
  return root;
}

}  // namespace

void SetUpPaper(ParticleSystem& system, const EffectsStyle::Paper& paper,
                const EffectsStyle& effects) {
  system.playOnAwake = false;
  system.looping = false;
  system.duration = paper.lifetime.max;
  system.startLifetime = paper.lifetime;
  system.startSpeed = paper.speed;
  system.startSize = paper.size;
  system.startRotation = {0.0f, 360.0f};
  system.angularVelocity = paper.spin;
  system.tumbleSpeed = paper.tumble;
  system.flutterAmplitude = paper.flutterAmplitude;
  system.flutterFrequency = paper.flutterFrequency;
  system.startColors = effects.fallback;
  system.startColor = engine::colors::white;
  system.colorOverLifetime = engine::ColorOverLifetime::Constant;
  system.gravityModifier = paper.gravity;
  system.drag = paper.drag;
  system.rateOverTime = 0.0f;
  system.bursts = {{0.0f, paper.count}};
  system.shape = engine::EmitterShape::Cone;
  system.shapeAngle = paper.spreadDegrees;
  system.shapeRadius = 0.0f;
  system.maxParticles = paper.count;
  system.renderShape = engine::MeshShape::Quad;
}

void SetUpGlints(ParticleSystem& system, const EffectsStyle::Glints& glints) {
  system.playOnAwake = false;
  system.looping = false;
  system.duration = 0.5f;
  system.startLifetime = glints.lifetime;
  system.startSpeed = glints.speed;
  system.startSize = glints.size;
  system.startRotation = {0.0f, 90.0f};
  system.angularVelocity = {-360.0f, 360.0f};
  system.startColor = glints.color;
  system.colorOverLifetime = engine::ColorOverLifetime::FadeAlpha;
  system.drag = 2.0f;
  system.rateOverTime = 0.0f;
  system.bursts = {{0.0f, glints.count}};
  system.shape = engine::EmitterShape::Sphere;
  system.shapeRadius = 0.0f;
  system.maxParticles = std::max(glints.count, 1);
  system.renderShape = engine::MeshShape::Quad;
}

void LevelPalette::Apply() {
  auto* system = GetComponent<ParticleSystem>();
  if (!system || !effects) return;
  std::string_view theme;
  if (const BoardManager* board = BoardManager::Instance.get()) {
    if (const LevelData* level = board->LevelData()) theme = level->theme;
  }
  system->startColors = effects->PaletteOf(theme);
}

void RegisterParticlesTemplate(const EffectsStyle& effects) {
  engine::RegisterTemplateLoader("ParticlesManager", [&effects]() -> SceneObject& {
    SceneObject* confetti = engine::FindTemplate("ConfettiBlast");
    if (!confetti) confetti = &BuildConfetti(effects);
    SceneObject& root = engine::CreateTemplate("ParticlesManager");
    auto& manager = root.AddComponent<ParticlesManager>();
    ParticlesManager::ParticlePool pool;
    pool.name = "ConfettiBlast";
    pool.particlePrefab = *confetti;
    pool.poolSize = kConfettiPoolSize;
    manager.pools.push_back(pool);
    return root;
  });
}
