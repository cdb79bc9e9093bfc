#include "game/levels/level_data.h"

#include <algorithm>

std::size_t LevelRecordIndex(std::int32_t level, std::size_t recordCount) {
  if (recordCount == 0 || level < 1) return 0;
  return static_cast<std::size_t>(level - 1) % recordCount;
}

std::int32_t CoinsWon(const LevelData* level, bool win) {
  return win && level ? std::max(level->coinReward, 0) : 0;
}
