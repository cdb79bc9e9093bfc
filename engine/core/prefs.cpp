#include "engine/core/prefs.h"

#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <system_error>

#include "engine/core/atomic_file.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/save_file.h"

namespace engine {
namespace {

constexpr std::string_view kHeader = "tiletable-prefs 1";
constexpr std::string_view kEnd = "end ";

bool ParseInt(std::string_view text, long long& out) {
  if (text.empty()) return false;
  const char* last = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), last, out);
  return ec == std::errc{} && ptr == last;
}

// A key from a damaged file, as a log line shows it: one long line must not flood the log.
std::string Shown(std::string_view key) {
  constexpr std::size_t kShown = 40;
  if (key.size() <= kShown) return std::string(key);
  std::size_t end = kShown;
  while (end > kShown - 3 && (static_cast<unsigned char>(key[end]) & 0xC0u) == 0x80u) --end;
  return std::string(key.substr(0, end)) + "...";
}

// Kept-aside names: "<file>.bad", then "<file>.bad.1" to ".bad.999", then, when all of those are
// kept already, names stamped with the time (UTC) and a counter.
constexpr int kNumberedNames = 1000;
constexpr int kStampedNames = 100;

std::filesystem::path AsideName(const std::filesystem::path& file, int n) {
  std::string suffix = ".bad";
  if (n >= kNumberedNames) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, ".%Y%m%d-%H%M%S", &utc);
    suffix += stamp;
    if (n > kNumberedNames) suffix.append("-").append(std::to_string(n - kNumberedNames));
  } else if (n > 0) {
    suffix.append(".").append(std::to_string(n));
  }
  std::filesystem::path name = file;
  name += suffix;
  return name;
}

}  // namespace

bool PrefsStore::IsValidKey(std::string_view key) {
  if (key.empty()) return false;
  for (char c : key) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return false;
  }
  return true;
}

std::string PrefsStore::Serialize(const Values& values) {
  std::string out(kHeader);
  out += '\n';
  for (const auto& [key, value] : values) {
    out += key;
    out += ' ';
    out += std::to_string(value);
    out += '\n';
  }
  out += kEnd;
  out += std::to_string(values.size());
  out += '\n';
  return out;
}

std::optional<PrefsStore::Values> PrefsStore::Parse(std::string_view text, std::string& error) {
  Values values;
  std::size_t lineNumber = 0;
  bool ended = false;
  while (!text.empty()) {
    const std::size_t newline = text.find('\n');
    if (newline == std::string_view::npos) {
      error = "line " + std::to_string(lineNumber + 1) + " is cut short";
      return std::nullopt;
    }
    const std::string_view line = text.substr(0, newline);
    text.remove_prefix(newline + 1);
    ++lineNumber;
    const std::string where = "line " + std::to_string(lineNumber);
    if (ended) {
      error = where + " follows the end line";
      return std::nullopt;
    }
    if (lineNumber == 1) {
      if (line != kHeader) {
        error = "the header is missing";
        return std::nullopt;
      }
      continue;
    }
    if (line.starts_with(kEnd)) {
      long long count = 0;
      if (!ParseInt(line.substr(kEnd.size()), count) ||
          count != static_cast<long long>(values.size())) {
        error =
            where + ": the end line does not match " + std::to_string(values.size()) + " entries";
        return std::nullopt;
      }
      ended = true;
      continue;
    }
    const std::size_t space = line.find(' ');
    long long value = 0;
    if (space == std::string_view::npos || !IsValidKey(line.substr(0, space)) ||
        !ParseInt(line.substr(space + 1), value) || value < INT32_MIN || value > INT32_MAX) {
      error = where + " is not a key and a 32-bit integer";
      return std::nullopt;
    }
    if (!values.emplace(std::string(line.substr(0, space)), static_cast<int>(value)).second) {
      error = where + " repeats the key '" + Shown(line.substr(0, space)) + "'";
      return std::nullopt;
    }
  }
  if (!ended) {
    error = lineNumber == 0 ? "the file is empty" : "the end line is missing";
    return std::nullopt;
  }
  return values;
}

