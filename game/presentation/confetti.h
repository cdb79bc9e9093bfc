#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/math/color.h"

#include "game/levels/effects_content.h"

namespace engine {
class ParticleSystem;
}

// Names the content of the particle manager: the loader of the template "ParticlesManager",
// whose manager holds the pool "ConfettiBlast" of the win confetti, made as `effects` says (it
// must outlive the engine's templates). Call once per engine, before ParticlesManager::Instance
// is first read.
void RegisterParticlesTemplate(const EffectsStyle& effects);

// Sets `system` up as a one-shot burst of `paper` in the fallback palette, emitting along its
// forward, or of `glints` all round; both wait to be played.
void SetUpPaper(engine::ParticleSystem& system, const EffectsStyle::Paper& paper,
                const EffectsStyle& effects);
void SetUpGlints(engine::ParticleSystem& system, const EffectsStyle::Glints& glints);

// On an effect's root: before each play the particle system beside it takes the palette of the
// level being played (its theme's), so the confetti is in the level's colours.
class LevelPalette : public engine::Component {
 public:
  const EffectsStyle* effects = nullptr;

  // Sets the palette from the level of the match in play; with no match, the fallback palette.
  void Apply();
};
