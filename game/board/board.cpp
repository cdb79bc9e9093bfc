#include "game/board/board.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/math/quaternion.h"
#include "engine/tween/tween_service.h"
#include "game/match/board_manager.h"
#include "game/match/game_manager.h"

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
  const int count = std::max(boardSize.x, 0);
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

void Board::OnColumnNewTileInserted(BoardColumn& col, std::function<void()> callback) {
  Tile* first = col.firstTile();
  if (!col.IsValidColumn() || !first) {
    if (callback) callback();
    return;
  }
  Collect(*first);
  const Ref<Board> self(this);
  const Ref<BoardColumn> column(col);
  auto after = [self, column, callback] {
    if (self) {
      if (self->IsValidBoard()) {
        self->OnBoardValid.Invoke();
        self->ValidBoardFeedbackAnim();
      } else if (column) {
        column->ValidColumnFeedbackAnim();
      }
    }
    if (callback) callback();
  };
  const BoardManager* match = BoardManager::Instance.get();
  GameManager* flow = GameManager::Instance.get();
  if (!match || !flow) {
    // The move still has to finish, or the match would wait here for good.
    engine::Log::Error("board '", sceneObject().name(), "' cannot highlight its completed column: ",
                       !match ? "no match controller" : "no game flow");
    after();
    return;
  }
  const PlayerGender our = match->OurPlayer();
  // The turn has not passed yet: this is the gender of whoever made the insertion.
  const PlayerGender unlockedBy = match->IsPlayerTurn() ? our : Other(our);
  flow->HighlightTile(*first, unlockedBy, our, std::move(after));
}

void Board::Collect(const Tile& first) {
  if (std::find(collectedTiles.begin(), collectedTiles.end(), first.TileData()) ==
      collectedTiles.end()) {
    collectedTiles.push_back(first.TileData());
  }
}

bool Board::SettleInsertionAtOnce(BoardColumn& col) {
  const Tile* first = col.firstTile();
  if (!first || !col.IsValidColumn()) return false;
  Collect(*first);
  return IsValidBoard();
}

bool Board::IsValidBoard() const {
  return std::all_of(columns.begin(), columns.end(),
                     [](const Ref<BoardColumn>& c) { return !c || c->IsValidColumn(); });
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
  for (const Ref<BoardColumn>& c : columns) {
    BoardColumn* column = c.get();
    const Tile* first = column ? column->firstTile() : nullptr;
    if (column && first && !column->IsValidColumn() && !first->UpsideDown() &&
        ShowsPicture(*first, tileToBeInserted.FaceSprite())) {
      return column;
    }
  }
  std::vector<BoardColumn*> candidates = GetUnFlippedColumns();
  if (candidates.empty()) candidates = GetInvalidColumns();
  if (candidates.empty()) return nullptr;  // every column is complete: nothing to choose
  const int r = engine::Random::Range(0, static_cast<int>(candidates.size()));
  return candidates[static_cast<std::size_t>(r)];
}

std::vector<BoardColumn*> Board::GetUnFlippedColumns() const {
  std::vector<BoardColumn*> found;
  for (const Ref<BoardColumn>& c : columns) {
    const Tile* first = c ? c->firstTile() : nullptr;
    if (first && (first->UpsideDown() || first->IsEmpty())) found.push_back(c.get());
  }
  return found;
}

std::vector<BoardColumn*> Board::GetInvalidColumns() const {
  std::vector<BoardColumn*> found;
  for (const Ref<BoardColumn>& c : columns) {
    if (c && !c->IsValidColumn()) found.push_back(c.get());
  }
  return found;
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
