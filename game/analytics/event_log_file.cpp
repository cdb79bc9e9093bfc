#include "game/analytics/event_log_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/atomic_file.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace {

bool Fail(const char* step, const std::filesystem::path& path) {
  engine::Log::Error("event log: cannot ", step, " ", path.string(), ": ", std::strerror(errno));
  return false;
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

  // Opened for each record: events are rare, and nothing is held that a crash could strand.
  const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return Fail("open", path_);
  // The whole line in one write; the helper only finishes a write that a signal cut short.
  if (!engine::WriteAllAndSync(fd, line)) {
    Fail("write", path_);
    ::close(fd);
    return false;
  }
  if (::close(fd) != 0) return Fail("close", path_);
  return true;
}
