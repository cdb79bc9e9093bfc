#include "game/levels/level_manager.h"

#include <algorithm>
#include <limits>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/scene.h"
#include "engine/core/single_instance.h"
#include "engine/core/world.h"
#include "game/match/match_record_file.h"

namespace {

// Counts saturate: an overflowing one would wrap to a large debt or a level below 1.
std::int32_t AddSaturating(std::int32_t now, std::int32_t amount) {
  constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kLeast = std::numeric_limits<std::int32_t>::min();
  if (amount > 0) return now > kMost - amount ? kMost : now + amount;
  if (amount < 0) return now < kLeast - amount ? kLeast : now + amount;
  return now;
}

}  // namespace

void LevelManager::Awake() {
  // The first manager stays; the one that comes with a later load of scene 0 does nothing.
  if (!engine::KeepSingleInstance(Instance, *this)) return;
  LoadData();
  // A damaged record is set aside here (one that cannot be read is left alone), and the level
  // loads as ever.
  launchedToMainMenu = ReadMatchRecord().has_value();
  if (!launchedToMainMenu) engine::StartRoutine(*this, LoadLevelAsync(1));
}

void LevelManager::LoadData() {
  currentCoins = engine::Prefs::GetInt(kCoinsKey, 0);
  currentLevel = engine::Prefs::GetInt(kLevelKey, 1);
  if (engine::Application::isEditor() && canOverrideLevel) currentLevel = overrideLevel;
  // Play only ever counts up from 1; a lower number comes from a damaged or edited file. Play
  // level 1 rather than a level that does not exist.
  if (currentLevel < 1) {
    engine::Log::Warning("stored level ", currentLevel, " is below 1; playing level 1");
    currentLevel = 1;
  }
}

bool LevelManager::SaveData() {
  engine::Prefs::SetInt(kCoinsKey, currentCoins);
  engine::Prefs::SetInt(kLevelKey, currentLevel);
  return engine::Prefs::Save();
}

void LevelManager::SetCoins(std::int32_t value) {
  currentCoins = value;
  engine::Prefs::SetInt(kCoinsKey, value);
  engine::Prefs::Save();
}

void LevelManager::SetCurrentLevel(std::int32_t value) {
  currentLevel = value;
  engine::Prefs::SetInt(kLevelKey, value);
  engine::Prefs::Save();
}

bool LevelManager::SettleLevelEnd(bool win, std::int32_t reward,
                                  std::optional<std::int32_t> finishedMatch) {
  if (win) {
    currentCoins = AddSaturating(currentCoins, std::max(reward, 0));
    currentLevel = AddSaturating(currentLevel, 1);
  }
  // Set before the one save, so the mark reaches the disk with the coins and the level.
  if (finishedMatch) engine::Prefs::SetInt(kFinishedMatchKey, *finishedMatch);
  return SaveData();
}

void LevelManager::ResetProgress() {
  ++progressResets;
  currentLevel = 1;
  currentCoins = 0;
  SaveData();
  // A match left unfinished belongs to the progress that is gone.
  DiscardMatchRecord();
}

void LevelManager::OnApplicationPause(bool paused) {
  if (paused) SaveData();
}

void LevelManager::OnApplicationQuit() {
  SaveData();
}

engine::Routine LevelManager::LoadLevelAsync(std::int32_t sceneIndex) {
  const engine::SceneLoad load = engine::LoadSceneAsync(sceneIndex);
  while (!load.isDone()) co_await engine::NextFrame{};
  if (OnLevelLoaded.hasListeners()) OnLevelLoaded.Invoke();
}

void LevelManager::LoadCurrentLevel() {
  engine::StartRoutine(*this, LoadLevelAsync(1));
}

void LevelManager::LoadLevel(std::int32_t levelIndex) {
  engine::StartRoutine(*this, LoadLevelAsync(levelIndex));
}

void LevelManager::RestartLevel() {
  engine::LoadScene(engine::ActiveScene().name);
}

void LevelManager::GiveMoney() {
  GiveMoney(10000);
}

void LevelManager::GiveMoney(std::int32_t amount) {
  // The count is this controller's; the interface reads it when it shows it.
  SetCoins(AddSaturating(Coins(), amount));
}

void LevelManager::ResetPlayerPrefs() {
  engine::Prefs::DeleteAll();
  engine::Prefs::Save();
}
