#include "tools/sim/level_run.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/prefs.h"
#include "game/levels/level_manager.h"
#include "tests/support/temp_folder.h"

namespace {

// Seeds under which the bot, from a fresh start, wins levels 1 to 3 in a row, or, from level 11
// (kLosingLevel), loses it three times over. Level 1 is never lost.
constexpr std::uint64_t kWinningSeed = 8;  // playing the boy
constexpr std::uint64_t kLosingSeed = 5;   // playing the girl
constexpr int kLosingLevel = 11;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string Played(const LevelRunOptions& options) {
  std::ostringstream out;
  EXPECT_TRUE(PlayLevels(options, out)) << out.str();
  return out.str();
}

// What the data folder's preferences file holds, as the next launch reads it.
int Saved(const std::filesystem::path& folder, const char* key, int missing) {
  engine::PrefsStore stored(folder / "prefs.txt");
  return stored.GetInt(key, missing);
}

TEST(LevelRun, ThreeWinsFromLaunchThroughTheButtonsSaveLevelFour) {
  support::TempFolder data;
  const auto lines = Lines(Played(
      {.levels = 3, .gender = PlayerGender::Male, .seed = kWinningSeed, .dataDir = data.path()}));
  ASSERT_EQ(lines.size(), 4u);
  for (std::size_t k = 0; k < 3; ++k) {
    std::string start = "level ";
    start += std::to_string(k + 1);
    start += " (play ";
    EXPECT_EQ(lines[k].rfind(start, 0), 0u) << lines[k];
    EXPECT_NE(lines[k].find("winner user"), std::string::npos) << lines[k];
    std::string saved = "saved level ";
    saved += std::to_string(k + 2);
    EXPECT_NE(lines[k].find(saved), std::string::npos) << lines[k];
  }
  EXPECT_EQ(lines[3],
            "summary: 3 levels played from level 1, user won 3; saved level 4, coins 225");
  // The coins are the three levels' rewards, 50, 75 and 100.
  EXPECT_EQ(Saved(data.path(), LevelManager::kLevelKey, 0), 4);
  EXPECT_EQ(Saved(data.path(), LevelManager::kCoinsKey, -1), 225);
}

// A save that fails stops the run with the reason, before its level is reported as saved: a
// folder at the name the save writes first makes every save fail, even for root.
TEST(LevelRun, ASaveThatFailsStopsTheRunBeforeItIsReportedAsSaved) {
  support::TempFolder data;
  std::filesystem::create_directory(data / "prefs.txt.tmp");
  std::ostringstream out;
  try {
    PlayLevels(
        {.levels = 3, .gender = PlayerGender::Male, .seed = kWinningSeed, .dataDir = data.path()},
        out);
    FAIL() << "the run went on:\n" << out.str();
  } catch (const std::runtime_error& e) {
    const std::string why = e.what();
    EXPECT_EQ(why.rfind("the progress after level 1 (play 1) is not saved: ", 0), 0u) << why;
    EXPECT_NE(why.find("prefs.txt.tmp"), std::string::npos) << why;
    EXPECT_EQ(why.find('\n'), std::string::npos) << why;
  }
  EXPECT_EQ(out.str().find("saved level"), std::string::npos) << out.str();
  EXPECT_FALSE(std::filesystem::exists(data / "prefs.txt"));
}

// What is printed as saved is what the file holds, read back after each level.
TEST(LevelRun, EachReportedSaveIsWhatTheFileHolds) {
  support::TempFolder data;
  const auto lines = Lines(Played(
      {.levels = 2, .gender = PlayerGender::Male, .seed = kWinningSeed, .dataDir = data.path()}));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[1].find("saved level 3, coins 125"), std::string::npos) << lines[1];
  EXPECT_EQ(Saved(data.path(), LevelManager::kLevelKey, 0), 3);
  EXPECT_EQ(Saved(data.path(), LevelManager::kCoinsKey, -1), 125);
}

