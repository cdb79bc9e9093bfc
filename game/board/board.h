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
#include "game/board/player_gender.h"
#include "game/board/tile_data.h"

// What a move did to one column of a board, as the match decided it.
struct ColumnOutcome {
  bool complete = false;       // the column is complete after the move: its item is presented
  bool collected = false;      // its item joined the board's list with this move
  bool boardComplete = false;  // every column is: the match ends with this move
  PlayerGender mover = PlayerGender::Male;  // who played it, on their own board
  PlayerGender user = PlayerGender::Male;
};

// One player's row of columns. It lays them out and shows the moves the match decides: the
// insertion, the item of a column that became complete collected and highlighted, the wave or
// the whole board's celebration. Between moves it answers the computer's and the tutorials'
// questions from the tiles it shows.
class Board : public engine::Component {
 public:
  // Presents the item of a completed column and calls `done` once, when the tile is back.
  using Highlight = std::function<void(Tile& item, PlayerGender unlockedBy, PlayerGender user,
                                       std::function<void()> done)>;

  // Left to right along world +x.
  std::vector<engine::Ref<BoardColumn>> columns;
  // Items of the columns that became complete, in order, each once. It only grows.
  std::vector<const TileData*> collectedTiles;
  // Raised when a move that completes the board is over.
  engine::Event<> OnBoardValid;
  // Set by whoever plays the match; without it a completed column is not presented.
  Highlight highlight;

  // Makes boardSize.x columns (at most rules::kMaxBoardColumns) of boardSize.y tiles each, centred
  // on the board's x, each looking along columnLookDir, and deals them `tiles` in order.
  void Initialise(glm::ivec2 boardSize, engine::Vector2 tileSize, float gapBetWeenTiles,
                  const engine::SceneObject& columnPrefab, engine::Vector3 columnLookDir,
                  std::span<const engine::Ref<engine::SceneObject>> tiles, bool disableColliders);

  // The computer's choice: a column that already has the tile's item at its near end, else a
  // random one among those whose near tile is face down or empty, else among the incomplete
  // ones. None when every column is complete.
  BoardColumn* GetColumnForInsertingTile(const Tile& tileToBeInserted);

  // Shows a move into `column` with the whole animation, `reach` taking the pushed-out tile;
  // then, as `outcome` says, the item collected and highlighted and the column's wave, or the
  // board's celebration. `done` receives the pushed-out tile once all that is over, and when the
  // board is complete OnBoardValid follows it.
  void PlayMove(BoardColumn& column, Tile& tile, const ColumnOutcome& outcome,
                BoardColumn::Reach reach, std::function<void(Tile&)> done, float spacing);
  // The end state of PlayMove at once, for a match played again from its record: no tween,
  // hand, highlight, wave or event. Returns the pushed-out tile.
  Tile& PlayMoveAtOnce(BoardColumn& column, Tile& tile, const ColumnOutcome& outcome,
                       float spacing);

  // Questions of the tutorials.
  std::vector<BoardColumn*> GetUnFlippedColumns() const;
  std::vector<BoardColumn*> GetInvalidColumns() const;
  bool HasUnFlippedColumns() const;
  bool HasMatchingColumn(const TileData* tileData) const;
  BoardColumn* GetMatchingColumn(const TileData* tileData) const;
  bool HasAtleastOneValidColumn() const;

 private:
  void OnColumnNewTileInserted(BoardColumn& col, std::function<void()> callback);
  void Collect(const Tile& first, const ColumnOutcome& outcome);
  // Every column as the board rules see it, in order, written into `out`: the computer's move
  // asks this, and it allocates nothing.
  using ColumnSummaries = std::array<rules::ColumnSummary, rules::kMaxBoardColumns>;
  std::span<const rules::ColumnSummary> Summaries(ColumnSummaries& out) const;
  std::vector<BoardColumn*> ColumnsWhere(bool (*is)(const rules::ColumnSummary&)) const;
  void ValidBoardFeedbackAnim();

  // The move under way and what it does; an insertion the board was not told of only goes on.
  engine::Ref<BoardColumn> moving_;
  ColumnOutcome outcome_;
};
