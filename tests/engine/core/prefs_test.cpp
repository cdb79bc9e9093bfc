#include "engine/core/prefs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/atomic_file.h"
#include "engine/core/log.h"
#include "engine/core/save_file.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::PrefsStore;

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() /
             ("tiletable-prefs-" +
              std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
              std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    file = folder / "prefs.txt";
  }
  void TearDown() override { fs::remove_all(folder); }

  engine::LogCapture log;
  fs::path folder;
  fs::path file;
};

TEST_F(PrefsTest, ValuesSurviveASaveAndAReload) {
  {
    PrefsStore prefs(file);
    EXPECT_EQ(prefs.GetInt("currentLevel", 1), 1);
    EXPECT_FALSE(prefs.HasKey("currentLevel"));
    prefs.SetInt("currentLevel", 7);
    prefs.SetInt("currentCoins", -2147483647 - 1);
    prefs.SetInt("Vibration", 2147483647);
    ASSERT_TRUE(prefs.Save());
  }
  PrefsStore reloaded(file);
  EXPECT_EQ(reloaded.GetInt("currentLevel", 1), 7);
  EXPECT_EQ(reloaded.GetInt("currentCoins"), -2147483647 - 1);
  EXPECT_EQ(reloaded.GetInt("Vibration"), 2147483647);
  EXPECT_TRUE(log.lines().empty());

  reloaded.DeleteAll();
  ASSERT_TRUE(reloaded.Save());
  EXPECT_FALSE(PrefsStore(file).HasKey("currentLevel"));
}

TEST_F(PrefsTest, ACrashBeforeTheRenameLeavesTheStoredValues) {
  {
    PrefsStore prefs(file);
    prefs.SetInt("currentLevel", 3);
    ASSERT_TRUE(prefs.Save());
  }
  // The next save got as far as its new file, then the app died before renaming it.
  PrefsStore::Values next{{"currentLevel", 4}};
  std::string error;
  ASSERT_TRUE(engine::WriteAndSync(engine::TempPathFor(file), PrefsStore::Serialize(next), error));

  PrefsStore afterCrash(file);
  EXPECT_EQ(afterCrash.GetInt("currentLevel"), 3);
  // The cut-short file is cleared away at the next start, with a word and no complaint.
  EXPECT_FALSE(fs::exists(engine::TempPathFor(file)));
  EXPECT_EQ(log.Count(LogLevel::Info, "cut short"), 1u);
  EXPECT_EQ(log.lines().size(), 1u);
  // And the next save still goes through, over the leftover.
  afterCrash.SetInt("currentLevel", 5);
  ASSERT_TRUE(afterCrash.Save());
  EXPECT_EQ(PrefsStore(file).GetInt("currentLevel"), 5);
}

TEST_F(PrefsTest, ADamagedFileGivesDefaultsAndIsKeptAside) {
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"garbage", "\x01\x02not prefs at all"},
      {"empty", ""},
      {"cut short", "tiletable-prefs 1\ncurrentLevel 7\n"},
      {"cut mid-line", "tiletable-prefs 1\ncurrentLevel 7\nend 1"},
      {"wrong count", "tiletable-prefs 1\ncurrentLevel 7\nend 2\n"},
      {"not a number", "tiletable-prefs 1\ncurrentLevel seven\nend 1\n"},
      {"too big", "tiletable-prefs 1\ncurrentLevel 2147483648\nend 1\n"},
      {"repeated key", "tiletable-prefs 1\na 1\na 2\nend 2\n"},
      {"past the size of any save", std::string(engine::kSaveFileLimit + 1, 'x')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    log.Clear();
    support::WriteFile(file, c.text);

    PrefsStore prefs(file);
    EXPECT_EQ(prefs.GetInt("currentLevel", 1), 1);
    EXPECT_EQ(support::ReadFile(folder / "prefs.txt.bad"), c.text);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(log.Count(LogLevel::Error, "prefs.txt.bad"), 1u);

    // Saving starts a fresh file and leaves the bad one where it was kept.
    prefs.SetInt("currentLevel", 2);
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(PrefsStore(file).GetInt("currentLevel"), 2);
    EXPECT_EQ(support::ReadFile(folder / "prefs.txt.bad"), c.text);
  }
}

