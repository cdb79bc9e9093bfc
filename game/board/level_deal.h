#pragma once

#include "game/board/player_gender.h"
#include "game/board/rules_match.h"
#include "game/levels/level_data.h"

// What a level record deals to a user of `gender`, as the board rules see it: the items by the
// address of their face pictures, as the tiles compare them.
rules::DealPlan DealPlanOf(const LevelData& level, PlayerGender gender);

// The item a record shows on its tiles; the empty tile's for none.
rules::Item RulesItem(const TileData* item);
