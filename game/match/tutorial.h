#pragma once

#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "game/ui/interface_style.h"

namespace engine {
class Transform;
}

// A first-level guide: pointing arrows over the user's columns and a hint text while the user
// decides where to put the tile in hand. The match controller shows one when the user's turn
// begins and hides it once the user has chosen a column.
class Tutorial {
 public:
  bool shown = false;

  virtual ~Tutorial() = default;
  virtual void Show();
  // Hides the hint text.
  virtual void Hide();

 protected:
  // Takes an arrow from the game flow's pool, keeps it in `arrows` and puts it where `target`
  // is; its rotation stays as the pool left it. Without a pool (a scene that has none) nothing
  // is placed.
  static void PlaceArrow(std::vector<engine::Ref<engine::SceneObject>>& arrows,
                         const engine::Transform& target);
  // Gives every arrow back to the pool, in order, and empties `arrows`.
  static void ReturnArrows(std::vector<engine::Ref<engine::SceneObject>>& arrows);
  // The texts go through the interface controller, in the player's language; a scene without
  // one shows only the arrows.
  static void ShowHint(Wording InterfaceStyle::Labels::*which);
  static void HideTutorialText();
  static void ShowFinalTutorialText();
};
