// The end of a level reaches the disk as one save before anything reports it, and a record that
// a kill left behind after that save is never offered again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/prefs.h"
#include "engine/ui/text.h"
#include "game/levels/content_store.h"
#include "game/levels/level_manager.h"
#include "game/match/board_manager.h"
#include "game/match/game_manager.h"
#include "game/match/match_record.h"
#include "game/match/match_record_file.h"
#include "game/ui/ui_manager.h"
#include "tests/game/analytics/memory_clients.h"
#include "tests/support/shipped_game.h"
#include "tests/support/temp_folder.h"
#include "tools/sim/button_press.h"

namespace {

namespace fs = std::filesystem;
constexpr double kFrame = 1.0 / 60.0;

class LevelEndSaveTest : public ::testing::Test {
 protected:
  void TearDown() override {
    running.reset();
    content.reset();
  }

  // Starts the game as the app does, on this test's data folder.
  void Launch() {
    running.reset();
    content.reset();
    engine::EngineConfig config;
    config.prefsFile = PrefsFile();
    running.emplace(config);
    content = support::StartShippedGame(*running);
    ASSERT_TRUE(content && UIManager::Instance);
  }
  fs::path PrefsFile() const { return folder / "prefs.txt"; }
  fs::path RecordFile() const { return folder / kMatchRecordFileName; }
  int OnDisk(const char* key, int missing = -1) const {
    return engine::PrefsStore(PrefsFile()).GetInt(key, missing);
  }
  void Store(int level, int coins) {
    engine::PrefsStore prefs(PrefsFile());
    prefs.SetInt(LevelManager::kLevelKey, level);
    prefs.SetInt(LevelManager::kCoinsKey, coins);
    ASSERT_TRUE(prefs.Save());
  }
  bool TickUntil(const std::function<bool()>& done, int frames = 600) {
    for (int i = 0; i < frames && !done(); ++i) running->Tick(kFrame);
    return done();
  }
  // The boy chosen on the level's gender choice: the match and its record begin.
  void Choose() {
    const auto& boy = UIManager::Instance->selectBoyButton;
    ASSERT_TRUE(TickUntil([&] { return button_press::CanPress(boy); }));
    button_press::PressIfShown(boy);
    ASSERT_TRUE(TickUntil(
        [] { return BoardManager::Instance && BoardManager::Instance->recorder.active(); }));
    ASSERT_TRUE(fs::exists(RecordFile()));
  }
  std::int32_t Reward() const { return BoardManager::Instance->LevelData()->coinReward; }

  support::TempFolder folder;
  analytics_test::UsingMemoryClients clients;
  std::unique_ptr<ContentStore> content;  // outlives the engine: the scenes point into it
  std::optional<engine::Engine> running;
};

// What the disk holds when the end is reported: a kill then or later loses nothing.
TEST_F(LevelEndSaveTest, TheEndIsSavedWholeAndTheRecordGoneBeforeTheReport) {
  for (const bool win : {true, false}) {
    SCOPED_TRACE(win ? "a win" : "a loss");
    TearDown();
    Store(3, 40);
    Launch();
    Choose();
    const std::int32_t reward = Reward();
    const std::int32_t mark = MatchRecordMark(BoardManager::Instance->recorder.record());
    struct AtReport {
      int level, coins, finished;
      bool record;
    };
    std::optional<AtReport> seen;
    clients.analytics.onProgression = [&](const analytics_test::Progression& p) {
      if (p.status == ProgressionStatus::Start) return;
      seen = AtReport{OnDisk(LevelManager::kLevelKey), OnDisk(LevelManager::kCoinsKey),
                      OnDisk(kFinishedMatchKey), fs::exists(RecordFile())};
    };
    GameManager::Instance->GameOver(win);
    clients.analytics.onProgression = nullptr;
    ASSERT_TRUE(seen) << "the end was never reported";
    EXPECT_EQ(seen->level, win ? 4 : 3);
    EXPECT_EQ(seen->coins, win ? 40 + reward : 40);
    EXPECT_EQ(seen->finished, mark);
    EXPECT_FALSE(seen->record);
    EXPECT_EQ(LevelManager::Instance->CurrentLevel(), win ? 4 : 3);
    EXPECT_EQ(LevelManager::Instance->Coins(), win ? 40 + reward : 40);
    // The result still shows this level's reward, not the next level's.
    EXPECT_EQ(UIManager::Instance->rewardCoinsText->text(),
              std::string("+").append(std::to_string(win ? reward : 0)));
  }
}

// A save that fails keeps the record, so the next launch finishes the match instead of losing it.
TEST_F(LevelEndSaveTest, AFailedSaveKeepsTheMatchToFinishAtTheNextLaunch) {
  Store(3, 40);
  Launch();
  Choose();
  // A folder at the temporary file's name: no save can be made beside the preferences.
  const fs::path blocker = fs::path(PrefsFile()).concat(".tmp");
  fs::create_directories(blocker / "in the way");
  GameManager::Instance->GameOver(true);
  EXPECT_FALSE(engine::Prefs::SaveProblem().empty());
  EXPECT_TRUE(fs::exists(RecordFile()));
  running.reset();  // the end of the run cannot save either: as a kill here would leave it
  EXPECT_EQ(OnDisk(LevelManager::kLevelKey), 3);
  EXPECT_EQ(OnDisk(LevelManager::kCoinsKey), 40);
  fs::remove_all(blocker);
  Launch();
  EXPECT_TRUE(LevelManager::Instance->launchedToMainMenu);
  EXPECT_TRUE(HasMatchRecord());
}

// A record whose mark the preferences hold as finished was left by a kill after its end was saved:
// the launch removes it and plays on. Any other record is offered through Continue.
TEST_F(LevelEndSaveTest, OnlyARecordMarkedFinishedIsRemovedAtLaunch) {
  const MatchRecord record{.level = 2,
                           .gender = PlayerGender::Male,
                           .firstMoverDraw = 30,
                           .moves = {{Mover::User, 1}, {Mover::Computer, 0}}};
  for (const bool finished : {true, false}) {
    SCOPED_TRACE(finished ? "marked finished" : "another match marked finished");
    {
      engine::PrefsStore prefs(PrefsFile());
      prefs.SetInt(LevelManager::kLevelKey, 2);
      prefs.SetInt(kFinishedMatchKey, MatchRecordMark(record) + (finished ? 0 : 1));
      ASSERT_TRUE(prefs.Save());
    }
    std::ofstream(RecordFile(), std::ios::binary) << SerializeMatchRecord(record);
    Launch();
    EXPECT_EQ(LevelManager::Instance->launchedToMainMenu, !finished);
    EXPECT_EQ(fs::exists(RecordFile()), !finished);
    EXPECT_FALSE(fs::exists(fs::path(RecordFile()).concat(".bad"))) << "it is no damaged record";
    TearDown();
  }
}

TEST(MatchRecordMark, TellsRecordsApartByEveryField) {
  const MatchRecord base{
      .level = 2, .gender = PlayerGender::Male, .firstMoverDraw = 30, .moves = {{Mover::User, 1}}};
  std::vector<MatchRecord> others(5, base);
  others[0].level = 3;
  others[1].gender = PlayerGender::Female;
  others[2].firstMoverDraw = 31;
  others[3].moves[0].column = 0;
  others[4].moves.push_back({Mover::Computer, 1});
  EXPECT_EQ(MatchRecordMark(base), MatchRecordMark(MatchRecord(base)));
  for (const MatchRecord& other : others) EXPECT_NE(MatchRecordMark(other), MatchRecordMark(base));
}

}  // namespace
