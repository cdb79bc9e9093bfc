#include "engine/core/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <stdio.h>

#include <cerrno>
#include <cstring>

#include "engine/core/log.h"
#include "engine/core/save_file.h"
#include "engine/core/save_landed.h"

namespace engine {
namespace {

std::string Describe(const char* step, const std::filesystem::path& file) {
  return std::string(step) + " " + file.string() + ": " + std::strerror(errno);
}

// A rename lives in its folder: sync the folder so the new name survives a power cut.
void SyncFolder(std::filesystem::path folder) {
  if (folder.empty()) folder = ".";
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;
  ::fsync(dir);
  ::close(dir);
}

#if defined(__EMSCRIPTEN__)
// The browser's file system has neither renameat2 nor hard links. Its files are this page's
// alone, reached from one thread, so nothing can appear at `to` between the exclusive create
// that claims the name and the rename onto that claim.
bool ClaimAndRename(const std::filesystem::path& from, const std::filesystem::path& to) {
  const int claim = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (claim < 0) return false;
  ::close(claim);
  if (::rename(from.c_str(), to.c_str()) == 0) return true;
  const int error = errno;
  ::unlink(to.c_str());
  errno = error;
  return false;
}
#endif

}  // namespace

std::filesystem::path TempPathFor(const std::filesystem::path& target) {
  std::filesystem::path temp = target;
  temp += ".tmp";
  return temp;
}

bool RemoveLeftoverTemp(const std::filesystem::path& target) {
  const std::filesystem::path temp = TempPathFor(target);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(temp, ec))) return false;
  return std::filesystem::remove(temp, ec);
}

bool WriteAllAndSync(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t written = ::write(fd, data.data(), data.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(written));
  }
  return ::fsync(fd) == 0;
}

bool WriteAndSync(const std::filesystem::path& file, std::string_view contents,
                  std::string& error) {
  // A stale file at the name goes first (unlink takes a link itself, never what it points to),
  // and the new one is made afresh: O_EXCL and O_NOFOLLOW refuse whatever appears at the name
  // meanwhile, so nothing planted there is ever written through.
  if (::unlink(file.c_str()) != 0 && errno != ENOENT) {
    error = Describe("cannot remove the stale", file);
    return false;
  }
  FileDescriptor fd(
      ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
  if (!fd) {
    error = Describe("cannot create", file);
    return false;
  }
  if (!WriteAllAndSync(fd.get(), contents)) {
    error = Describe("cannot write", file);
    return false;
  }
  if (!fd.Close()) {
    error = Describe("cannot close", file);
    return false;
  }
  return true;
}

bool RenameAndSyncFolder(const std::filesystem::path& from, const std::filesystem::path& to,
                         std::string& error) {
  // A rename would replace a link or a FIFO at `to` (never write through it): whatever is there
  // other than a plain file is refused first. Something could still appear between this look and
  // the rename; the rename then replaces that name alone, never a file elsewhere nor a folder.
  if (!IsPlainFileOrNothing(to, error)) {
    error = "will not replace " + error;
    return false;
  }
  if (::rename(from.c_str(), to.c_str()) != 0) {
    error = Describe("cannot rename over", to);
    return false;
  }
  SyncFolder(to.parent_path());
  return true;
}

bool MoveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to,
                          std::error_code& ec) {
  ec.clear();
#if defined(__EMSCRIPTEN__)
  const bool moved = ClaimAndRename(from, to);
#else
  bool moved = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
  if (!moved && (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP)) {
    // A file system that cannot refuse to replace in a rename: a new link refuses an existing
    // name just as well, and until the old name goes the file merely has two.
    moved = ::link(from.c_str(), to.c_str()) == 0;
    if (moved && ::unlink(from.c_str()) != 0) {
      Log::Warning("moved ", from.string(), " to ", to.string(),
                   " but could not remove the old name (", std::strerror(errno), ")");
    }
  }
#endif
  if (!moved) {
    ec = std::error_code(errno, std::generic_category());
    return false;
  }
  SyncFolder(to.parent_path());
  SyncFolder(from.parent_path());
  NotifySaveLanded();
  return true;
}

bool WriteFileAtomically(const std::filesystem::path& target, std::string_view contents,
                         std::string& error) {
  const std::filesystem::path temp = TempPathFor(target);
  if (!WriteAndSync(temp, contents, error)) {
    ::unlink(temp.c_str());
    return false;
  }
  if (!RenameAndSyncFolder(temp, target, error)) {
    ::unlink(temp.c_str());
    return false;
  }
  NotifySaveLanded();
  return true;
}

}  // namespace engine
