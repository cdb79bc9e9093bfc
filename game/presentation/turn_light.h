#pragma once

#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"

namespace engine {
class MeshRenderer;
class SceneObject;
}  // namespace engine

// Lights the side of whoever holds the turn: that player's tray takes the player's colour and
// their character steps into the light, while the waiting character falls a little into shade,
// so the side that may move shows at a glance. It follows the match's shown turn
// (BoardManager::ShownTurn) and changes nothing in it.
class TurnLight : public engine::Component {
 public:
  engine::Ref<engine::MeshRenderer> userTray;
  engine::Ref<engine::MeshRenderer> computerTray;
  engine::Color restColor;  // the trays' own colour
  engine::Color userColor;
  engine::Color computerColor;
  float strength = 0.55f;        // how far a lit tray goes from its own colour to its player's
  float characterLift = 0.12f;   // how far the mover's colours go towards white
  float characterShade = 0.22f;  // how much darker the waiting character's colours get
  float fadeSeconds = 0.25f;     // the light follows a change of turn this fast

  // How lit each side is now, 0 to 1.
  float userLight() const { return user_; }
  float computerLight() const { return computer_; }

  // A character colour as it shows with its own side lit `own` and the other side lit `other`.
  engine::Color CharacterColor(engine::Color rest, float own, float other) const;

 protected:
  // After the frame's tweens, so a landing shows in its own frame.
  void LateUpdate() override;

 private:
  // A seated character's parts with the colours they were made with.
  struct LitCharacter {
    engine::Ref<engine::SceneObject> who;
    std::vector<std::pair<engine::Ref<engine::MeshRenderer>, engine::Color>> parts;
    // Takes `character` (the same again: nothing); true when it changed.
    bool Follow(engine::SceneObject* character);
    void Light(const TurnLight& light, float own, float other) const;
  };

  float user_ = 0.0f;
  float computer_ = 0.0f;
  float litUser_ = -1.0f;  // the lights the characters were last coloured for
  float litComputer_ = -1.0f;
  LitCharacter userCharacter_;
  LitCharacter computerCharacter_;
};
