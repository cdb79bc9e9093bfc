/*
 * Lays out files, a folder, a FIFO and a link, then reads each path with a limit of 8 bytes and
 * checks the outcome, the text and the reason given.
 */
#include "engine/core/save_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using Outcome = engine::SaveFileRead::Outcome;

// The stream is a temporary, closed at the end of the statement, so the bytes are in the file
// before anything reads it.
void Write(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

// Only a plain file is read, whole and within the limit; anything else is named for what it is.
TEST(SaveFile, ReadsAPlainFileWithinTheLimitAndNamesAnythingElse) {
  support::TempFolder folder;
  Write(folder / "empty", "");
  Write(folder / "at-limit", "12345678");
  // Nine bytes, one past the limit; the file above has exactly eight and must still be read.
  Write(folder / "past-limit", "123456789");
  fs::create_directory(folder / "folder");
  // Opening a FIFO to read normally waits for a writer, and there is none here, so a reader that
  // opened before looking could hang.
  ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0644), 0);
  // The target is readable on its own, so following the link would show up as a Read.
  fs::create_symlink(folder / "at-limit", folder / "link");
  struct Case {
    fs::path file;
    Outcome outcome;
    std::string text;
    std::string why;
  };
  const Case cases[] = {
      {folder / "missing", Outcome::Missing, "", ""},
      {folder / "empty", Outcome::Read, "", ""},
      {folder / "at-limit", Outcome::Read, "12345678", ""},
      {folder / "past-limit", Outcome::TooLarge, "", "it is over 8 bytes"},
      {folder / "folder", Outcome::NotPlainFile, "", "it is a folder, not a plain file"},
      {folder / "fifo", Outcome::NotPlainFile, "", "it is a FIFO, not a plain file"},
      {folder / "link", Outcome::NotPlainFile, "", "it is a symbolic link, not a plain file"},
      {"/dev/null", Outcome::NotPlainFile, "", "it is a device, not a plain file"},
      {folder / "at-limit/below", Outcome::Unreadable, "",
       "it cannot be looked at: Not a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const engine::SaveFileRead read = engine::ReadSaveFile(c.file, 8);
    EXPECT_EQ(read.outcome, c.outcome);
    EXPECT_EQ(read.text, c.text);
    // Only the start is compared, so a reason may say more. An empty expected reason matches
    // anything here, which is why the next check is needed.
    EXPECT_EQ(read.why.substr(0, c.why.size()), c.why);
    EXPECT_EQ(read.why.empty(), c.why.empty()) << read.why;
  }
}

}  // namespace
