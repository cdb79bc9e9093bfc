#include "game/match/keyboard_play.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/button_focus.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/board/board.h"
#include "game/board/board_column.h"
#include "game/match/board_manager.h"
#include "game/presentation/camera_controller.h"
#include "game/ui/ui_manager.h"

namespace {

using engine::Key;

constexpr std::array<Key, 9> kColumnKeys{Key::Digit1, Key::Digit2, Key::Digit3,
                                         Key::Digit4, Key::Digit5, Key::Digit6,
                                         Key::Digit7, Key::Digit8, Key::Digit9};

const engine::Camera* MainCamera() {
  const CameraController* rig = CameraController::Instance.get();
  return rig ? rig->mainCam.get() : nullptr;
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

engine::Vector3 ColumnCentre(const BoardColumn& column) {
  return column.transform().TransformPoint(column.boxCollider->center);
}

// The user's columns from the left as the user sees them, into `out`, while the match waits
// for the user's move; false, and `out` empty, otherwise.
bool UserColumnsFromTheLeft(std::vector<const BoardColumn*>& out) {
  out.clear();
  const BoardManager* match = BoardManager::Instance.get();
  const engine::Camera* camera = MainCamera();
  if (!match || !match->enabled() || !match->IsPlayerTurn() ||
      match->state != BoardManager::State::WaitingForPlayerInput || !match->currentTile ||
      !camera || !match->PlayerBoard()) {
    return false;
  }
  for (const auto& ref : match->PlayerBoard()->columns) {
    const BoardColumn* column = ref.get();
    if (column && column->boxCollider) out.push_back(column);
  }
  const auto x = [camera](const BoardColumn* c) {
    return camera->WorldToScreenPoint(ColumnCentre(*c)).x;
  };
  std::sort(out.begin(), out.end(),
            [&x](const BoardColumn* a, const BoardColumn* b) { return x(a) < x(b); });
  return !out.empty();
}

// Where a tap on the column lands, if the column is in front of the camera.
bool ColumnOnScreen(const BoardColumn& column, engine::Vector2& at) {
  const engine::Camera* camera = MainCamera();
  if (!camera) return false;
  const engine::Vector3 screen = camera->WorldToScreenPoint(ColumnCentre(column));
  at = {screen.x, screen.y};
  return screen.z > 0.0f;
}

}  // namespace

void KeyboardPlay::Tap(engine::Vector2 at) {
  engine::InputSystem& input = engine::Inputs();
  input.PushPointerDown(at);
  input.PushPointerUp(at);
  ownTaps_.push_back(at);
}

void KeyboardPlay::Update() {
  // A press of the pointer's own puts the highlight away; the taps made here do not.
  // Looked up once: every key below is read from it.
  const engine::InputSystem& input = engine::Inputs();
  for (const auto& e : input.pointerEvents()) {
    if (e.kind != engine::InputSystem::PointerEvent::Kind::Down) continue;
    if (std::find(ownTaps_.begin(), ownTaps_.end(), e.at) == ownTaps_.end()) inUse_ = false;
  }
  ownTaps_.clear();

  const bool waiting = UserColumnsFromTheLeft(columns_);
  const int count = static_cast<int>(columns_.size());
  if (count > 0) column_ = std::clamp(column_, 0, count - 1);
  engine::ButtonFocus& focus = engine::InterfaceFocus();

  bool done = false;
  if (input.keyDown(Key::Space)) {
    if (engine::Vector2 at; ClaimButtonAt(at)) {
      Tap(at);
      done = true;
    }
  }
  for (std::size_t i = 0; i < kColumnKeys.size() && !done; ++i) {
    if (!input.keyDown(kColumnKeys[i])) continue;
    done = true;
    if (static_cast<int>(i) >= count) break;
    column_ = static_cast<int>(i);
    if (engine::Vector2 at; ColumnOnScreen(*columns_[i], at)) Tap(at);
  }
  if (!done && waiting) {
    const int step = (input.keyDown(Key::Right) ? 1 : 0) - (input.keyDown(Key::Left) ? 1 : 0);
    if (input.keyDown(Key::Right) || input.keyDown(Key::Left)) {
      focus.Hide();  // the keys are on the board now, and Enter with them
      column_ = std::clamp(column_ + step, 0, count - 1);
      inUse_ = true;
    } else if (input.keyDown(Key::Space) || (input.keyDown(Key::Return) && !focus.shown())) {
      if (!inUse_ || focus.shown()) {
        // Not seen yet (or hidden behind the focus ring): show it, drop nothing.
        inUse_ = true;
        focus.Hide();
      } else if (engine::Vector2 at;
                 ColumnOnScreen(*columns_[static_cast<std::size_t>(column_)], at)) {
        Tap(at);
      }
    }
  }
  PlaceHighlight(waiting);
}

void KeyboardPlay::PlaceHighlight(bool waiting) {
  engine::SceneObject* plate = columnHighlight.get();
  if (!plate) return;
  const bool show = waiting && inUse_ && !engine::InterfaceFocus().shown() &&
                    column_ < static_cast<int>(columns_.size());
  plate->SetActive(show);
  if (!show) return;
  const BoardColumn& column = *columns_[static_cast<std::size_t>(column_)];
  const engine::BoxCollider& box = *column.boxCollider;
  engine::Transform& t = plate->transform();
  engine::Vector3 at = ColumnCentre(column);
  at.y = column.transform().position().y + highlightHeight;
  t.SetPosition(at);
  t.SetRotation(column.transform().rotation());
  t.SetLocalScale({box.size.x + 2.0f * highlightMargin, 1.0f, box.size.z + 2.0f * highlightMargin});
}
