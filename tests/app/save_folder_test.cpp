#include "app/save_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/folder_lock.h"
#include "engine/core/log.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

// The files of `folder` by name, with their contents; empty if there is no such folder.
Files FilesIn(const fs::path& folder) {
  Files files;
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    files[entry.path().filename().string()] = text.str();
  }
  return files;
}

void Write(const fs::path& folder, const Files& files) {
  fs::create_directories(folder);
  for (const auto& [name, text] : files) std::ofstream(folder / name, std::ios::binary) << text;
}

// The per-user folder, and the doubled one inside it that earlier builds used.
class SaveFolderTest : public ::testing::Test {
 protected:
  SaveFolderTest() { fs::create_directories(folder); }

  engine::LogCapture log;
  support::TempFolder root;
  fs::path folder = root / "Tiletable";
  fs::path earlier = folder / "Tiletable";
};

TEST_F(SaveFolderTest, WhatAnEarlierBuildLeftMovesUpUnlessTheFolderHasItsOwn) {
  struct Case {
    const char* name;
    Files before;
    Files earlierBefore;
    Files after;
    Files earlierAfter;  // empty: the doubled folder is gone
  };
  const std::vector<Case> cases = {
      {"only the earlier folder",
       {},
       {{"prefs.txt", "level 7"}, {"events.jsonl", "e\n"}, {"prefs.txt.bad", "torn"}},
       {{"prefs.txt", "level 7"}, {"events.jsonl", "e\n"}, {"prefs.txt.bad", "torn"}},
       {}},
      {"only the folder", {{"prefs.txt", "level 2"}}, {}, {{"prefs.txt", "level 2"}}, {}},
      // A save in the folder was written after the move: the earlier one is older, and stays.
      {"both saves",
       {{"prefs.txt", "level 9"}, {"events.jsonl", "new\n"}},
       {{"prefs.txt", "level 3"}, {"events.jsonl", "old\n"}, {"events.jsonl.1", "older\n"}},
       {{"prefs.txt", "level 9"}, {"events.jsonl", "new\n"}, {"events.jsonl.1", "older\n"}},
       {{"prefs.txt", "level 3"}, {"events.jsonl", "old\n"}}},
      {"an event log but no save", {}, {{"events.jsonl", "e\n"}}, {{"events.jsonl", "e\n"}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder);
    Write(folder, c.before);
    if (!c.earlierBefore.empty()) Write(earlier, c.earlierBefore);
    EXPECT_EQ(MoveEarlierSaveFolder(folder, earlier), folder);
    EXPECT_EQ(FilesIn(folder), c.after);
    EXPECT_EQ(FilesIn(earlier), c.earlierAfter);
    EXPECT_EQ(fs::exists(earlier), !c.earlierAfter.empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
  }
}

TEST_F(SaveFolderTest, ASaveThatCannotMoveIsUsedWhereItIs) {
  const Files earlierFiles = {{"prefs.txt", "level 7"}, {"events.jsonl", "e\n"}};
  Write(earlier, earlierFiles);
  const MoveFile failing = [](const fs::path&, const fs::path&, std::string& error) {
    error = "no room";
    return false;
  };
  EXPECT_EQ(MoveEarlierSaveFolder(folder, earlier, failing), earlier);
  EXPECT_EQ(FilesIn(earlier), earlierFiles);
  EXPECT_TRUE(FilesIn(folder).empty());
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "no room"), 1u);
}

TEST_F(SaveFolderTest, AMoveCutShortKeepsEveryFileAndIsTakenUpAtTheNextStart) {
  Write(earlier, {{"prefs.txt", "level 7"}, {"events.jsonl", "e\n"}});
  // The save moves; the event log does not, this time.
  const MoveFile saveOnly = [](const fs::path& from, const fs::path& to, std::string& error) {
    if (from.filename() != kSaveFileName) {
      error = "interrupted";
      return false;
    }
    return MoveWithoutReplacing(from, to, error);
  };
  EXPECT_EQ(MoveEarlierSaveFolder(folder, earlier, saveOnly), folder);
  EXPECT_EQ(FilesIn(folder), (Files{{"prefs.txt", "level 7"}}));
  EXPECT_EQ(FilesIn(earlier), (Files{{"events.jsonl", "e\n"}}));
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "interrupted"), 1u);

  EXPECT_EQ(MoveEarlierSaveFolder(folder, earlier), folder);
  EXPECT_EQ(FilesIn(folder), (Files{{"prefs.txt", "level 7"}, {"events.jsonl", "e\n"}}));
  EXPECT_FALSE(fs::exists(earlier));
}

TEST_F(SaveFolderTest, AMoveNeverReplacesAFile) {
  Write(folder, {{"a", "newer"}, {"b", "older"}});
  std::string error;
  EXPECT_FALSE(MoveWithoutReplacing(folder / "b", folder / "a", error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(FilesIn(folder), (Files{{"a", "newer"}, {"b", "older"}}));
  EXPECT_TRUE(MoveWithoutReplacing(folder / "b", folder / "c", error));
  EXPECT_EQ(FilesIn(folder), (Files{{"a", "newer"}, {"c", "older"}}));
}

// The app moves the earlier save with the folder's lock held. Each folder keeps its own lock
// file: the held one is not replaced, and one the earlier folder holds (a run given it with
// --data-dir) stays there, with the folder it keeps from going.
TEST_F(SaveFolderTest, EachFolderKeepsItsOwnLockFile) {
  const engine::FolderLock held(folder);
  ASSERT_TRUE(held.held()) << held.problem();
  Write(earlier, {{"prefs.txt", "level 7"}, {engine::kLockFileName, "earlier"}});
  EXPECT_EQ(MoveEarlierSaveFolder(folder, earlier), folder);
  EXPECT_EQ(FilesIn(folder), (Files{{"prefs.txt", "level 7"}, {engine::kLockFileName, ""}}));
  EXPECT_EQ(FilesIn(earlier), (Files{{engine::kLockFileName, "earlier"}}));
  EXPECT_EQ(engine::FolderLock(folder).state(), engine::FolderLock::State::InUse);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
}

TEST_F(SaveFolderTest, AFileWhereTheEarlierFolderWouldBeIsLeftAlone) {
  Write(folder, {{"Tiletable", "not a folder"}});
  EXPECT_EQ(MoveEarlierSaveFolder(folder, earlier), folder);
  EXPECT_EQ(FilesIn(folder), (Files{{"Tiletable", "not a folder"}}));
}

}  // namespace
