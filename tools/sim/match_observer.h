#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/ref.h"
#include "game/levels/content_store.h"

class Tile;

// Watches a running match from outside, frame by frame, and writes down what happened: moves
// chosen, tiles pushed out and landed, highlights, game over. It only reads the game's state.
class MatchObserver {
 public:
  // Event times are game time since `startTime` on the engine's clock: the match's beginning.
  explicit MatchObserver(const ContentStore& content, double startTime = 0.0)
      : content_(content), startTime_(startTime) {}

  // Call after every frame's tick.
  void Look();

  // Hands each event noted since the last call to `take`, oldest first, and forgets them, so a
  // long run holds no more than a frame's events. Call after every Look, wanted or not.
  void TakeEvents(const std::function<void(const nlohmann::json&)>& take);
  bool over() const { return over_; }
  bool userWon() const { return userWon_; }
  int moves() const { return moves_; }

 private:
  void Note(nlohmann::json event);
  std::string ItemOf(const Tile* tile) const;

  const ContentStore& content_;
  double startTime_;
  std::vector<nlohmann::json> events_;  // noted, not yet taken
  bool waiting_ = false;
  bool highlighting_ = false;
  bool over_ = false;
  bool userWon_ = false;
  int moves_ = 0;
  engine::Ref<Tile> held_;
  engine::Ref<Tile> moving_;
  std::string mover_;
};
