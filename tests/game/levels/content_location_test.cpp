#include "game/levels/content_location.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// An install tree: the program in bin/, and the places its content may be.
class ContentLocationTest : public ::testing::Test {
 protected:
  ContentLocationTest() { fs::create_directories(bin); }

  support::TempFolder root;
  fs::path bin = root / "bin";
  fs::path beside = bin / "content";
  fs::path relative = root / "share/tiletable/content";
  fs::path installed = root / "usr/share/tiletable/content";
  ContentLayout layout{"../share/tiletable/content", installed};
};

TEST_F(ContentLocationTest, ThePlacesComeBesideTheProgramThenItsInstallThenTheInstalledPath) {
  EXPECT_EQ(ContentFolderPlaces(bin, layout), (std::vector<fs::path>{beside, relative, installed}));
  // A trailing separator, as some platforms give the program's folder, changes nothing.
  EXPECT_EQ(ContentFolderPlaces(bin.string() + "/", layout),
            (std::vector<fs::path>{beside, relative, installed}));
  // A program whose folder is unknown has only the installed path.
  EXPECT_EQ(ContentFolderPlaces({}, layout), std::vector<fs::path>{installed});
}

TEST_F(ContentLocationTest, TheFirstPlaceThatIsAFolderIsTaken) {
  struct Case {
    const char* name;
    std::vector<fs::path> folders;
    std::optional<fs::path> found;
  };
  const std::vector<Case> cases = {
      {"all three", {beside, relative, installed}, beside},
      {"a moved install", {relative}, relative},
      {"an install in place", {relative, installed}, relative},
      {"only the installed path", {installed}, installed},
      {"none", {}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const fs::path& place : {beside, relative, installed}) fs::remove_all(place);
    for (const fs::path& folder : c.folders) fs::create_directories(folder);
    EXPECT_EQ(FindContentFolder(ContentFolderPlaces(bin, layout)), c.found);
  }
}

TEST_F(ContentLocationTest, AFileOrABrokenLinkBesideTheProgramIsPassedOver) {
  fs::create_directories(relative);
  std::ofstream(beside) << "not a folder";
  EXPECT_EQ(FindContentFolder(ContentFolderPlaces(bin, layout)), relative);
  fs::remove(beside);
  fs::create_directory_symlink(root / "gone", beside);
  EXPECT_EQ(FindContentFolder(ContentFolderPlaces(bin, layout)), relative);
}

TEST_F(ContentLocationTest, AFolderThatExistsIsTakenEvenWhenItsContentIsBroken) {
  // An empty content folder beside the program is not skipped for an installed one: the loader
  // refuses it and says why, rather than an older copy loading unnoticed.
  fs::create_directories(beside);
  fs::create_directories(installed);
  EXPECT_EQ(FindContentFolder(ContentFolderPlaces(bin, layout)), beside);
}

TEST(ContentLocationOfThisBuildTest, TheBuildTreeIsLaidOutAsAnInstall) {
  // This test program sits in the build tree like any other program of it, which must find the
  // content there by the installed layout alone.
  const fs::path program = RunningExecutableFolder();
  ASSERT_FALSE(program.empty());
  const ContentLayout layout = InstalledContentLayout();
  EXPECT_TRUE(layout.fromExecutable.is_relative());
  EXPECT_TRUE(layout.installed.is_absolute());
  EXPECT_TRUE(fs::exists(program / layout.fromExecutable / "levels.json"));
  EXPECT_EQ(DefaultContentFolder(), (program / layout.fromExecutable).lexically_normal());
}

}  // namespace
