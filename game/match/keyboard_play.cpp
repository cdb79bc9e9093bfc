#include "game/match/keyboard_play.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/board/board.h"
#include "game/board/board_column.h"
#include "game/match/board_manager.h"
#include "game/presentation/camera_controller.h"
#include "game/ui/ui_manager.h"

namespace {

constexpr std::array<engine::Key, 9> kColumnKeys{
    engine::Key::Digit1, engine::Key::Digit2, engine::Key::Digit3,
    engine::Key::Digit4, engine::Key::Digit5, engine::Key::Digit6,
    engine::Key::Digit7, engine::Key::Digit8, engine::Key::Digit9};

void Tap(engine::Vector2 at) {
  engine::InputSystem& input = engine::Inputs();
  input.PushPointerDown(at);
  input.PushPointerUp(at);
}

// The centre of the claim button on the screen, while it can be pressed.
bool ClaimButtonAt(engine::Vector2& at) {
  const UIManager* ui = UIManager::Instance.get();
  const engine::Button* claim = ui ? ui->claimItemButton.get() : nullptr;
  if (!claim || !claim->interactable() || !claim->sceneObject().activeInHierarchy()) return false;
  const auto* rect = claim->GetComponent<engine::RectTransform>();
  const engine::Canvas* canvas = rect ? rect->canvas() : nullptr;
  if (!canvas) return false;
  at = canvas->CanvasToScreen(rect->worldRect().center());
  return true;
}

// Where the user's columns show on the screen, from the left, while the match waits for the
// user's move.
std::vector<engine::Vector2> UserColumnsOnScreen() {
  std::vector<engine::Vector2> points;
  const BoardManager* match = BoardManager::Instance.get();
  const CameraController* rig = CameraController::Instance.get();
  const engine::Camera* camera = rig ? rig->mainCam.get() : nullptr;
  if (!match || !match->enabled() || !match->IsPlayerTurn() ||
      match->state != BoardManager::State::WaitingForPlayerInput || !match->currentTile ||
      !camera || !match->PlayerBoard()) {
    return points;
  }
  for (const auto& ref : match->PlayerBoard()->columns) {
    const BoardColumn* column = ref.get();
    const engine::BoxCollider* box = column ? column->boxCollider.get() : nullptr;
    if (!box) continue;
    const engine::Vector3 centre = column->transform().TransformPoint(box->center);
    const engine::Vector3 screen = camera->WorldToScreenPoint(centre);
    if (screen.z > 0.0f) points.emplace_back(screen.x, screen.y);
  }
  std::sort(points.begin(), points.end(),
            [](engine::Vector2 a, engine::Vector2 b) { return a.x < b.x; });
  return points;
}

}  // namespace

void KeyboardPlay::Update() {
  if (engine::Input::GetKeyDown(engine::Key::Space)) {
    if (engine::Vector2 at; ClaimButtonAt(at)) {
      Tap(at);
      return;
    }
  }
  for (std::size_t i = 0; i < kColumnKeys.size(); ++i) {
    if (!engine::Input::GetKeyDown(kColumnKeys[i])) continue;
    const std::vector<engine::Vector2> columns = UserColumnsOnScreen();
    if (i < columns.size()) Tap(columns[i]);
    return;
  }
}