PrefsStore::PrefsStore(std::filesystem::path file) : file_(std::move(file)) {
  Load();
}

void PrefsStore::Load() {
  if (file_.empty()) return;
  if (RemoveLeftoverTemp(file_)) {
    Log::Info("removed a save that a crash cut short, beside ", file_.string());
  }
  SaveFileRead read = ReadSaveFile(file_);
  switch (read.outcome) {
    case SaveFileRead::Outcome::Missing:
      return;  // first run: defaults
    case SaveFileRead::Outcome::NotPlainFile:
    case SaveFileRead::Outcome::Unreadable:
      Block("the progress in " + file_.string() + " cannot be read (" + read.why + ")");
      return;
    case SaveFileRead::Outcome::TooLarge:
      SetAside(read.why);
      return;
    case SaveFileRead::Outcome::Read:
      break;
  }
  std::string error;
  if (auto parsed = Parse(read.text, error)) {
    values_ = std::move(*parsed);
  } else {
    SetAside(error);
  }
}

void PrefsStore::Block(std::string why) {
  blocked_ = true;
  loadProblem_ = std::move(why) + "; it is kept as it is and nothing is saved over it";
  saveProblem_ = loadProblem_;
}

void PrefsStore::SetAside(const std::string& why) {
  std::filesystem::path aside;
  std::error_code ec;
  for (int n = 0; n < kNumberedNames + kStampedNames; ++n) {
    aside = AsideName(file_, n);
    if (MoveWithoutReplacing(file_, aside, ec) || ec != std::errc::file_exists) break;
  }
  if (ec) {
    Block("the progress in " + file_.string() + " is damaged (" + why +
          ") and cannot be moved aside (" + ec.message() + ")");
    return;
  }
  Log::Error("preferences ", file_.string(), " are damaged (", why, "); kept as ", aside.string(),
             " and using defaults");
}

int PrefsStore::GetInt(std::string_view key, int defaultValue) const {
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

void PrefsStore::SetInt(std::string_view key, int value) {
  if (!IsValidKey(key)) {
    Log::Error("preference key '", key, "' refused: keys hold no spaces or control characters");
    return;
  }
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), value);
  } else if (it->second == value) {
    return;
  } else {
    it->second = value;
  }
  dirty_ = true;
}

bool PrefsStore::HasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

void PrefsStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_ = true;
}

void PrefsStore::DeleteAll() {
  if (values_.empty()) return;
  values_.clear();
  dirty_ = true;
}

bool PrefsStore::Save() {
  if (file_.empty() || !dirty_) return true;
  if (blocked_) {
    saveProblem_ = loadProblem_;
    Log::Error("preferences not saved: ", saveProblem_);
    return false;
  }
  std::string error;
  std::error_code ec;
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
  if (!WriteFileAtomically(file_, Serialize(values_), error)) {
    Log::Error("preferences not saved: ", error);
    saveProblem_ = std::move(error);
    return false;
  }
  dirty_ = false;
  saveProblem_.clear();
  return true;
}

const std::string& Prefs::SaveProblem() {
  return Engine::current().prefs().saveProblem();
}

int Prefs::GetInt(std::string_view key, int defaultValue) {
  return Engine::current().prefs().GetInt(key, defaultValue);
}
void Prefs::SetInt(std::string_view key, int value) {
  Engine::current().prefs().SetInt(key, value);
}
bool Prefs::HasKey(std::string_view key) {
  return Engine::current().prefs().HasKey(key);
}
void Prefs::DeleteKey(std::string_view key) {
  Engine::current().prefs().DeleteKey(key);
}
void Prefs::DeleteAll() {
  Engine::current().prefs().DeleteAll();
}
bool Prefs::Save() {
  return Engine::current().prefs().Save();
}

}  // namespace engine
