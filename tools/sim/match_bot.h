#pragma once

#include <cstdint>
#include <optional>

#include "engine/math/vector.h"

class BoardColumn;

// Plays the user's side of a match the way a player does: when it is the user's turn and the
// match waits for a move, it picks a column (the one whose near tile shows the item in hand, else
// a random face-down one) and presses and releases on it through the main camera, so the pointer
// ray and the input path are exercised. When the user unlocked an item it taps the claim button
// once it shows.
class MatchBot {
 public:
  // Call once per frame, before the frame's tick. True when it queued a click this time.
  bool Act();
  // What Act would tap this frame, in screen pixels, without tapping: for a caller that taps
  // another way (window events). Call it instead of Act, once per frame.
  std::optional<engine::Vector2> NextTap();

  // Where a column's pick box shows on the screen.
  static engine::Vector2 ScreenPointOf(const BoardColumn& column);

 private:
  static constexpr int kClaimAgainFrames = 30;
  int framesSinceClaim_ = 0;
};
