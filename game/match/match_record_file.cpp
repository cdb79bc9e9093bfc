#include "game/match/match_record_file.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/atomic_file.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"

namespace {
// Kept-aside names tried before the oldest kept one is given up.
constexpr int kAsideNames = 100;
}  // namespace

std::filesystem::path MatchRecordPath() {
  const std::filesystem::path& prefs = engine::Engine::current().prefs().file();
  if (prefs.empty()) return {};
  return prefs.parent_path() / kMatchRecordFileName;
}

bool HasMatchRecord() {
  const std::filesystem::path file = MatchRecordPath();
  std::error_code ec;
  return !file.empty() && std::filesystem::exists(file, ec);
}

bool WriteMatchRecord(const MatchRecord& record) {
  const std::filesystem::path file = MatchRecordPath();
  if (file.empty()) return true;
  std::string error;
  if (!engine::WriteFileAtomically(file, SerializeMatchRecord(record), error)) {
    engine::Log::Error("the match in progress was not saved: ", error);
    return false;
  }
  return true;
}

std::optional<MatchRecord> ReadMatchRecord() {
  const std::filesystem::path file = MatchRecordPath();
  if (!file.empty() && engine::RemoveLeftoverTemp(file)) {
    engine::Log::Info("removed a match record that a crash cut short, beside ", file.string());
  }
  std::error_code ec;
  if (file.empty() || !std::filesystem::exists(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in) {
    SetAsideMatchRecord("it cannot be read");
    return std::nullopt;
  }
  std::string error;
  std::optional<MatchRecord> record = ParseMatchRecord(text.str(), error);
  if (!record) {
    SetAsideMatchRecord(error);
  } else if (engine::Prefs::HasKey(kFinishedMatchKey) &&
             engine::Prefs::GetInt(kFinishedMatchKey) == MatchRecordMark(*record)) {
    engine::Log::Info("the match in ", file.string(), " ended and its end is saved; removed");
    DiscardMatchRecord();
    return std::nullopt;
  }
  return record;
}

void DiscardMatchRecord() {
  const std::filesystem::path file = MatchRecordPath();
  if (file.empty()) return;
  std::error_code ec;
  std::filesystem::remove(file, ec);
  if (ec)
    engine::Log::Error("the match record ", file.string(), " cannot be removed: ", ec.message());
}

void SetAsideMatchRecord(const std::string& why) {
  const std::filesystem::path file = MatchRecordPath();
  if (file.empty()) return;
  std::error_code ec;
  for (int n = 0; n < kAsideNames; ++n) {
    std::filesystem::path aside = file;
    aside += n == 0 ? std::string(".bad") : ".bad." + std::to_string(n);
    if (engine::MoveWithoutReplacing(file, aside, ec)) {
      engine::Log::Error("match record ", file.string(), " does not replay (", why, "); kept as ",
                         aside.string(), "; the level starts afresh");
      return;
    }
    if (ec != std::errc::file_exists) break;
  }
  // A record is no progress: rather lose it than offer it again on every launch.
  engine::Log::Error("match record ", file.string(), " does not replay (", why,
                     ") and cannot be kept aside (", ec.message(), "); removed");
  std::filesystem::remove(file, ec);
}
