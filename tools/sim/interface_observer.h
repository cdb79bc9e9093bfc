#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/ref.h"

namespace engine {
class Button;
}

// Watches the interface from outside, frame by frame, and writes down what a player would see
// change: a screen opening or closing, the loading fade, a claim, a tutorial text shown and
// hidden, and the result. A claim is a tap on the claim button, heard or not. It only reads, apart
// from listening to the claim button.
class InterfaceObserver {
 public:
  // Event times are game time since `startTime` on the engine's clock.
  explicit InterfaceObserver(double startTime = 0.0) : startTime_(startTime) {}

  // Call after every frame's tick.
  void Look();

  // Hands each event noted since the last call to `take`, oldest first, and forgets them, so a
  // long run holds no more than a frame's events. Call after every Look, wanted or not.
  void TakeEvents(const std::function<void(const nlohmann::json&)>& take);

 private:
  void Note(nlohmann::json event);

  double startTime_;
  std::vector<nlohmann::json> events_;  // noted, not yet taken
  std::vector<bool> open_;
  bool fade_ = false;
  bool tutorial_ = false;
  bool finalTutorial_ = false;
  engine::Ref<engine::Button> claimButton_;  // the one listened to
  // Shared with the claim button's listener, which may outlive this observer.
  std::shared_ptr<int> claims_ = std::make_shared<int>(0);
  int notedClaims_ = 0;
};
