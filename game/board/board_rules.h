#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>

#include "game/board/player_gender.h"

// The board rules as plain data: the deal, a move's re-index and push-out, complete columns and
// boards, the items a board collects, who moves next and the computer's choice of column. The
// components ask these for every decision and only show the outcome; the rules-only tools play
// whole matches with them.
namespace rules {

// An item as the rules see it: two tiles show the same item exactly when their items are equal.
// The game uses the address of the face picture; kNoItem is the empty tile.
using Item = std::uintptr_t;
inline constexpr Item kNoItem = 0;

struct TileFace {
  Item item = kNoItem;
  bool faceDown = false;
  PlayerGender target = PlayerGender::Male;

  bool empty() const { return item == kNoItem; }
};

// The most columns a board has: what fits across an upright phone. The loader refuses more, and
// the board keeps its columns' summaries in an array of this size.
inline constexpr int kMaxBoardColumns = 5;

// Where a missing tile stands in a column: it never completes one.
inline constexpr TileFace kMissingTile{kNoItem, true, PlayerGender::Male};

// Tiles 1 .. n−1 face up and showing the item of tile 0, whose own face is not looked at. A
// column of zero or one tile is complete.
inline bool IsValidColumn(std::span<const TileFace> column) {
  for (std::size_t i = 1; i < column.size(); ++i) {
    if (column[i].faceDown || column[i].item != column[0].item) return false;
  }
  return true;
}

// The re-index of a move: `inserted` goes to the near end (index 0), every other tile one index
// on, and the one that fell off the far end is returned. An empty column returns `inserted`.
template <class T>
T PushIn(std::span<T> column, T inserted) {
  if (column.empty()) return inserted;
  T removed = std::move(column.back());
  for (std::size_t i = column.size() - 1; i > 0; --i) column[i] = std::move(column[i - 1]);
  column[0] = std::move(inserted);
  return removed;
}

// A tile picked up after its push-out lies face up; the empty tile always does.
inline TileFace PickedUp(TileFace pushedOut) {
  pushedOut.faceDown = false;
  return pushedOut;
}

// The turn rule: the pushed-out tile hands the turn to the gender it names; the empty tile leaves
// it with the mover.
inline PlayerGender NextPlayer(PlayerGender mover, const TileFace& pushedOut) {
  return pushedOut.empty() ? mover : pushedOut.target;
}

// What the computer's choice needs of one column.
struct ColumnSummary {
  bool present = true;  // a column that has gone is never chosen and never blocks the board
  bool valid = false;
  bool hasNear = true;  // the column has a tile at index 0
  TileFace nearTile;
};

// A column that has gone.
inline constexpr ColumnSummary kMissingColumn{false, false, false, kMissingTile};

inline ColumnSummary Summarise(std::span<const TileFace> column) {
  return {true, IsValidColumn(column), !column.empty(), column.empty() ? kMissingTile : column[0]};
}

// Near tile face down, or the empty tile: nothing on it to build on.
inline bool IsUnflipped(const ColumnSummary& c) {
  return c.present && c.hasNear && (c.nearTile.faceDown || c.nearTile.empty());
}
inline bool IsInvalid(const ColumnSummary& c) {
  return c.present && !c.valid;
}
// An incomplete column whose near tile lies face up showing `item`.
inline bool BuildsOn(const ColumnSummary& c, Item item) {
  return c.present && c.hasNear && !c.valid && !c.nearTile.faceDown && !c.nearTile.empty() &&
         c.nearTile.item == item;
}

// Every column complete (a board without columns is).
inline bool IsValidBoard(std::span<const ColumnSummary> columns) {
  return std::all_of(columns.begin(), columns.end(),
                     [](const ColumnSummary& c) { return !c.present || c.valid; });
}

// The computer's choice for the tile in hand: the first column that builds on its item; else one
// drawn among the unflipped columns, or when there are none among the incomplete ones. `draw(n)`
// gives a number in 0 .. n−1 and is called once, and only when the choice is drawn. −1 when
// every column is complete.
template <class Draw>
int ChooseColumn(std::span<const ColumnSummary> columns, Item inHand, Draw&& draw) {
  const int count = static_cast<int>(columns.size());
  for (int i = 0; i < count; ++i) {
    if (BuildsOn(columns[static_cast<std::size_t>(i)], inHand)) return i;
  }
  // The n-th column that passes `is`.
  auto nth = [&](auto is, int n) {
    for (int i = 0; i < count; ++i) {
      if (is(columns[static_cast<std::size_t>(i)]) && n-- == 0) return i;
    }
    return -1;
  };
  const auto unflipped = std::count_if(columns.begin(), columns.end(), IsUnflipped);
  if (unflipped > 0) return nth(IsUnflipped, draw(static_cast<int>(unflipped)));
  const auto invalid = std::count_if(columns.begin(), columns.end(), IsInvalid);
  if (invalid > 0) return nth(IsInvalid, draw(static_cast<int>(invalid)));
  return -1;
}

// Adds `item` to a board's collected list unless it is there already; true when it was added.
template <class List, class T>
bool CollectOnce(List& collected, const T& item) {
  if (std::find(collected.begin(), collected.end(), item) != collected.end()) return false;
  collected.push_back(item);
  return true;
}

// The deal. The tiles are made in one order: for each column i, `length` times a boy's tile of
// the i-th boy's item, then a girl's tile of the i-th girl's item. They are shuffled with the
// level's seeded generator; the user's board takes the first half, column after column, and the
// computer's the rest.
struct MadeTile {
  int column;  // which of the level's items, counted along its item lists
  PlayerGender gender;
};
inline int DealtTileCount(int columns, int length) {
  return 2 * std::max(columns, 0) * std::max(length, 0);
}
inline MadeTile MadeTileAt(int index, int length) {
  return {index / (2 * length), index % 2 == 0 ? PlayerGender::Male : PlayerGender::Female};
}
// The tiles of one board: the user's are dealt[0 .. count/2 − 1], the computer's the next as many.
inline int BoardShare(int dealtCount) {
  return dealtCount / 2;
}

// A Fisher-Yates shuffle from the back, drawing count − 1 numbers with `random.Next(n)`, a number
// in 0 .. n − 1 (the level's seeded generator).
template <class T, class Generator>
void Shuffle(std::span<T> list, Generator& random) {
  auto n = static_cast<std::int32_t>(list.size());
  while (n > 1) {
    const auto k = static_cast<std::size_t>(random.Next(n));
    --n;
    std::swap(list[k], list[static_cast<std::size_t>(n)]);
  }
}

// The first level teaches the game.
inline bool IsTutorialLevel(int level) {
  return level == 1;
}

// Who makes the first move, from the draw of 1 to 99: the user below 50, and always on the
// tutorial level.
inline bool UserMovesFirst(int draw, bool tutorialLevel) {
  return draw < 50 || tutorialLevel;
}
inline bool UserMovesFirstOn(int level, int draw) {
  return UserMovesFirst(draw, IsTutorialLevel(level));
}
inline constexpr int kFirstMoverDrawEnd = 100;  // the draw is from 1 up to this, exclusive
// The first-mover draw from `random.Range(lo, hi)`, a number in lo .. hi − 1.
template <class Generator>
int DrawFirstMover(Generator&& random) {
  return random.Range(1, kFirstMoverDrawEnd);
}

}  // namespace rules
