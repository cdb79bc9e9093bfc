#include "game/board/board_column.h"

#include <array>

#include "engine/core/log.h"
#include "engine/math/quaternion.h"
#include "engine/tween/tween_service.h"
#include "game/sound/sound_effects.h"
#include "game/util/tween_helpers.h"

using engine::Log;
using engine::Ref;
using engine::Tweens;
using engine::Vector3;

void BoardColumn::Initialise(int numOfTiles, std::span<const Ref<engine::SceneObject>> _tiles,
                             float tileSize, bool disableColliders) {
  const Vector3 p = transform().position();
  const Vector3 f = transform().forward();
  const auto n = static_cast<std::size_t>(std::max(numOfTiles, 0));
  tiles.assign(n, nullptr);
  for (std::size_t k = 0; k < n && k < _tiles.size(); ++k) {
    engine::SceneObject* object = _tiles[k].get();
    if (!object) continue;
    tiles[k] = object->GetComponent<Tile>();
    object->transform().SetPosition(p - static_cast<float>(k) * tileSize * f);
  }
  if (_tiles.size() < n) {
    Log::Error("column '", sceneObject().name(), "' was given ", _tiles.size(), " tiles for ", n);
  }
  if (engine::BoxCollider* box = boxCollider.get()) {
    box->center = {0.0f, 0.0f, (1.0f - static_cast<float>(numOfTiles)) * tileSize / 2.0f};
    box->size = {1.0f, 1.0f, static_cast<float>(numOfTiles) * tileSize};
    box->SetEnabled(!disableColliders);
  }
}

namespace {
// The column's tiles as the rules see them, on the stack for columns of every usual length.
class Faces {
 public:
  explicit Faces(const std::vector<Ref<Tile>>& tiles) : count_(tiles.size()) {
    rules::TileFace* out = inline_.data();
    if (count_ > inline_.size()) {
      heap_.resize(count_);
      out = heap_.data();
    }
    for (std::size_t i = 0; i < count_; ++i) out[i] = RulesFace(tiles[i].get());
  }
  std::span<const rules::TileFace> all() const {
    return {count_ > inline_.size() ? heap_.data() : inline_.data(), count_};
  }

 private:
  std::size_t count_;
  std::array<rules::TileFace, 16> inline_{};
  std::vector<rules::TileFace> heap_;
};
}  // namespace

bool BoardColumn::IsValidColumn() const {
  return rules::IsValidColumn(Faces(tiles).all());
}

rules::ColumnSummary BoardColumn::Summary() const {
  rules::ColumnSummary summary = rules::Summarise(Faces(tiles).all());
  // A near tile that has gone is nothing to build on nor to turn over.
  summary.hasNear = firstTile() != nullptr;
  return summary;
}

engine::Tween BoardColumn::PlaceInFrontOfColumnForPlacing(Tile& tile, float verticalTileSize) {
  engine::Transform& t = tile.transform();
  const Vector3 p = transform().position();
  const engine::Quaternion rotation = transform().rotation();
  const bool inLine = t.position().x == p.x && engine::Dot(t.localRotation(), rotation) > 0.999999f;
  // In line, the lift alone carries the tile to the entry, from wherever it is held.
  if (inLine) return Tweens().Move(t, t.position(), 0.0f);
  Vector3 target{p.x, p.y, t.position().z};
  // A tile drawn in over the board to the hand goes straight to the column's head, not along over
  // the tiles; it leaves the hand gently, which rides with it as far as the arm reaches.
  const Vector3 entry = Entry(verticalTileSize);
  const bool overTheBoard = engine::Dot(target - entry, transform().forward()) < 0.0f;
  if (overTheBoard) target.z = entry.z;
  const float duration = 0.35f;
  ExtensionMethods::QuaternionTweenLocal(tile.sceneObject(), rotation, duration)
      .SetEase(engine::Ease::OutQuad);
  return Tweens()
      .Move(t, target, duration)
      .SetEase(overTheBoard ? engine::Ease::InOutQuad : engine::Ease::OutQuad);
}

Vector3 BoardColumn::Entry(float verticalTileSize) const {
  const Tile* first = firstTile();
  return (first ? first->transform().position() : transform().position()) +
         verticalTileSize * transform().forward();
}

engine::Tween BoardColumn::PlaceJustAboveTheColumnForInserting(Tile& tile, float verticalTileSize) {
  return Tweens().Move(tile.transform(), Entry(verticalTileSize), 0.15f);
}

