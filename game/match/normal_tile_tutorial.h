#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "game/match/tutorial.h"

struct TileData;

// Shown while the user holds a tile with an item: the first time arrows at the first two columns
// with a hint; later an arrow at the column whose near tile shows the same item (with a hint on
// the next three turns), else arrows over the columns whose near tile is still hidden or empty.
// The first choice after a same-item hint brings the closing message, once.
class NormalTileTutorial : public Tutorial {
 public:
  // Not an override: the tile's item decides where the arrows go. Leaves `shown` as it is, so
  // the match controller shows this on every turn the user holds an item.
  void Show(const TileData* tileData);
  void Hide() override;

 private:
  // The plain show of every tutorial stays reachable through the base only; the match controller
  // always says which item is in hand.
  using Tutorial::Show;

  // The arrows out of the pool right now.
  std::vector<engine::Ref<engine::SceneObject>> tutorialArrows;
  std::int32_t shownCount = 0;
  bool shownFinalTutorialText = false;
  bool waitingForSamePatternClick = false;
};
