#include "game/board/level_deal.h"

#include "game/board/tile.h"

rules::Item RulesItem(const TileData* item) {
  return PictureItem(item ? item->sprite : nullptr);
}

rules::DealPlan DealPlanOf(const LevelData& level, PlayerGender gender) {
  rules::DealPlan plan;
  for (const TileData* item : level.playerSprites) plan.boyItems.push_back(RulesItem(item));
  for (const TileData* item : level.enemySprites) plan.girlItems.push_back(RulesItem(item));
  plan.length = level.columnLength;
  plan.seed = gender == PlayerGender::Male ? level.boyPlayerSeed : level.girlPlayerSeed;
  return plan;
}
