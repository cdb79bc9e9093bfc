#include "game/presentation/confetti.h"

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
  const EffectsStyle::Confetti& paper = effects.confetti;
  SceneObject& root = engine::CreateTemplate("ConfettiBlast");
  // Faces up: the cone's forward is the world's up.
  root.transform().SetRotation(engine::AngleAxis(-90.0f, engine::vec3::right));
  auto& palette = root.AddComponent<LevelPalette>();
  palette.effects = &effects;
  auto& confetti = root.AddComponent<ParticleSystem>();
  confetti.playOnAwake = false;
  confetti.looping = false;
  confetti.duration = paper.lifetime.max;
  confetti.startLifetime = paper.lifetime;
  confetti.startSpeed = paper.speed;
  confetti.startSize = paper.size;
  confetti.startRotation = {0.0f, 360.0f};
  confetti.angularVelocity = paper.spin;
  confetti.tumbleSpeed = paper.tumble;
  confetti.flutterAmplitude = paper.flutterAmplitude;
  confetti.flutterFrequency = paper.flutterFrequency;
  confetti.startColors = paper.fallback;
  confetti.startColor = engine::colors::white;
  confetti.colorOverLifetime = engine::ColorOverLifetime::Constant;
  confetti.gravityModifier = paper.gravity;
  confetti.drag = paper.drag;
  confetti.rateOverTime = 0.0f;
  confetti.bursts = {{0.0f, paper.count}};
  confetti.shape = engine::EmitterShape::Cone;
  confetti.shapeAngle = paper.spreadDegrees;
  confetti.shapeRadius = 0.5f;
  confetti.maxParticles = paper.count;
  confetti.renderShape = engine::MeshShape::Quad;

  const EffectsStyle::Sparkles& glints = effects.sparkles;
  SceneObject& sparkleObject = engine::CreateObject("Sparkles", &root.transform());
  auto& sparkles = sparkleObject.AddComponent<ParticleSystem>();
  sparkles.playOnAwake = false;
  sparkles.looping = false;
  sparkles.duration = 0.5f;
  sparkles.startLifetime = glints.lifetime;
  sparkles.startSpeed = glints.speed;
  sparkles.startSize = glints.size;
  sparkles.startRotation = {0.0f, 90.0f};
  sparkles.angularVelocity = {-360.0f, 360.0f};
  sparkles.startColor = glints.color;
  sparkles.colorOverLifetime = engine::ColorOverLifetime::FadeAlpha;
  sparkles.drag = 2.0f;
  sparkles.rateOverTime = 0.0f;
  sparkles.bursts = {{0.0f, glints.count}};
  sparkles.shape = engine::EmitterShape::Sphere;
  sparkles.shapeRadius = 0.3f;
  sparkles.maxParticles = glints.count;
  sparkles.renderShape = engine::MeshShape::Quad;
  return root;
}

}  // namespace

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
