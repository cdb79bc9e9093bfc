/*
 * Claims a data folder in three steps: FolderLock is tried first, settle may then name another
 * folder, and FolderIsWritable tests that one with a real write. Ready is set last, once every
 * step has passed.
 */
#include "engine/core/data_folder.h"

#include <system_error>

#include "engine/core/atomic_file.h"
#include "engine/core/save_file.h"

namespace engine {

bool FolderIsWritable(const std::filesystem::path& folder, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (!std::filesystem::is_directory(folder, ec)) {
    error = ec ? ec.message() : "it is not a folder";
    return false;
  }
  const std::filesystem::path probe = folder / ".write-check";
  if (!WriteFileAtomically(probe, "ok\n", error)) return false;
  std::string ignored;  // the write went through: a name left behind harms nothing
  RemoveSaveFile(probe, ignored);
  return true;
}

DataFolderClaim ClaimDataFolder(const std::filesystem::path& folder, const SettleFolder& settle) {
  DataFolderClaim claim{folder, FolderLock(folder), DataFolderUse::Refused, {}};
  if (claim.lock.refused()) {
    claim.problem = claim.lock.problem();
    return claim;
  }
  if (settle) claim.folder = settle(folder);
  if (std::string why; !FolderIsWritable(claim.folder, why)) {
    claim.use = DataFolderUse::Unwritable;
    claim.problem = "progress cannot be saved in " + claim.folder.string() + ": " + why;
    return claim;
  }
  // Reached when saves land but the lock was not had: `use` still holds its initial Refused, so
  // just the problem is filled in.
  if (!claim.lock.held()) {
    claim.problem = claim.lock.problem();
    return claim;
  }
  claim.use = DataFolderUse::Ready;
  return claim;
}

}  // namespace engine
