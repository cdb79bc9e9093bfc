#include "game/ui/reveal_burst.h"

#include "engine/core/scene_object.h"
#include "engine/fx/particle_system.h"

void RevealBurst::OnEnable() {
  if (auto* system = GetComponent<engine::ParticleSystem>()) system->Play(true);
}
