#include "game/presentation/held_tile_stand.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "game/board/board.h"
#include "game/board/tile.h"
#include "game/match/board_manager.h"

namespace {

void Rest(Tile* tile) {
  engine::Transform* stand = tile ? tile->stand.get() : nullptr;
  if (!stand) return;
  stand->SetLocalPosition(engine::Vector3{0.0f});
  stand->SetLocalRotation(engine::Identity());
}

// Where the match would have the tile in hand held out: +1 to the user, -1 to the computer.
float Wanted(const BoardManager& match) {
  if (match.state != BoardManager::State::WaitingForPlayerInput) return 0.0f;
  switch (match.ShownTurn()) {
    case BoardManager::Turn::User:
      return 1.0f;
    case BoardManager::Turn::Computer:
      return -1.0f;
    case BoardManager::Turn::Nobody:
      break;
  }
  return 0.0f;
}

// Which way along the table a board lies from the centre.
float Side(const Board* board) {
  if (!board) return 0.0f;
  const float z = board->transform().position().z;
  return z < 0.0f ? -1.0f : (z > 0.0f ? 1.0f : 0.0f);
}

}  // namespace

void HeldTileStand::LateUpdate() {
  const BoardManager* match = BoardManager::Instance.get();
  Tile* tile = match ? match->currentTile.get() : nullptr;
  if (tile != tile_.get()) {
    // The last tile has gone into a column: it lies there as a board tile does.
    Rest(tile_.get());
    tile_ = tile;
    shown_ = 0.0f;
    placedAt_ = engine::Vector3{1e9f};  // a new tile is placed on its first frame
  }
  engine::Transform* stand = tile ? tile->stand.get() : nullptr;
  if (!stand) return;
  const float wanted = Wanted(*match);
  const bool rising = std::abs(wanted) > std::abs(shown_);
  const float seconds = rising ? riseSeconds : settleSeconds;
  const float step = seconds > 0.0f ? engine::Time::deltaTime() / seconds : 2.0f;
  const float was = shown_;
  shown_ = shown_ < wanted ? std::min(shown_ + step, wanted) : std::max(shown_ - step, wanted);
  // Setting a transform costs every kept world position: a stand at rest or held still is left
  // alone, unless the tile under it moved.
  if (shown_ == 0.0f && was == 0.0f) return;  // at rest since it came down
  const engine::Vector3 at = tile->transform().position();
  if (shown_ == was && at == placedAt_) return;
  placedAt_ = at;
  if (shown_ == 0.0f) {
    Rest(tile);
    return;
  }
  // Eased, so the tile lifts off and settles in rather than moving at a constant speed.
  const float amount = std::abs(shown_);
  const float eased = amount * amount * (3.0f - 2.0f * amount);
  const float towards = Side(shown_ > 0.0f ? match->PlayerBoard() : match->EnemyBoard());
  const engine::Transform& root = tile->transform();
  stand->SetPosition(root.position() +
                     engine::Vector3{0.0f, lift * eased, slide * towards * eased});
  // A face turned towards a board at -z turns about +x by a negative angle.
  stand->SetRotation(engine::AngleAxis(tip * towards * eased, {1.0f, 0.0f, 0.0f}) *
                     root.rotation());
}
