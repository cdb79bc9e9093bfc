#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/render/sprite.h"
#include "game/board/tile_data.h"

// One character at the table: the template of its animated model and two pictures of it.
struct CharacterData {
  // Shown on the result panel.
  std::string name;
  engine::Ref<engine::SceneObject> model;
  const engine::Sprite* genderSelectionSprite = nullptr;
  const engine::Sprite* levelWinSprite = nullptr;
};

// One level: who sits at the table, which items the tiles of each gender carry (one per
// column), how long the columns are, and the seeds of the deal. `playerSprites` always goes with
// the boy's tiles and `enemySprites` with the girl's, whoever the user plays.
struct LevelData {
  const CharacterData* maleCharacter = nullptr;
  const CharacterData* femaleCharacter = nullptr;
  std::vector<const TileData*> playerSprites;
  std::vector<const TileData*> enemySprites;
  std::int32_t columnLength = 0;
  std::int32_t boyPlayerSeed = 0;
  std::int32_t girlPlayerSeed = 0;
  // The coins a win of the level gives.
  std::int32_t coinReward = 0;
  // The level's theme, for tools and the level label.
  std::string theme;
};

// The coins a match of `level` pays: its reward after a win, nothing after a loss.
std::int32_t CoinsWon(const LevelData* level, bool win);

// The record that level number `level` plays: the records repeat in a cycle. A number below 1
// never comes from play; it plays the first record rather than reaching outside the list.
std::size_t LevelRecordIndex(std::int32_t level, std::size_t recordCount);
