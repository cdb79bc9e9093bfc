#include "game/presentation/turn_light.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/render/mesh_renderer.h"
#include "game/match/board_manager.h"
#include "game/presentation/character.h"

namespace {

float Toward(float now, float target, float step) {
  return now < target ? std::min(now + step, target) : std::max(now - step, target);
}

engine::Color Mix(engine::Color a, engine::Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a};
}

engine::SceneObject* ObjectOf(const Character* character) {
  return character ? &character->sceneObject() : nullptr;
}

}  // namespace

engine::Color TurnLight::CharacterColor(engine::Color rest, float own, float other) const {
  const engine::Color lit = Mix(rest, {1.0f, 1.0f, 1.0f, rest.a}, characterLift * own);
  return Mix(lit, {0.0f, 0.0f, 0.0f, rest.a}, characterShade * other);
}

bool TurnLight::LitCharacter::Follow(engine::SceneObject* character) {
  if (character == who.get()) return false;
  who = character;
  parts.clear();
  if (!character) return true;
  // Made once, coloured once: what each part shows now is its own colour.
  std::vector<engine::MeshRenderer*> found;
  character->GetComponentsInChildren(found, true);
  for (engine::MeshRenderer* part : found) parts.emplace_back(part, part->color);
  return true;
}

void TurnLight::LitCharacter::Light(const TurnLight& light, float own, float other) const {
  for (const auto& [part, rest] : parts) {
    if (engine::MeshRenderer* renderer = part.get()) {
      renderer->color = light.CharacterColor(rest, own, other);
    }
  }
}

void TurnLight::LateUpdate() {
  const BoardManager* match = BoardManager::Instance.get();
  const BoardManager::Turn turn = match ? match->ShownTurn() : BoardManager::Turn::Nobody;
  const float step = fadeSeconds > 0.0f ? engine::Time::deltaTime() / fadeSeconds : 1.0f;
  user_ = Toward(user_, turn == BoardManager::Turn::User ? 1.0f : 0.0f, step);
  computer_ = Toward(computer_, turn == BoardManager::Turn::Computer ? 1.0f : 0.0f, step);
  if (engine::MeshRenderer* tray = userTray.get()) {
    tray->color = Mix(restColor, userColor, strength * user_);
  }
  if (engine::MeshRenderer* tray = computerTray.get()) {
    tray->color = Mix(restColor, computerColor, strength * computer_);
  }
  const bool userChanged = userCharacter_.Follow(match ? ObjectOf(match->ourCharacter()) : nullptr);
  const bool computerChanged =
      computerCharacter_.Follow(match ? ObjectOf(match->enemyCharacter()) : nullptr);
  // A character is some fifty parts: they are coloured again only when the light moves.
  if (!userChanged && !computerChanged && user_ == litUser_ && computer_ == litComputer_) return;
  litUser_ = user_;
  litComputer_ = computer_;
  userCharacter_.Light(*this, user_, computer_);
  computerCharacter_.Light(*this, computer_, user_);
}