TEST(LevelRun, ThreeLossesRetryTheLevelAndSaveNothingMore) {
  support::TempFolder data;
  {
    engine::PrefsStore prefs(data / "prefs.txt");
    prefs.SetInt(LevelManager::kLevelKey, kLosingLevel);
    prefs.SetInt(LevelManager::kCoinsKey, 0);
    ASSERT_TRUE(prefs.Save());
  }
  const auto lines = Lines(Played(
      {.levels = 3, .gender = PlayerGender::Female, .seed = kLosingSeed, .dataDir = data.path()}));
  ASSERT_EQ(lines.size(), 4u);
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(lines[k].rfind("level " + std::to_string(kLosingLevel) + " (play ", 0), 0u)
        << lines[k];
    EXPECT_NE(lines[k].find("winner computer"), std::string::npos) << lines[k];
  }
  EXPECT_EQ(Saved(data.path(), LevelManager::kLevelKey, 0), kLosingLevel);
  EXPECT_EQ(Saved(data.path(), LevelManager::kCoinsKey, -1), 0);
}

TEST(LevelRun, AStartAgainWithTheSameFolderGoesOnFromTheSavedLevel) {
  support::TempFolder data;
  Played({.levels = 1, .seed = kWinningSeed, .dataDir = data.path()});
  const auto lines = Lines(Played({.levels = 1, .seed = kWinningSeed, .dataDir = data.path()}));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0].rfind("level 2 (play 1)", 0), 0u) << lines[0];
}

// A run killed midway is started again the same way: it plays only the levels it had left, and
// its count is gone once it has played them all.
TEST(LevelRun, KeepGoingPlaysOnlyTheLevelsLeftAfterAKill) {
  support::TempFolder data;
  std::ofstream(data / kRunFileName) << "2\n";
  const auto lines =
      Lines(Played({.levels = 3, .seed = kWinningSeed, .dataDir = data.path(), .keepGoing = true}));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].rfind("level 1 (play 3)", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind("summary: 1 level played", 0), 0u) << lines[1];
  EXPECT_FALSE(std::filesystem::exists(data / kRunFileName));
}

// A run killed in the middle of a match leaves the match's record; started again, the launch
// shows the main menu with Continue, and the run starts the level afresh through Play.
TEST(LevelRun, KeepGoingAfterAKillMidMatchStartsTheLevelAfresh) {
  support::TempFolder data;
  std::ofstream(data / "match.txt")
      << "tiletable-match 1\nlevel 1\ngender male\ndraw 10\nmove user 0\nend 1\n";
  const auto lines =
      Lines(Played({.levels = 1, .seed = kWinningSeed, .dataDir = data.path(), .keepGoing = true}));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].rfind("level 1 (play 1)", 0), 0u) << lines[0];
  EXPECT_FALSE(std::filesystem::exists(data / "match.txt"));
  EXPECT_FALSE(std::filesystem::exists(data / "match.txt.bad"));
}

TEST(LevelRun, TheTraceTellsWhatTheInterfaceShowed) {
  const auto lines =
      Lines(Played({.levels = 2, .seed = kWinningSeed, .trace = true, .dataDir = {}}));
  std::set<std::string> seen;
  std::multiset<std::string> opened;
  double last = 0.0;
  for (const std::string& line : lines) {
    if (line.rfind("{", 0) != 0) continue;
    const auto event = nlohmann::json::parse(line);
    seen.insert(event["event"].get<std::string>());
    if (event["event"] == "panel open") opened.insert(event["panel"].get<std::string>());
    const double time = event["time"];
    EXPECT_GE(time, last) << "one clock from launch: " << line;
    last = time;
  }
  for (const char* kind :
       {"panel open", "panel close", "fade start", "fade end", "claim tap", "tutorial shown",
        "tutorial hidden", "final tutorial shown", "result", "move chosen", "game over"}) {
    EXPECT_TRUE(seen.contains(kind)) << kind;
  }
  EXPECT_EQ(opened.count("gender selection"), 2u);
  EXPECT_EQ(opened.count("result"), 2u);
  EXPECT_EQ(opened.count("in-game"), 2u);
}

}  // namespace
