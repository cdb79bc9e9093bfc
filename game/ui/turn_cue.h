#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "game/match/board_manager.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

// Tells the player whose move it is for as long as a match lasts: a label at the mover's side
// of the screen ("Your turn" by the user's seat, "Mia's turn" by the computer's) in that
// player's colour. It pops whenever a move lands, so a move that keeps the turn is seen too, and
// a tap on the user's board in the computer's turn shakes it rather than going unanswered. It
// only reads the match: no timing of a move depends on it.
class TurnCue : public engine::Component {
 public:
  engine::Ref<engine::RectTransform> pill;
  engine::Ref<engine::Image> pillImage;
  engine::Ref<engine::Text> label;

  // Where the label sits for each player: its anchor in the canvas and its offset from it.
  struct Place {
    engine::Vector2 anchor;
    engine::Vector2 offset;
    engine::Color color;
  };
  Place userPlace;
  Place computerPlace;
  std::string yourTurn = "Your turn";
  std::string theirTurn = "{name}'s turn";  // "{name}": the computer's character

  // Takes the two texts in another language, and says the turn shown in it at once.
  void Say(std::string yours, std::string theirs);

  float popScale = 1.18f;
  float popSeconds = 0.3f;
  float shakeDistance = 22.0f;  // canvas units
  float shakeSeconds = 0.4f;

  BoardManager::Turn shown() const { return shown_; }
  // Shakes (a refused tap) so far; for tests.
  int shakes() const { return shakes_; }

 protected:
  // After the frame's tweens, so a landing shows in its own frame.
  void LateUpdate() override;

 private:
  void Show(BoardManager::Turn turn, const BoardManager* match);
  void Animate(float dt);
  void SayTurn(BoardManager::Turn turn, const BoardManager& match);

  engine::Ref<BoardManager> match_;
  BoardManager::Turn shown_ = BoardManager::Turn::Nobody;
  bool wasWaiting_ = false;
  float popLeft_ = 0.0f;
  float shakeLeft_ = 0.0f;
  int shakes_ = 0;
};

// "{name}'s turn" with the name put in.
std::string WithName(const std::string& text, const std::string& name);
