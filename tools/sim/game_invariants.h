#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/log.h"
#include "engine/core/ref.h"

class BoardManager;
class Tile;

// What must hold after every frame of the running game, whatever the player did: checked from
// outside, reading the game's state only.
// - Every tile of the deal is in exactly one place: a slot of a column or the hand. While a move
//   is under way one tile may be between the two (pushed out and not yet picked up), and then the
//   tile that went in is both in its column and still the hand's.
// - Once the empty tile came in, there is a current tile until the level scene goes.
// - The user's turn waits for a tap only while no modal screen is open (gender choice,
//   highlight, result, main menu).
// - No error line is logged.
// - The saved level and coins never go down.
// - The game gets back to taking input: within kStuckSeconds of game time the match waits for a
//   move (the user's with a column the interface does not cover), or a button other than the
//   in-game home button can be tapped.
class GameInvariants {
 public:
  static constexpr double kStuckSeconds = 30.0;

  // Reads the lines of `log` as they come.
  explicit GameInvariants(const engine::LogCapture& log) : log_(log) {}

  // Call after every frame's tick. The first broken rule, described; nothing when all hold.
  std::optional<std::string> Check();

  // Frames in which the user's turn waited for a tap.
  std::int64_t waitingFrames() const { return waitingFrames_; }

 private:
  std::optional<std::string> CheckTiles(const BoardManager& match);
  std::optional<std::string> CheckScreens();
  std::optional<std::string> CheckLog();
  std::optional<std::string> CheckProgress();
  std::optional<std::string> CheckTakingInput(double now);

  const engine::LogCapture& log_;
  std::size_t linesSeen_ = 0;
  engine::Ref<BoardManager> match_;  // the match whose empty tile came in
  engine::Ref<Tile> empty_;          // and that tile
  std::int32_t level_ = 0;
  std::int32_t coins_ = 0;
  int resetsSeen_ = 0;
  double lastTakingInput_ = -1.0;
  std::int64_t waitingFrames_ = 0;
};

// The match and the screens as they stand, in a line: for a fault's description.
std::string DescribeGame();
// A column of the user's that a tap would reach: nothing of the interface covers it.
bool ABoardColumnCanBeTapped();
// The user's turn waits for a tap now.
bool UserTurnWaits();
// Some button a player could tap now, other than the in-game home button: a screen awaiting a
// tap. Looks across the whole screen, so screens added later count too.
bool SomeButtonAwaitsATap();
