#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/render/sprite.h"
#include "game/board/player_gender.h"

// The interface controller: every screen of the game and the flow between them. The game flow
// reaches the one instance through `Instance` for the item highlight panel and its claim button,
// and the first-level tutorials for their hint texts.
class UIManager : public engine::Component {
 public:
  static inline engine::Ref<UIManager> Instance;

  // Raised when the claim button of the highlight panel is pressed; its listeners are removed
  // after each raise.
  engine::Event<> OnItemClaimButtonClicked;

  // Opens the highlight panel with the item's name picture; the claim button shows only when the
  // user's gender unlocked the item.
  virtual void ShowHighlightPanel(PlayerGender unlockedByGender, PlayerGender playerGender,
                                  const engine::Sprite* itemNameSprite) = 0;
  virtual void HideHighlightPanel(bool instant) = 0;

  // The first-level hint box: sets its text and shows it with its background.
  virtual void ShowTutorialText(std::string text) = 0;
  // Hides the hint box and its background.
  virtual void HideTutorialText() = 0;
  // Shows the closing hint message and hides it again 1.5 s later; a second call meanwhile does
  // not keep it longer.
  virtual void ShowFinalTutorialText() = 0;

 protected:
  void Awake() override { Instance = this; }
};
