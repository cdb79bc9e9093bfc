/*
 * Checks how a data folder is claimed, on real temporary folders and on paths under /proc that
 * take no files. A claim runs in order: lock the folder, let an optional callback settle on the
 * folder to use, then test that one for writing. The tests tell the outcomes apart by the claim's
 * use, its problem text and whether its lock is held. Locks last as long as the objects holding
 * them, so each claim or rival lock stays a named local while it is probed.
 */
#include "engine/core/data_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using engine::DataFolderUse;

std::vector<std::string> NamesIn(const fs::path& folder) {
  std::vector<std::string> names;
  // With the error code, a folder that cannot be opened gives an empty list instead of throwing,
  // so an empty result does not prove that the folder exists.
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

TEST(DataFolder, AFolderIsWritableOnlyWhereASaveCouldLand) {
  support::TempFolder root;
  fs::create_directories(root / "plain");
  std::ofstream(root / "plain" / "file") << "x";
  struct Case {
    const char* name;
    fs::path folder;
    bool writable;
  };
  // /proc/version is a regular file, so no folder can be made beneath it, whatever rights the
  // tests run with.
  const std::vector<Case> cases = {
      {"an existing folder", root.path(), true},
      {"a folder still to make", root / "new" / "deeper", true},
      {"a file where the folder should be", root / "plain" / "file", false},
      {"under a file", root / "plain" / "file" / "x", false},
      {"under a file the system makes", "/proc/version/x", false},
      {"a folder of the system's", "/proc", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_EQ(engine::FolderIsWritable(c.folder, error), c.writable);
    EXPECT_EQ(error.empty(), c.writable) << error;
    // The root is left out because it already holds "plain".
    if (c.writable && c.folder != root.path()) {
      EXPECT_TRUE(NamesIn(c.folder).empty());  // the check leaves nothing behind
    }
  }
}

TEST(DataFolder, AClaimHoldsTheLockAndLeavesOnlyItsFile) {
  support::TempFolder data;
  const engine::DataFolderClaim claim = engine::ClaimDataFolder(data / "saves");
  EXPECT_EQ(claim.use, DataFolderUse::Ready) << claim.problem;
  EXPECT_TRUE(claim.lock.held());
  EXPECT_EQ(claim.folder, data / "saves");
  EXPECT_EQ(NamesIn(data / "saves"), std::vector<std::string>{engine::kLockFileName});
  // A second lock conflicts even within one process, which lets these tests play both sides
  // without forking.
  EXPECT_EQ(engine::FolderLock(data / "saves").state(), engine::FolderLock::State::InUse);
}

// A folder another process holds is refused before anything in it is touched: neither the move
// of an earlier save nor the write check runs.
TEST(DataFolder, AFolderInUseIsRefusedBeforeAnythingRuns) {
  support::TempFolder data;
  const engine::FolderLock other(data.path());
  bool settled = false;
  const engine::DataFolderClaim claim =
      engine::ClaimDataFolder(data.path(), [&](const fs::path& folder) {
        settled = true;
        return folder;
      });
  EXPECT_EQ(claim.use, DataFolderUse::Refused);
  EXPECT_EQ(claim.problem,
            "another Tiletable is using " + data.path().string() + "; close it first");
  EXPECT_FALSE(claim.lock.held());
  EXPECT_FALSE(settled);
}

// The folder may be settled on after the lock is had (the app's move of an earlier save): the
// write check is of the one settled on, and the lock stays with the first.
TEST(DataFolder, TheWriteCheckIsOfTheFolderSettledOn) {
  support::TempFolder data;
  bool lockedWhileSettling = false;
  const engine::DataFolderClaim claim =
      engine::ClaimDataFolder(data / "new", [&](const fs::path& folder) {
        // This probe is a temporary: had the folder been free, it would take the lock and drop it
        // again at the end of the statement.
        lockedWhileSettling =
            engine::FolderLock(folder).state() == engine::FolderLock::State::InUse;
        return fs::path("/proc/version/saves");
      });
  EXPECT_TRUE(lockedWhileSettling);
  EXPECT_EQ(claim.folder, "/proc/version/saves");
  EXPECT_EQ(claim.use, DataFolderUse::Unwritable);
  // rfind from position 0 matches just at the start, so the system's own reason after the colon
  // may vary.
  EXPECT_EQ(claim.problem.rfind("progress cannot be saved in /proc/version/saves: ", 0), 0u)
      << claim.problem;
  EXPECT_TRUE(claim.lock.held());
}

TEST(DataFolder, AFolderThatTakesNoSavesIsUnwritableWithTheReason) {
  for (const char* folder : {"/proc", "/proc/version/saves"}) {
    SCOPED_TRACE(folder);
    const engine::DataFolderClaim claim = engine::ClaimDataFolder(folder);
    EXPECT_EQ(claim.use, DataFolderUse::Unwritable);
    EXPECT_EQ(claim.problem.rfind("progress cannot be saved in " + std::string(folder) + ": ", 0),
              0u)
        << claim.problem;
    EXPECT_EQ(claim.problem.find('\n'), std::string::npos);
    EXPECT_FALSE(claim.lock.held());
  }
}

}  // namespace
