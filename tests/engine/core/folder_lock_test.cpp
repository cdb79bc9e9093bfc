#include "engine/core/folder_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using engine::FolderLock;
using State = FolderLock::State;

bool Contains(const std::string& text, const std::string& fragment) {
  return text.find(fragment) != std::string::npos;
}

TEST(FolderLock, OneHolderAtATimeAndTheNextOnceItIsGone) {
  support::TempFolder data;
  std::optional<FolderLock> first(std::in_place, data.path());
  ASSERT_TRUE(first->held()) << first->problem();
  EXPECT_TRUE(first->problem().empty());

  const FolderLock second(data.path());
  EXPECT_EQ(second.state(), State::InUse);
  EXPECT_TRUE(second.refused());
  EXPECT_EQ(second.problem(),
            "another Tiletable is using " + data.path().string() + "; close it first");

  first.reset();
  EXPECT_TRUE(FolderLock(data.path()).held());
  EXPECT_TRUE(fs::is_regular_file(data / engine::kLockFileName));  // the file stays
}

TEST(FolderLock, AMoveCarriesTheLockAndTheEmptiedOneHoldsNothing) {
  support::TempFolder data;
  FolderLock first(data.path());
  FolderLock moved(std::move(first));
  EXPECT_EQ(first.state(), State::None);  // reading a moved-from lock is the point here
  EXPECT_FALSE(first.refused());
  EXPECT_TRUE(moved.held());
  EXPECT_EQ(FolderLock(data.path()).state(), State::InUse);

  FolderLock assigned;
  assigned = std::move(moved);
  EXPECT_TRUE(assigned.held());
  EXPECT_EQ(FolderLock(data.path()).state(), State::InUse);
  assigned = FolderLock();
  EXPECT_TRUE(FolderLock(data.path()).held());
}

TEST(FolderLock, MakesTheFolderItLocks) {
  support::TempFolder root;
  const fs::path folder = root / "new" / "deeper";
  const FolderLock lock(folder);
  EXPECT_TRUE(lock.held()) << lock.problem();
  EXPECT_TRUE(fs::is_directory(folder));
}

// The kernel lets go of a killed process's lock: the file it leaves blocks nobody.
TEST(FolderLock, ALockLeftByAKilledProcessDoesNotBlockTheNextStart) {
  support::TempFolder data;
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const FolderLock lock(data.path());
    const char said = lock.held() ? 'y' : 'n';
    [[maybe_unused]] const auto written = write(ready[1], &said, 1);
    for (;;) pause();
  }
  close(ready[1]);
  char said = 0;
  ASSERT_EQ(read(ready[0], &said, 1), 1);
  close(ready[0]);
  EXPECT_EQ(said, 'y');
  EXPECT_EQ(FolderLock(data.path()).state(), State::InUse);
  kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(FolderLock(data.path()).held());
}

// Something other than a plain file at the lock's name is refused, named, and left as it is: a
// link could point the lock anywhere, and a pipe could hold the start for ever.
TEST(FolderLock, ALinkAPipeOrAFolderAtItsNameIsRefusedAndLeftAlone) {
  support::TempFolder data;
  std::ofstream(data / "target") << "kept";
  const fs::path file = data / engine::kLockFileName;
  struct Case {
    const char* name;
    void (*make)(const fs::path& file, const fs::path& folder);
    const char* kind;
  };
  const std::vector<Case> cases = {
      {"a link to a file",
       [](const fs::path& f, const fs::path& d) { fs::create_symlink(d / "target", f); }, "a link"},
      {"a link to nothing",
       [](const fs::path& f, const fs::path& d) { fs::create_symlink(d / "nothing", f); },
       "a link"},
      {"a pipe", [](const fs::path& f, const fs::path&) { ASSERT_EQ(mkfifo(f.c_str(), 0644), 0); },
       "a pipe"},
      {"a folder", [](const fs::path& f, const fs::path&) { fs::create_directory(f); }, "a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(file);
    c.make(file, data.path());
    const FolderLock lock(data.path());
    EXPECT_EQ(lock.state(), State::NotAFile);
    EXPECT_TRUE(lock.refused());
    EXPECT_EQ(lock.problem(),
              file.string() + " is " + c.kind + ", not a lock file; remove it first");
    EXPECT_TRUE(fs::exists(fs::symlink_status(file)));
    EXPECT_FALSE(fs::exists(data / "nothing"));
  }
  std::ifstream in(data / "target");
  std::string text;
  in >> text;
  EXPECT_EQ(text, "kept");
}

// A folder that takes no new file gives no lock but is not refused for it: the write check that
// follows says why nothing can be saved there, in its own words.
TEST(FolderLock, AFolderThatTakesNoFileIsUnwritableNotRefused) {
  for (const char* folder : {"/proc", "/proc/version/saves"}) {
    SCOPED_TRACE(folder);
    const FolderLock lock{fs::path(folder)};
    EXPECT_EQ(lock.state(), State::Unwritable);
    EXPECT_FALSE(lock.refused());
    EXPECT_TRUE(Contains(lock.problem(), folder)) << lock.problem();
  }
}

}  // namespace
