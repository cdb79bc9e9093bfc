#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"

class Tile;

// Holds the tile in hand out to the player who may move: while the match waits for a move it
// rises, slides towards the mover's board and tips its face to them; once the move starts it
// settles back onto the tile itself, well before the hand arrives. It moves only the tile's
// stand, so every position and timing of the move stays as it is.
class HeldTileStand : public engine::Component {
 public:
  float lift = 0.16f;   // how high the presented tile rises
  float slide = 0.28f;  // how far it comes towards the mover's board, inside the gap
  float tip = 12.0f;    // degrees its face turns towards the mover
  float riseSeconds = 0.2f;
  float settleSeconds = 0.12f;

  // How far the tile in hand is held out now: +1 to the user, -1 to the computer, 0 at rest.
  float presented() const { return shown_; }

 protected:
  // After the frame's tweens, so it reads where they left the tile.
  void LateUpdate() override;

 private:
  engine::Ref<Tile> tile_;
  float shown_ = 0.0f;
  engine::Vector3 placedAt_{1e9f};  // where the tile was when its stand was last set
};
