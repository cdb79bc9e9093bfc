#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "game/board/board_rules.h"

// A whole match on the board rules alone: two boards as plain data, the tile in hand and whose
// turn it is. No scene, no tween; a match is dealt into storage that is kept from one match to
// the next, so that playing moves allocates nothing.
namespace rules {

// What a level deals, as the rules see it.
struct DealPlan {
  std::vector<Item> boyItems;   // one per column: the items of the boy's tiles
  std::vector<Item> girlItems;  // the same for the girl's tiles
  int length = 0;               // tiles per column
  std::int32_t seed = 0;        // the seed of the deal for the user's gender
};

struct Board {
  int columns = 0;
  int length = 0;
  std::vector<TileFace> tiles;  // column after column, near end first
  std::vector<ColumnSummary> summaries;
  std::vector<Item> collected;  // in order of completion, each once
  int completeColumns = 0;

  std::span<TileFace> column(int c) {
    return std::span(tiles).subspan(static_cast<std::size_t>(c * length),
                                    static_cast<std::size_t>(length));
  }
  std::span<const TileFace> column(int c) const {
    return std::span(tiles).subspan(static_cast<std::size_t>(c * length),
                                    static_cast<std::size_t>(length));
  }
  bool complete() const { return completeColumns == columns; }
};

struct MoveOutcome {
  // False when the move was refused (no such column, or the match is over): nothing changed,
  // and `next` is the player who still holds the turn.
  bool played = false;
  TileFace pushedOut;  // as it lay in the column, before it was turned face up
  bool columnComplete = false;
  bool collected = false;  // the column's item joined the board's list just now
  bool boardComplete = false;
  PlayerGender next = PlayerGender::Male;
};

class Match {
 public:
  // Deals both boards as the game does for a user of gender `user`.
  void Deal(const DealPlan& plan, PlayerGender user);
  // The empty tile is in hand; `userFirst` says who holds the turn.
  void Start(bool userFirst);
  // A moment of play laid out by hand (tests, tools): both boards of the dealt size, column
  // after column and near end first, the items each has collected, the tile in hand and whose
  // turn it is. The match is not over. Tiles missing from a list stand as missing tiles.
  void Arrange(std::span<const TileFace> userTiles, std::span<const TileFace> computerTiles,
               std::span<const Item> userCollected, std::span<const Item> computerCollected,
               TileFace inHand, bool userTurn);

  // The current player pushes the tile in hand into column `column` of their own board
  // (0 ≤ column < columns). The pushed-out tile becomes the tile in hand and names the next
  // player. When the mover's board is complete the match is over and the mover has won. Any
  // other column, or a move once the match is over, changes nothing and is not `played`.
  MoveOutcome Move(int column);

  PlayerGender user() const { return user_; }
  PlayerGender current() const { return current_; }
  bool userTurn() const { return current_ == user_; }
  const TileFace& inHand() const { return inHand_; }
  bool over() const { return over_; }
  bool userWon() const { return over_ && winner_ == user_; }
  PlayerGender winner() const { return winner_; }
  // The user's board (the player board) and the computer's.
  const Board& userBoard() const { return boards_[0]; }
  const Board& computerBoard() const { return boards_[1]; }
  const Board& moverBoard() const { return boards_[userTurn() ? 0 : 1]; }
  // The mover's board and hand hold none of the other player's tiles: every push-out gives the
  // turn back to the mover, so the other never moves again and cannot win.
  bool TurnIsLocked() const;

 private:
  Board boards_[2];
  std::vector<TileFace> dealt_;
  PlayerGender user_ = PlayerGender::Male;
  PlayerGender current_ = PlayerGender::Male;
  PlayerGender winner_ = PlayerGender::Male;
  TileFace inHand_;
  bool over_ = false;
};

}  // namespace rules
