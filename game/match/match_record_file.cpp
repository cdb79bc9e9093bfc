#include "game/match/match_record_file.h"

#include <system_error>

#include "engine/core/atomic_file.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/save_file.h"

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
  return !file.empty() && engine::ReadSaveFile(file).outcome == engine::SaveFileRead::Outcome::Read;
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
  if (file.empty()) return std::nullopt;
  if (engine::RemoveLeftoverTemp(file)) {
    engine::Log::Info("removed a match record that a crash cut short, beside ", file.string());
  }
  const engine::SaveFileRead read = engine::ReadSaveFile(file);
  switch (read.outcome) {
    case engine::SaveFileRead::Outcome::Missing:
      return std::nullopt;
    case engine::SaveFileRead::Outcome::NotPlainFile:
    case engine::SaveFileRead::Outcome::Unreadable:
      // Not ours to move or remove: the level starts afresh and the name is left as it is.
      engine::Log::Error("match record ", file.string(), " is left as it is (", read.why,
                         "); the level starts afresh");
      return std::nullopt;
    case engine::SaveFileRead::Outcome::TooLarge:
      SetAsideMatchRecord(read.why);  // a plain file past any record's size: a damaged one
      return std::nullopt;
    case engine::SaveFileRead::Outcome::Read:
      break;
  }
  std::string error;
  std::optional<MatchRecord> record = ParseMatchRecord(read.text, error);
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
  std::string problem;
  if (!file.empty() && !engine::RemoveSaveFile(file, problem)) {
    engine::Log::Error("the match record cannot be removed: ", problem);
  }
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
  std::string problem;
  if (!engine::RemoveSaveFile(file, problem)) engine::Log::Error("match record: ", problem);
}
