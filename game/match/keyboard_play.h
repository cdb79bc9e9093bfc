#pragma once

#include "engine/core/component.h"

// Plays the user's side from the keyboard through the pointer's own path: a number key taps the
// user's column of that number, counted from the left as the user sees the board, while the
// match waits for the user's move; Space taps the claim button while it shows. The taps are
// pointer presses at those places, so every rule a finger meets (a panel in the way, a turn not
// the user's) holds for the keys too.
class KeyboardPlay : public engine::Component {
 protected:
  void Update() override;
};
