#include "engine/core/save_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "engine/core/save_landed.h"

namespace engine {
namespace {

using Outcome = SaveFileRead::Outcome;

std::string NotPlain(mode_t mode) {
  const char* kind = "something other than a plain file";
  if (S_ISLNK(mode)) kind = "a symbolic link";
  if (S_ISFIFO(mode)) kind = "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) kind = "a device";
  if (S_ISDIR(mode)) kind = "a folder";
  if (S_ISSOCK(mode)) kind = "a socket";
  return std::string("it is ") + kind + ", not a plain file";
}

std::string Failed(const char* step) {
  return std::string("it cannot be ") + step + ": " + std::strerror(errno);
}

struct Opened {
  FileDescriptor fd;
  Outcome outcome = Outcome::Read;
  std::string why;
  std::size_t size = 0;
};

Opened Refused(Outcome outcome, std::string why) {
  Opened refused;
  refused.outcome = outcome;
  refused.why = std::move(why);
  return refused;
}

// Opens `file` only if a plain file is at its name (or, with O_CREAT, nothing), so a device is
// not even opened, and checks what was opened, as the name may have changed in between. Links
// are not followed. O_NONBLOCK has a FIFO's open return at once (for writing with no reader, it
// fails with ENXIO), so nothing planted ever waits; it is cleared once the descriptor is known to
// be a plain file's.
Opened OpenPlainFile(const std::filesystem::path& file, int flags) {
  struct stat named {};
  if (::lstat(file.c_str(), &named) == 0) {
    if (!S_ISREG(named.st_mode)) return Refused(Outcome::NotPlainFile, NotPlain(named.st_mode));
  } else if (errno != ENOENT) {
    return Refused(Outcome::Unreadable, Failed("looked at"));
  } else if ((flags & O_CREAT) == 0) {
    return Refused(Outcome::Missing, {});
  }
  Opened opened;
  opened.fd = FileDescriptor(
      ::open(file.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644));
  if (!opened.fd) {
    if (errno == ENOENT) return Refused(Outcome::Missing, {});
    if (errno == ELOOP) return Refused(Outcome::NotPlainFile, NotPlain(S_IFLNK));
    return Refused(Outcome::Unreadable, Failed("opened"));
  }
  struct stat st {};
  if (::fstat(opened.fd.get(), &st) != 0) return Refused(Outcome::Unreadable, Failed("examined"));
  if (!S_ISREG(st.st_mode)) return Refused(Outcome::NotPlainFile, NotPlain(st.st_mode));
  const int status = ::fcntl(opened.fd.get(), F_GETFL);
  if (status < 0 || ::fcntl(opened.fd.get(), F_SETFL, status & ~O_NONBLOCK) != 0) {
    return Refused(Outcome::Unreadable, Failed("opened"));
  }
  opened.size = static_cast<std::size_t>(st.st_size);
  return opened;
}

}  // namespace

FileDescriptor::~FileDescriptor() {
  if (fd_ >= 0) ::close(fd_);
}

FileDescriptor::FileDescriptor(FileDescriptor&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)) {}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

bool FileDescriptor::Close() {
  return ::close(std::exchange(fd_, -1)) == 0;
}

SaveFileRead ReadSaveFile(const std::filesystem::path& file, std::size_t limit) {
  Opened opened = OpenPlainFile(file, O_RDONLY);
  if (!opened.fd) return {opened.outcome, {}, std::move(opened.why)};
  const auto tooLarge = [limit] {
    return SaveFileRead{Outcome::TooLarge,
                        {},
                        "it is over " + std::to_string(limit) + " bytes, more than any save"};
  };
  if (opened.size > limit) return tooLarge();
  // One byte more than the size says tells a file that grew meanwhile.
  std::string text(opened.size + 1, '\0');
  std::size_t used = 0;
  for (;;) {
    if (used == text.size()) text.resize(std::min(text.size() * 2, limit + 1));
    const ssize_t got = ::read(opened.fd.get(), text.data() + used, text.size() - used);
    if (got < 0) {
      if (errno == EINTR) continue;  // a signal cut the read short: it goes on
      return {Outcome::Unreadable, {}, Failed("read")};
    }
    if (got == 0) break;
    used += static_cast<std::size_t>(got);
    if (used > limit) return tooLarge();
  }
  text.resize(used);
  return {Outcome::Read, std::move(text), {}};
}

FileDescriptor OpenSaveFileForAppend(const std::filesystem::path& file, std::string& problem) {
  Opened opened = OpenPlainFile(file, O_RDWR | O_CREAT | O_APPEND);
  if (!opened.fd) problem = "cannot append to " + file.string() + ": " + opened.why;
  return std::move(opened.fd);
}

bool IsPlainFileOrNothing(const std::filesystem::path& file, std::string& problem) {
  struct stat named {};
  if (::lstat(file.c_str(), &named) == 0) {
    if (S_ISREG(named.st_mode)) return true;
    problem = file.string() + ": " + NotPlain(named.st_mode) + "; it is left as it is";
    return false;
  }
  if (errno == ENOENT) return true;
  problem = file.string() + ": " + Failed("looked at");
  return false;
}

bool RemoveSaveFile(const std::filesystem::path& file, std::string& problem) {
  // unlink takes away a name only: never a folder, never what a link points to.
  if (::unlink(file.c_str()) == 0) {
    NotifySaveLanded();
    return true;
  }
  if (errno == ENOENT) return true;
  problem = file.string() + ": " + Failed("removed");
  return false;
}

}  // namespace engine
