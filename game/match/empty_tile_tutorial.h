#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "game/match/tutorial.h"

// Shown while the user holds the empty tile: the first time one arrow at the user's board with a
// hint, later an arrow over every column that is not complete yet.
class EmptyTileTutorial : public Tutorial {
 public:
  void Show() override;
  void Hide() override;

 private:
  // The arrows out of the pool right now.
  std::vector<engine::Ref<engine::SceneObject>> tutorialArrows;
  std::int32_t shownCount = 0;
};
