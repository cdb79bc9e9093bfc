#include "app/save_folder.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

#include "engine/core/log.h"

namespace fs = std::filesystem;

namespace {

// So that a move survives a crash right after it.
void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

}  // namespace

bool MoveWithoutReplacing(const fs::path& from, const fs::path& to, std::string& error) {
  int moved = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
  if (moved != 0 && (errno == EINVAL || errno == ENOSYS)) {
    // A file system that cannot refuse to replace in a rename: a hard link refuses just as well,
    // and until the old name goes the file merely has two.
    moved = ::link(from.c_str(), to.c_str());
    if (moved == 0) ::unlink(from.c_str());
  }
  if (moved != 0) {
    error = std::strerror(errno);
    return false;
  }
  SyncFolder(to.parent_path());
  SyncFolder(from.parent_path());
  return true;
}

fs::path MoveEarlierSaveFolder(const fs::path& folder, const fs::path& earlier,
                               const MoveFile& move) {
  std::error_code ec;
  if (!fs::is_directory(earlier, ec)) return folder;

  const fs::path save = folder / kSaveFileName;
  const fs::path earlierSave = earlier / kSaveFileName;
  std::string error;
  if (Exists(earlierSave) && !Exists(save) && !move(earlierSave, save, error) && !Exists(save)) {
    engine::Log::Warning("cannot move the saved progress from ", earlier.string(), " to ",
                         folder.string(), " (", error, "); it stays there for this run");
    return earlier;
  }

  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(earlier, ec)) {
    if (entry.is_regular_file(ec) && entry.path().filename() != kSaveFileName) {
      files.push_back(entry.path());
    }
  }
  for (const fs::path& file : files) {
    const fs::path target = folder / file.filename();
    if (Exists(target) || move(file, target, error)) continue;
    engine::Log::Warning("cannot move ", file.string(), " to ", folder.string(), " (", error,
                         "); it stays where it is");
  }
  if (Exists(earlierSave)) {
    engine::Log::Info("an older save is left in ", earlier.string(), "; the one in ",
                      folder.string(), " is used");
  }
  fs::remove(earlier, ec);  // only once it is empty
  return folder;
}
