#include "tools/sim/headless_game.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/prefs.h"
#include "game/analytics/ga_event_manager.h"
#include "game/levels/content_location.h"
#include "game/levels/level_manager.h"
#include "game/match/game_manager.h"
#include "game/scenes/game_scenes.h"

engine::EngineConfig HeadlessGame::Config(std::uint64_t seed) {
  engine::EngineConfig config;
  config.randomSeed = seed;
  return config;
}

HeadlessGame::HeadlessGame(std::int32_t level, PlayerGender gender, std::uint64_t seed)
    : engine_(Config(seed)) {
  std::vector<std::string> errors;
  content_ = ContentStore::Load(DefaultContentFolder(), errors);
  if (!content_) throw std::runtime_error("the content is refused: " + errors.front());
  GAEventManager::Init();
  engine::Prefs::SetInt(LevelManager::kLevelKey, level);
  RegisterGameScenes(*content_);
  engine_.scenes().LoadNow(kFirstScene);
  for (int i = 0; i < 10 && engine_.scenes().active().buildIndex != kLevelScene; ++i) Tick();
  Tick();  // the level scene's first frame: its components start
  if (!GameManager::Instance) throw std::runtime_error("the level scene did not load");
  GameManager::Instance->OnLevelComplete.AddListener([this](bool) { over_ = true; });
  GameManager::Instance->SelectGender(gender);
}
