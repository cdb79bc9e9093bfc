#include "tools/sim/match_bot.h"

#include "engine/input/input_system.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "game/board/board.h"
#include "game/match/board_manager.h"
#include "game/presentation/camera_controller.h"
#include "game/ui/ui_manager.h"
#include "tools/sim/button_press.h"

engine::Vector2 MatchBot::ScreenPointOf(const BoardColumn& column) {
  const engine::Vector3 centre = column.transform().TransformPoint(column.boxCollider->center);
  const engine::Vector3 screen = CameraController::Instance->mainCam->WorldToScreenPoint(centre);
  return {screen.x, screen.y};
}

bool MatchBot::Act() {
  const std::optional<engine::Vector2> at = NextTap();
  if (!at) return false;
  engine::InputSystem& input = engine::Inputs();
  input.PushPointerDown(*at);
  input.PushPointerUp(*at);
  return true;
}

std::optional<engine::Vector2> MatchBot::NextTap() {
  // An item the user unlocks is claimed with a tap as soon as the claim button shows; a tap
  // before the item has arrived does nothing, so, like a player, the bot taps again after a
  // while if the button is still there.
  UIManager* ui = UIManager::Instance.get();
  if (ui && button_press::CanPress(ui->claimItemButton)) {
    if (framesSinceClaim_++ % kClaimAgainFrames == 0) {
      return button_press::ScreenPointOf(*ui->claimItemButton);
    }
  } else {
    framesSinceClaim_ = 0;
  }
  BoardManager* match = BoardManager::Instance.get();
  if (!match || !match->enabled() || !match->IsPlayerTurn() || !match->currentTile ||
      match->state != BoardManager::State::WaitingForPlayerInput || !CameraController::Instance ||
      !CameraController::Instance->mainCam) {
    return std::nullopt;
  }
  BoardColumn* choice = match->PlayerBoard()->GetColumnForInsertingTile(*match->currentTile);
  if (!choice) return std::nullopt;
  return ScreenPointOf(*choice);
}
