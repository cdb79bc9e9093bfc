#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/routine/routine.h"

// Keeps the player's progress (the level number and the coins) in memory and in the
// preferences, and loads scenes. One lives on an object of scene 0 and survives every load.
class LevelManager : public engine::Component {
 public:
  static inline engine::Ref<LevelManager> Instance;
  static inline bool isFirstStart = false;
  // How many times the player has reset the progress in this run: the one way it may go down.
  static inline int progressResets = 0;

  // Raised each time an asynchronous load started here has completed.
  engine::Event<> OnLevelLoaded;
  // Development switch: in a development run, play `overrideLevel` instead of the stored level.
  bool canOverrideLevel = false;
  std::int32_t overrideLevel = 1;
  // Set at the launch when a match was left unfinished: the launch stays on the main menu, which
  // offers to continue it, instead of loading the level.
  bool launchedToMainMenu = false;

  std::int32_t Coins() const { return currentCoins; }
  // Stores and flushes at once, so a crash right after keeps the value.
  void SetCoins(std::int32_t value);
  std::int32_t CurrentLevel() const { return currentLevel; }
  void SetCurrentLevel(std::int32_t value);

  // A level's end in one save of the preferences: after a win the reward and the next level, and
  // in every case the mark of the finished match's record (`finishedMatch`, see
  // MatchRecordMark), so a kill at any moment leaves either the match still to finish or the
  // level won and paid once. False, with a log line, when the save failed: the values hold in
  // memory, and the caller keeps the record so the match can still be finished.
  bool SettleLevelEnd(bool win, std::int32_t reward, std::optional<std::int32_t> finishedMatch);

  // Puts the progress back to the start, level 1 and no coins, stored at once. Settings and
  // every other preference stay. Whatever else counts as progress is discarded here too.
  void ResetProgress();

  void LoadCurrentLevel();
  // Loads the scene with build index `levelIndex`.
  void LoadLevel(std::int32_t levelIndex);
  // Reloads the active scene before the next frame; OnLevelLoaded is not raised.
  void RestartLevel();

  // Development operation: 10000 coins. Through the interface controller when one exists.
  void GiveMoney();
  // Adds `amount` coins (a level's reward), saturating at the largest count.
  void GiveMoney(std::int32_t amount);
  void ResetPlayerPrefs();

  static constexpr const char* kCoinsKey = "currentCoins";
  static constexpr const char* kLevelKey = "currentLevel";

 protected:
  void Awake() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  void LoadData();
  // Stores the level and the coins and saves; false when the save failed.
  bool SaveData();
  engine::Routine LoadLevelAsync(std::int32_t sceneIndex);

  std::int32_t currentCoins = 0;
  std::int32_t currentLevel = 1;
};
