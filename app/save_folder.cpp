#include "app/save_folder.h"

#include <system_error>
#include <vector>

#include "engine/core/atomic_file.h"
#include "engine/core/folder_lock.h"
#include "engine/core/log.h"

namespace fs = std::filesystem;

namespace {

bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

}  // namespace

bool MoveWithoutReplacing(const fs::path& from, const fs::path& to, std::string& error) {
  std::error_code ec;
  if (engine::MoveWithoutReplacing(from, to, ec)) return true;
  error = ec.message();
  return false;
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
    const fs::path name = entry.path().filename();
    if (entry.is_regular_file(ec) && name != kSaveFileName && name != engine::kLockFileName) {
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
