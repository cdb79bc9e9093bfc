#include "engine/core/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

namespace engine {
namespace {

// Nonblocking, so a pipe at the name cannot hold the start; never through a link.
constexpr int kOpenFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;

// What sits at the lock's name when it is no plain file.
const char* KindOf(mode_t mode) {
  if (S_ISLNK(mode)) return "a link";
  if (S_ISFIFO(mode)) return "a pipe";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISSOCK(mode)) return "a socket";
  return "a device";
}

std::string NotALockFile(const std::filesystem::path& file, mode_t mode) {
  return file.string() + " is " + KindOf(mode) + ", not a lock file; remove it first";
}

// The errors of an open that say the folder takes no new file, which the write check reports
// in its own words.
bool FolderTakesNoFile(int error) {
  return error == EACCES || error == EPERM || error == EROFS || error == ENOENT ||
         error == ENOTDIR || error == ENOSPC || error == EDQUOT;
}

}  // namespace

FolderLock::FolderLock(const std::filesystem::path& folder) {
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);  // a failure shows in the open
  const std::filesystem::path file = folder / kLockFileName;
  fd_ = FileDescriptor(::open(file.c_str(), O_RDWR | O_CREAT | kOpenFlags, 0644));
  // A lock file left by another user may be read-only to this one; a lock needs no writing.
  if (!fd_ && errno == EACCES) fd_ = FileDescriptor(::open(file.c_str(), O_RDONLY | kOpenFlags));
  if (!fd_) {
    const int error = errno;
    struct stat at {};
    if (::lstat(file.c_str(), &at) == 0 && !S_ISREG(at.st_mode)) {
      state_ = State::NotAFile;
      problem_ = NotALockFile(file, at.st_mode);
    } else {
      state_ = FolderTakesNoFile(error) ? State::Unwritable : State::Failed;
      problem_ = "cannot open " + file.string() + ": " + std::strerror(error);
    }
    return;
  }
  struct stat opened {};
  if (::fstat(fd_.get(), &opened) != 0 || !S_ISREG(opened.st_mode)) {
    state_ = State::NotAFile;
    problem_ = NotALockFile(file, opened.st_mode);
    fd_ = {};
    return;
  }
  int locked;
  do {
    locked = ::flock(fd_.get(), LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    const int error = errno;
    if (error == EWOULDBLOCK) {
      state_ = State::InUse;
      problem_ = "another Tiletable is using " + folder.string() + "; close it first";
    } else {
      state_ = State::Failed;
      problem_ = "cannot lock " + file.string() + ": " + std::strerror(error);
    }
    fd_ = {};
    return;
  }
  state_ = State::Held;
}

FolderLock::FolderLock(FolderLock&& other) noexcept
    : fd_(std::move(other.fd_)),
      state_(std::exchange(other.state_, State::None)),
      problem_(std::move(other.problem_)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
  if (this != &other) {
    fd_ = std::move(other.fd_);
    state_ = std::exchange(other.state_, State::None);
    problem_ = std::move(other.problem_);
  }
  return *this;
}

}  // namespace engine
