#pragma once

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

  const std::vector<nlohmann::json>& events() const { return events_; }
  bool over() const { return over_; }
  bool userWon() const { return userWon_; }
  int moves() const { return moves_; }

 private:
  void Note(nlohmann::json event);
  std::string ItemOf(const Tile* tile) const;

  const ContentStore& content_;
  double startTime_;
  std::vector<nlohmann::json> events_;
  bool waiting_ = false;
  bool highlighting_ = false;
  bool over_ = false;
  bool userWon_ = false;
  int moves_ = 0;
  engine::Ref<Tile> held_;
  engine::Ref<Tile> moving_;
  std::string mover_;
};