// A damaged file can hold one huge line; the report of it stays one short line.
TEST_F(PrefsTest, AHugeRepeatedKeyIsReportedShort) {
  const std::string key(100000, 'k');
  const std::string text = "tiletable-prefs 1\n" + key + " 1\n" + key + " 2\nend 2\n";
  support::WriteFile(file, text);
  PrefsStore prefs(file);
  EXPECT_TRUE(prefs.values().empty());
  EXPECT_EQ(support::ReadFile(folder / "prefs.txt.bad"), text);
  ASSERT_EQ(log.Count(LogLevel::Error, "repeats the key 'kkkk"), 1u);
  for (const engine::LogLine& line : log.lines()) EXPECT_LT(line.text.size(), 400u);
}

TEST_F(PrefsTest, AnEarlierBadFileIsNotWrittenOver) {
  support::WriteFile(folder / "prefs.txt.bad", "first");
  support::WriteFile(file, "second");
  PrefsStore prefs(file);
  EXPECT_EQ(support::ReadFile(folder / "prefs.txt.bad"), "first");
  EXPECT_EQ(support::ReadFile(folder / "prefs.txt.bad.1"), "second");
}

// The kept files, by what they hold.
std::map<std::string, fs::path> KeptFiles(const fs::path& folder) {
  std::map<std::string, fs::path> kept;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename() != "prefs.txt")
      kept.emplace(support::ReadFile(entry.path()), entry.path());
  }
  return kept;
}

TEST_F(PrefsTest, WithEveryNumberedNameTakenABadFileIsKeptUnderATimeStamp) {
  std::map<std::string, fs::path> before;
  for (int n = 0; n < 1000; ++n) {
    const fs::path kept =
        folder / (n == 0 ? "prefs.txt.bad" : "prefs.txt.bad." + std::to_string(n));
    support::WriteFile(kept, "kept " + std::to_string(n));
    before.emplace("kept " + std::to_string(n), kept);
  }
  // Two bad files in a row, most likely within one second: neither may take the other's place.
  for (const char* bad : {"newer", "newest"}) {
    support::WriteFile(file, bad);
    PrefsStore prefs(file);
    EXPECT_FALSE(fs::exists(file));
    prefs.SetInt("currentLevel", 2);
    ASSERT_TRUE(prefs.Save());
  }
  std::map<std::string, fs::path> after = KeptFiles(folder);
  for (const auto& [text, path] : before) EXPECT_EQ(after[text], path) << text;
  ASSERT_EQ(after.size(), 1002u);
  for (const char* bad : {"newer", "newest"}) {
    const std::string name = after[bad].filename().string();
    // prefs.txt.bad.YYYYMMDD-HHMMSS, and a counter when that name is taken
    EXPECT_TRUE(name.starts_with("prefs.txt.bad.2")) << name;
    EXPECT_EQ(name.size() >= 29 ? name[22] : ' ', '-') << name;
    EXPECT_EQ(log.Count(LogLevel::Error, name + " and"), 1u) << name;
  }
  EXPECT_NE(after["newer"], after["newest"]);
}

TEST_F(PrefsTest, KeysTheFileCannotHoldAreRefused) {
  PrefsStore prefs(file);
  for (const char* key : {"", "two words", "line\nbreak", "tab\there"}) {
    prefs.SetInt(key, 1);
    EXPECT_FALSE(prefs.HasKey(key)) << key;
  }
  EXPECT_EQ(log.Count(LogLevel::Error, "refused"), 4u);
}

TEST_F(PrefsTest, AFailedSaveSaysSoAndKeepsTheOldFile) {
  {
    PrefsStore prefs(file);
    prefs.SetInt("currentLevel", 3);
    ASSERT_TRUE(prefs.Save());
  }
  PrefsStore prefs(file);
  prefs.SetInt("currentLevel", 4);
  // A folder where the temporary file should go makes the write fail.
  fs::create_directories(engine::TempPathFor(file));
  EXPECT_FALSE(prefs.Save());
  EXPECT_EQ(log.Count(LogLevel::Error, "not saved"), 1u);
  EXPECT_EQ(PrefsStore(file).GetInt("currentLevel"), 3);
  // The game can tell the player until a save goes through again.
  EXPECT_NE(prefs.saveProblem(), "");
  fs::remove(engine::TempPathFor(file));
  EXPECT_TRUE(prefs.Save());
  EXPECT_EQ(prefs.saveProblem(), "");
  EXPECT_EQ(PrefsStore(file).GetInt("currentLevel"), 4);
}

}  // namespace
