#include "game/analytics/event_log_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/atomic_file.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/save_file.h"
#include "engine/core/save_landed.h"

namespace {

bool Fail(const char* step, const std::filesystem::path& path) {
  engine::Log::Error("event log: cannot ", step, " ", path.string(), ": ", std::strerror(errno));
  return false;
}

// Released when the file is closed.
bool LockExclusive(int fd) {
  while (::flock(fd, LOCK_EX) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

// Whether the file ends in the middle of a line, as a write torn by a crash can leave it. When
// it cannot tell, it says so: an empty line costs less than a record run into a torn one.
bool EndsMidLine(int fd, std::uintmax_t size) {
  if (size == 0) return false;
  char last = '\n';
  ssize_t got = -1;
  do {
    got = ::pread(fd, &last, 1, static_cast<off_t>(size - 1));
  } while (got < 0 && errno == EINTR);
  return got != 1 || last != '\n';
}

// Whether `path` still names the open file: another writer may have moved it aside meanwhile.
bool StillNamed(int fd, const std::filesystem::path& path) {
  struct stat opened {};
  struct stat named {};
  return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 &&
         opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

}  // namespace

bool EventLogFile::Append(std::string_view kind, const nlohmann::ordered_json& fields) const {
  nlohmann::ordered_json record = nlohmann::ordered_json::object();
  if (engine::Engine::exists()) record["time"] = engine::Engine::current().clock().time;
  record["kind"] = kind;
  record.update(fields);
  // Names come from game code; a stray byte must cost a replacement character, not the event.
  std::string line = record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  line += '\n';
  return AppendLine(line);
}

bool EventLogFile::AppendLine(std::string_view line) const {
  // One turn to move a full file aside, one more for each writer that got to it first.
  constexpr int kTurns = 8;
  for (int turn = 0; turn < kTurns; ++turn) {
    // Opened for each record: events are rare, and nothing is held that a crash could strand.
    std::string problem;
    engine::FileDescriptor file = engine::OpenSaveFileForAppend(path_, problem);
    if (!file) {
      engine::Log::Error("event log: ", problem);
      return false;
    }
    // A file system without locks still gets whole lines; only rotations could then collide.
    LockExclusive(file.get());
    if (!StillNamed(file.get(), path_)) continue;
    struct stat opened {};
    if (::fstat(file.get(), &opened) != 0) return Fail("measure", path_);
    const auto size = static_cast<std::uintmax_t>(opened.st_size);
    // A line torn by a crash stays one torn line, and the new record is whole on its own.
    const std::string_view start = EndsMidLine(file.get(), size) ? "\n" : "";
    if (size > 0 && size + start.size() + line.size() > rotateBytes_) {
      if (::rename(path_.c_str(), olderPath_.c_str()) == 0) continue;
      Fail("move aside", path_);  // then the file only grows on: the line is not lost
    }
    // The whole line in one write; the helper only finishes a write that a signal cut short.
    std::string whole(start);
    whole += line;
    if (!engine::WriteAllAndSync(file.get(), whole)) return Fail("write", path_);
    if (!file.Close()) return Fail("close", path_);
    engine::NotifySaveLanded();
    return true;
  }
  errno = EAGAIN;
  return Fail("settle on", path_);
}
