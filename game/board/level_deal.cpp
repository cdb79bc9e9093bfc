#include "game/board/level_deal.h"

rules::Item RulesItem(const TileData* item) {
  return item ? reinterpret_cast<rules::Item>(item->sprite) : rules::kNoItem;
}

rules::DealSpec DealSpecOf(const LevelData& level, PlayerGender gender) {
  rules::DealSpec spec;
  for (const TileData* item : level.playerSprites) spec.boyItems.push_back(RulesItem(item));
  for (const TileData* item : level.enemySprites) spec.girlItems.push_back(RulesItem(item));
  spec.length = level.columnLength;
  spec.seed = gender == PlayerGender::Male ? level.boyPlayerSeed : level.girlPlayerSeed;
  return spec;
}
