#include "game/presentation/turn_light.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/render/mesh_renderer.h"
#include "game/match/board_manager.h"

namespace {

float Toward(float now, float target, float step) {
  return now < target ? std::min(now + step, target) : std::max(now - step, target);
}

engine::Color Mix(engine::Color a, engine::Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a};
}

}  // namespace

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
}
