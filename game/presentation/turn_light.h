#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"

namespace engine {
class MeshRenderer;
}

// Lights the tray of whoever holds the turn in that player's colour, and lets the other fall back
// to its own, so the side that may move shows at a glance. It follows the match's shown turn
// (BoardManager::ShownTurn) and changes nothing in it.
class TurnLight : public engine::Component {
 public:
  engine::Ref<engine::MeshRenderer> userTray;
  engine::Ref<engine::MeshRenderer> computerTray;
  engine::Color restColor;  // the trays' own colour
  engine::Color userColor;
  engine::Color computerColor;
  float strength = 0.55f;     // how far a lit tray goes from its own colour to its player's
  float fadeSeconds = 0.25f;  // the light follows a change of turn this fast

  // How lit each tray is now, 0 to 1.
  float userLight() const { return user_; }
  float computerLight() const { return computer_; }

 protected:
  // After the frame's tweens, so a landing shows in its own frame.
  void LateUpdate() override;

 private:
  float user_ = 0.0f;
  float computer_ = 0.0f;
};
