#include "game/board/board.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/math/quaternion.h"
#include "engine/tween/tween_service.h"

using engine::Ref;
using engine::Vector3;

namespace {
bool ShowsPicture(const Tile& tile, const engine::Sprite* picture) {
  return !tile.IsEmpty() && tile.FaceSprite() == picture;
}
}  // namespace

void Board::Initialise(glm::ivec2 boardSize, engine::Vector2 tileSize, float gapBetWeenTiles,
                       const engine::SceneObject& columnPrefab, Vector3 columnLookDir,
                       std::span<const Ref<engine::SceneObject>> tiles, bool disableColliders) {
  columns.clear();
  if (boardSize.x > rules::kMaxBoardColumns) {
    engine::Log::Error("board '", sceneObject().name(), "' was asked for ", boardSize.x,
                       " columns; it makes ", rules::kMaxBoardColumns);
  }
  const int count = std::clamp(boardSize.x, 0, rules::kMaxBoardColumns);
  const int length = std::max(boardSize.y, 0);
  const float stepX = tileSize.x + gapBetWeenTiles;
  const float spacing = tileSize.y + gapBetWeenTiles;
  const Vector3 b = transform().position();
  float x = b.x + stepX * 0.5f * (1.0f - static_cast<float>(count));
  const engine::Quaternion look = engine::LookRotation(columnLookDir, engine::vec3::up);
  const Ref<Board> self(this);
  for (int i = 0; i < count; ++i) {
    engine::SceneObject& object = engine::Instantiate(columnPrefab, {x, b.y, b.z}, look);
    BoardColumn* column = object.GetComponent<BoardColumn>();
    if (!column) {
      engine::Log::Error("column template '", columnPrefab.name(), "' has no BoardColumn");
      return;
    }
    const auto first = static_cast<std::size_t>(i * length);
    const std::size_t available = first < tiles.size() ? tiles.size() - first : 0;
    column->Initialise(length,
                       tiles.subspan(std::min(first, tiles.size()),
                                     std::min(available, static_cast<std::size_t>(length))),
                       spacing, disableColliders);
    columns.emplace_back(column);
    column->OnNewTileInserted.AddListener(
        [self, col = Ref<BoardColumn>(column)](std::function<void()> callback) {
          if (self && col) self->OnColumnNewTileInserted(*col, std::move(callback));
        });
    x += stepX;
  }
}

void Board::PlayMove(BoardColumn& column, Tile& tile, const ColumnOutcome& outcome,
                     BoardColumn::Reach reach, std::function<void(Tile&)> done, float spacing) {
  moving_ = column;
  outcome_ = outcome;
  column.InsertTile(tile, std::move(reach), std::move(done), spacing);
}

Tile& Board::PlayMoveAtOnce(BoardColumn& column, Tile& tile, const ColumnOutcome& outcome,
                            float spacing) {
  Tile& pushedOut = column.InsertTileAtOnce(tile, spacing);
  if (const Tile* first = column.firstTile()) Collect(*first, outcome);
  return pushedOut;
}

void Board::OnColumnNewTileInserted(BoardColumn& col, std::function<void()> callback) {
  const bool told = moving_.get() == &col;
  moving_.Reset();
  Tile* first = col.firstTile();
  if (!told || !outcome_.complete || !first) {
    if (callback) callback();
    return;
  }
  const ColumnOutcome outcome = outcome_;
  Collect(*first, outcome);
  const Ref<Board> self(this);
  const Ref<BoardColumn> column(col);
  // The match ends only once the move has run to its end.
  auto after = [self, column, callback, outcome] {
    if (self && outcome.boardComplete) {
      self->ValidBoardFeedbackAnim();
    } else if (self && column) {
      column->ValidColumnFeedbackAnim();
    }
    if (callback) callback();
    if (self && outcome.boardComplete) self->OnBoardValid.Invoke();
  };
  if (!highlight) {
    // The move still has to finish, or the match would wait here for good.
    engine::Log::Error("board '", sceneObject().name(),
                       "' has nobody to highlight its completed column");
    after();
    return;
  }
  highlight(*first, outcome.mover, outcome.user, std::move(after));
}

void Board::Collect(const Tile& first, const ColumnOutcome& outcome) {
  if (outcome.collected) rules::CollectOnce(collectedTiles, first.TileData());
}

std::span<const rules::ColumnSummary> Board::Summaries(ColumnSummaries& out) const {
  // Initialise never makes more; columns added past the cap by hand are not looked at.
  const std::size_t count = std::min(columns.size(), out.size());
  for (std::size_t i = 0; i < count; ++i) {
    const BoardColumn* column = columns[i].get();
    out[i] = column ? column->Summary() : rules::kMissingColumn;
  }
  return std::span(out).first(count);
}

void Board::ValidBoardFeedbackAnim() {
  const Ref<Board> self(this);
  engine::Tweens().DelayedCall(0.3f, [self] {
    if (!self) return;
    for (std::size_t a = 0; a < self->columns.size(); ++a) {
      engine::Tweens().DelayedCall(static_cast<float>(a) * 0.1f, [column = self->columns[a]] {
        if (column) column->ValidBoardFeedbackAnim();
      });
    }
  });
}

BoardColumn* Board::GetColumnForInsertingTile(const Tile& tileToBeInserted) {
  ColumnSummaries summaries;
  const int chosen = rules::ChooseColumn(Summaries(summaries), RulesFace(&tileToBeInserted).item,
                                         [](int count) { return engine::Random::Range(0, count); });
  // None when every column is complete: nothing to choose.
  return chosen < 0 ? nullptr : columns[static_cast<std::size_t>(chosen)].get();
}

std::vector<BoardColumn*> Board::ColumnsWhere(bool (*is)(const rules::ColumnSummary&)) const {
  ColumnSummaries storage;
  const std::span<const rules::ColumnSummary> summaries = Summaries(storage);
  std::vector<BoardColumn*> found;
  for (std::size_t i = 0; i < summaries.size(); ++i) {
    if (is(summaries[i])) found.push_back(columns[i].get());
  }
  return found;
}

std::vector<BoardColumn*> Board::GetUnFlippedColumns() const {
  return ColumnsWhere(rules::IsUnflipped);
}

std::vector<BoardColumn*> Board::GetInvalidColumns() const {
  return ColumnsWhere(rules::IsInvalid);
}

bool Board::HasUnFlippedColumns() const {
  return std::any_of(columns.begin(), columns.end(), [](const Ref<BoardColumn>& c) {
    const Tile* first = c ? c->firstTile() : nullptr;
    return first && first->UpsideDown();
  });
}

bool Board::HasMatchingColumn(const TileData* tileData) const {
  return GetMatchingColumn(tileData) != nullptr;
}

BoardColumn* Board::GetMatchingColumn(const TileData* tileData) const {
  if (!tileData) return nullptr;
  for (const Ref<BoardColumn>& c : columns) {
    const Tile* first = c ? c->firstTile() : nullptr;
    if (first && ShowsPicture(*first, tileData->sprite)) return c.get();
  }
  return nullptr;
}

bool Board::HasAtleastOneValidColumn() const {
  return std::any_of(columns.begin(), columns.end(),
                     [](const Ref<BoardColumn>& c) { return c && c->IsValidColumn(); });
}
