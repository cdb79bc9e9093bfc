#pragma once

#include <functional>
#include <span>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/physics/box_collider.h"
#include "engine/routine/routine.h"
#include "engine/tween/tween.h"
#include "game/board/tile.h"

// A straight row of tiles, the unit of play. A tile is inserted at the near end (index 0), every
// tile moves one place back, and the far tile is pushed out and handed back. Tile k rests at
// P − k·s·F, where P is the column's position, F its forward direction and s the spacing.
class BoardColumn : public engine::Component {
 public:
  std::vector<engine::Ref<Tile>> tiles;
  engine::Ref<engine::BoxCollider> boxCollider;
  // Raised once per insertion, when the hand has reached the pushed-out tile. A listener must
  // call the continuation it is given, once, to let the insertion finish.
  engine::Event<std::function<void()>> OnNewTileInserted;

  Tile* firstTile() const { return tiles.empty() ? nullptr : tiles.front().get(); }

  // The hand that takes the pushed-out tile: it reaches `tile` and calls `arrived` once there.
  // Handed in by whoever plays the move; without one the tile is taken where it lies.
  using Reach = std::function<void(Tile& tile, std::function<void()> arrived)>;

  void Initialise(int numOfTiles, std::span<const engine::Ref<engine::SceneObject>> _tiles,
                  float tileSize, bool disableColliders);
  // Inserts newTile at the near end with the full animation, `reach` taking the pushed-out tile;
  // `callback` receives it when the insertion is over. A wave still running ends first, every
  // tile back on its row.
  void InsertTile(Tile& newTile, Reach reach, std::function<void(Tile&)> callback,
                  float verticalTileSize);
  // The end state of InsertTile at once, for a match played again from its record: newTile at
  // the near end in line with the column, every tile on its place, and the pushed-out tile
  // returned where it was. No tween, no hand, no event.
  Tile& InsertTileAtOnce(Tile& newTile, float verticalTileSize);
  // Tiles 1..n−1 face up and showing the very picture of tile 0.
  bool IsValidColumn() const;
  // What the board rules need of this column to choose it or to judge the board.
  rules::ColumnSummary Summary() const;
  // A wave along the column from its near end.
  void ValidColumnFeedbackAnim();
  // Ends the wave at once, or keeps it from starting: every tile is on its row again.
  void EndValidColumnFeedbackAnim();
  void ValidBoardFeedbackAnim();

  // The steps of an insertion, each returning the handle of its motion.
  engine::Tween PlaceInFrontOfColumnForPlacing(Tile& tile, float verticalTileSize);
  engine::Tween PlaceJustAboveTheColumnForInserting(Tile& tile, float verticalTileSize);
  engine::Tween ShiftTile(Tile& tile, float verticalTileSize);
  // Puts toBeInserted at index 0, moves the rest one index on, and returns the tile that fell off
  // the far end.
  Tile& InsertAndRemoveTile(Tile& toBeInserted);

 private:
  // Just in front of the near end, where an inserted tile goes before the push.
  engine::Vector3 Entry(float verticalTileSize) const;
  // InsertTile's steps, one after the other.
  engine::Routine Insertion(engine::Ref<Tile> inserted, Reach reach,
                            std::function<void(Tile&)> callback, float verticalTileSize);

  // The wait before the wave; the wave's own tweens are registered on the column.
  engine::Tween waveStart_;
};
