#pragma once

#include "engine/core/component.h"

// The interface from the keyboard: Tab moves the focus to the next button a tap could reach
// (Shift+Tab back), and Enter presses the focused one with the same tap a finger makes. It lives
// on the interface canvas, so the keys work on every screen.
class KeyboardFocus : public engine::Component {
 protected:
  void Update() override;
};
