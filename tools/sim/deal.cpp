/*
 * Starts a level the way the game does, without its interface, and writes the resulting deal as
 * JSON. DealOfLevel sets the level, ticks the running engine until the level scene is active, sets
 * the gender and then reads both boards through BoardJson. It leaves the stored level and the
 * loaded scene changed on that engine.
 */
#include "tools/sim/deal.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/prefs.h"
#include "engine/core/scene.h"
#include "game/board/board.h"
#include "game/levels/level_manager.h"
#include "game/match/board_manager.h"
#include "game/scenes/game_scenes.h"

using nlohmann::json;

namespace {

json BoardJson(const ContentStore& content, const Board& board) {
  json columns = json::array();
  for (const auto& column : board.columns) {
    json tiles = json::array();
    for (const auto& tile : column->tiles) {
      // The kind comes from the scene object's name; anything but "MaleTile" is written as female.
      tiles.push_back({{"item", std::string(content.IdOf(tile->TileData()))},
                       {"kind", tile->sceneObject().name() == "MaleTile" ? "male" : "female"}});
    }
    columns.push_back(std::move(tiles));
  }
  return columns;
}

json Ids(const ContentStore& content, const std::vector<const TileData*>& items) {
  json ids = json::array();
  for (const TileData* item : items) ids.push_back(std::string(content.IdOf(item)));
  return ids;
}

}  // namespace

json DealOfLevel(const ContentStore& content, std::int32_t level, PlayerGender gender) {
  engine::Engine& engine = engine::Engine::current();
  // The game's own start: the level manager reads the level and loads the level scene.
  engine::Prefs::SetInt(LevelManager::kLevelKey, level);
  RegisterGameScenes(content, {.interface = false});
  engine.scenes().LoadNow(kFirstScene);
  // Loading may take some frames. It stops as soon as the level scene is active and gives up after
  // 10, leaving the check below to throw.
  for (int frame = 0; frame < 10 && engine.scenes().active().buildIndex != kLevelScene; ++frame) {
    engine.Tick(1.0 / 60.0);
  }
  BoardManager* match = BoardManager::Instance.get();
  if (!match || !match->LevelData()) throw std::runtime_error("the level scene did not load");
  // Set before the boards are read, as the deal depends on the gender.
  match->SetPlayerType(gender);
  const LevelData& record = *match->LevelData();
  // The level number and the index of its record are different things, so both are written.
  const std::size_t index =
      LevelRecordIndex(LevelManager::Instance->CurrentLevel(), match->levelDatas.size());
  return {
      {"level", LevelManager::Instance->CurrentLevel()},
      {"record", index},
      {"gender", gender == PlayerGender::Male ? "male" : "female"},
      {"seed", gender == PlayerGender::Male ? record.boyPlayerSeed : record.girlPlayerSeed},
      {"columns", match->boardSize.x},
      {"columnLength", match->boardSize.y},
      {"playerSprites", Ids(content, record.playerSprites)},
      {"enemySprites", Ids(content, record.enemySprites)},
      {"player", BoardJson(content, *match->playerBoard)},
      {"enemy", BoardJson(content, *match->enemyBoard)},
  };
}