engine::Tween BoardColumn::ShiftTile(Tile& tile, float verticalTileSize) {
  const Vector3 back = verticalTileSize * transform().forward();
  for (const Ref<Tile>& each : tiles) {
    if (Tile* t = each.get())
      Tweens().Move(t->transform(), t->transform().position() - back, 0.15f);
  }
  return Tweens().Move(tile.transform(), tile.transform().position() - back, 0.15f);
}

Tile& BoardColumn::InsertAndRemoveTile(Tile& toBeInserted) {
  Tile* removed = rules::PushIn(std::span(tiles), Ref<Tile>(toBeInserted)).get();
  return removed ? *removed : toBeInserted;
}

Tile& BoardColumn::InsertTileAtOnce(Tile& newTile, float verticalTileSize) {
  if (tiles.empty()) return newTile;
  EndValidColumnFeedbackAnim();
  newTile.transform().SetLocalRotation(transform().rotation());
  Tile& removed = InsertAndRemoveTile(newTile);
  const Vector3 p = transform().position();
  const Vector3 f = transform().forward();
  for (std::size_t k = 0; k < tiles.size(); ++k) {
    if (Tile* tile = tiles[k].get()) {
      tile->transform().SetPosition(p - static_cast<float>(k) * verticalTileSize * f);
    }
  }
  return removed;
}

void BoardColumn::InsertTile(Tile& newTile, Reach reach, std::function<void(Tile&)> callback,
                             float verticalTileSize) {
  if (tiles.empty()) {
    Log::Error("column '", sceneObject().name(), "' has no tiles to insert into");
    return;
  }
  engine::StartRoutine(*this, Insertion(Ref<Tile>(newTile), std::move(reach), std::move(callback),
                                        verticalTileSize));
}

engine::Routine BoardColumn::Insertion(Ref<Tile> inserted, Reach reach,
                                       std::function<void(Tile&)> callback, float s) {
  // Each step starts as the one before finishes. The routine stops with the column; a tile that
  // goes away, or a step cut short, ends the insertion quietly.
  using engine::WaitForTween;
  // The steps read the tiles' positions, which a running wave would have lifted off the row.
  EndValidColumnFeedbackAnim();
  if (!co_await WaitForTween{PlaceInFrontOfColumnForPlacing(*inserted, s)} || !inserted) co_return;
  if (!co_await WaitForTween{PlaceJustAboveTheColumnForInserting(*inserted, s)} || !inserted) {
    co_return;
  }
  PlaySoundEffect(SoundEffect::Slide);
  if (!co_await WaitForTween{ShiftTile(*inserted, s)} || !inserted) co_return;
  Tile& removed = InsertAndRemoveTile(*inserted);
  PlaySoundEffect(SoundEffect::PushOut);
  // Once the hand holds the pushed-out tile the listener decides when the insertion is over.
  auto arrived = [self = Ref<BoardColumn>(this), callback, r = Ref<Tile>(removed)] {
    if (!self || !r || !self->OnNewTileInserted.hasListeners()) return;
    self->OnNewTileInserted.Invoke([callback, r] {
      if (callback && r) callback(*r);
    });
  };
  if (reach) {
    reach(removed, std::move(arrived));
  } else {
    arrived();
  }
}

void BoardColumn::ValidColumnFeedbackAnim() {
  const Ref<BoardColumn> self(this);
  waveStart_ = Tweens().DelayedCall(0.3f, [self] {
    if (!self) return;
    for (std::size_t i = 0; i < self->tiles.size(); ++i) {
      if (Tile* tile = self->tiles[i].get()) {
        // Registered on the column, so that the column can end its own wave.
        Tweens()
            .MoveY(tile->transform(), 0.5f, 0.25f)
            .SetDelay(static_cast<float>(i) * 0.1f)
            .SetLoops(2, engine::LoopType::PingPong)
            .SetTarget(self->sceneObject());
      }
    }
  });
}

void BoardColumn::EndValidColumnFeedbackAnim() {
  waveStart_.Kill();
  // Completed, each rise and fall ends where it began: on the row.
  Tweens().Kill(sceneObject(), /*complete=*/true);
}

void BoardColumn::ValidBoardFeedbackAnim() {
  for (const Ref<Tile>& each : tiles) {
    if (Tile* tile = each.get()) tile->ValidBoardFeedbackAnim();
  }
}
