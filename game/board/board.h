#pragma once

#include <array>
#include <functional>
#include <span>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/math/vector.h"
#include "game/board/board_column.h"
#include "game/board/tile_data.h"

// One player's row of columns. It lays them out, collects the item of every column that becomes
// complete and has it highlighted, tells when the whole board is complete, and chooses the
// computer's column.
class Board : public engine::Component {
 public:
  // Left to right along world +x.
  std::vector<engine::Ref<BoardColumn>> columns;
  // Items of the columns that became complete, in order, each once. It only grows.
  std::vector<const TileData*> collectedTiles;
  engine::Event<> OnBoardValid;

  // Makes boardSize.x columns (at most rules::kMaxBoardColumns) of boardSize.y tiles each, centred
  // on the board's x, each looking along columnLookDir, and deals them `tiles` in order.
  void Initialise(glm::ivec2 boardSize, engine::Vector2 tileSize, float gapBetWeenTiles,
                  const engine::SceneObject& columnPrefab, engine::Vector3 columnLookDir,
                  std::span<const engine::Ref<engine::SceneObject>> tiles, bool disableColliders);

  // The computer's choice: a column that already has the tile's item at its near end, else a
  // random one among those whose near tile is face down or empty, else among the incomplete
  // ones. None when every column is complete.
  BoardColumn* GetColumnForInsertingTile(const Tile& tileToBeInserted);

  // The board's rules for an insertion into `col` that has just ended, at once and without the
  // highlight or any wave: the item of a complete column is collected. True when the whole board
  // is complete then; OnBoardValid is not raised.
  bool SettleInsertionAtOnce(BoardColumn& col);

  // Questions of the tutorials.
  std::vector<BoardColumn*> GetUnFlippedColumns() const;
  std::vector<BoardColumn*> GetInvalidColumns() const;
  bool HasUnFlippedColumns() const;
  bool HasMatchingColumn(const TileData* tileData) const;
  BoardColumn* GetMatchingColumn(const TileData* tileData) const;
  bool HasAtleastOneValidColumn() const;

 private:
  void OnColumnNewTileInserted(BoardColumn& col, std::function<void()> callback);
  void Collect(const Tile& first);
  bool IsValidBoard() const;
  // Every column as the board rules see it, in order, written into `out`: the computer's move
  // asks this, and it allocates nothing.
  using ColumnSummaries = std::array<rules::ColumnSummary, rules::kMaxBoardColumns>;
  std::span<const rules::ColumnSummary> Summaries(ColumnSummaries& out) const;
  std::vector<BoardColumn*> ColumnsWhere(bool (*is)(const rules::ColumnSummary&)) const;
  void ValidBoardFeedbackAnim();
};
