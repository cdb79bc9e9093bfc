#include "tools/sim/headless_game.h"

#include <utility>

#include "engine/core/prefs.h"
#include "engine/core/random.h"
#include "game/analytics/ga_event_manager.h"
#include "game/levels/level_manager.h"
#include "game/match/game_manager.h"
#include "game/scenes/game_scenes.h"

ContentRefused::ContentRefused(const std::filesystem::path& folder,
                               std::vector<std::string> problems)
    : std::runtime_error("the content in " + folder.string() + " is refused"),
      folder_(folder),
      problems_(std::move(problems)) {}

HeadlessSession::HeadlessSession(const std::filesystem::path& folder) {
  std::vector<std::string> problems;
  content_ = ContentStore::Load(folder, problems);
  if (!content_) throw ContentRefused(folder, std::move(problems));
}

HeadlessGame::HeadlessGame(std::int32_t level, PlayerGender gender, std::uint64_t seed)
    : HeadlessGame(std::make_unique<HeadlessSession>(), level, gender, seed) {}

HeadlessGame::HeadlessGame(std::unique_ptr<HeadlessSession> own, std::int32_t level,
                           PlayerGender gender, std::uint64_t seed)
    : own_(std::move(own)),
      content_(own_->content()),
      engine_(own_->engine()),
      startTime_(engine_.clock().time) {
  Begin(level, gender, seed);
}

HeadlessGame::HeadlessGame(const ContentStore& content, std::int32_t level, PlayerGender gender,
                           std::uint64_t seed)
    : content_(content), engine_(engine::Engine::current()), startTime_(engine_.clock().time) {
  Begin(level, gender, seed);
}

void HeadlessGame::Begin(std::int32_t level, PlayerGender gender, std::uint64_t seed) {
  if (!engine_.scenes().Find(kLevelScene)) {
    GAEventManager::Init();
    RegisterGameScenes(content_);
  }
  engine::Random::InitState(seed);
  // The game's own start, as at launch: scene 0 with its lasting managers, whose level manager
  // then loads the level scene. A later match finds the managers of the first and has the level
  // manager load the level again.
  if (LevelManager* kept = LevelManager::Instance.get()) {
    kept->SetCurrentLevel(level);
    engine_.scenes().LoadNow(kFirstScene);
    kept->LoadCurrentLevel();
  } else {
    engine::Prefs::SetInt(LevelManager::kLevelKey, level);
    engine_.scenes().LoadNow(kFirstScene);
  }
  for (int i = 0; i < 10 && engine_.scenes().active().buildIndex != kLevelScene; ++i) Tick();
  Tick();  // the level scene's first frame: its components start
  if (!GameManager::Instance) throw std::runtime_error("the level scene did not load");
  GameManager::Instance->OnLevelComplete.AddListener([over = over_](bool) { *over = true; });
  GameManager::Instance->SelectGender(gender);
}
