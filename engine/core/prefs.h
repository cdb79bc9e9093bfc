#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Integers by key, kept in memory and written to one file on Save. With no file the values live
// for the run only (tests).
//
// The file is text: a header line, one "key value" line per entry in key order, and an end line
// with the entry count, so a file cut short is told from a whole one. A file that cannot be read
// is moved aside (to "<file>.bad", "<file>.bad.1" to ".bad.999", then a name stamped with the
// time), reported in the log, and the defaults are used. Neither it nor an earlier kept file is
// ever written over.
class PrefsStore {
 public:
  using Values = std::map<std::string, int, std::less<>>;

  PrefsStore() = default;
  explicit PrefsStore(std::filesystem::path file);

  int GetInt(std::string_view key, int defaultValue = 0) const;
  // A key must be non-empty and hold no spaces or control characters; others are refused with a
  // log line, as the file could not store them.
  void SetInt(std::string_view key, int value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();
  // Writes the file if anything changed since the last save. False, with a log line, when it
  // could not be written; the stored file then still holds the last saved values.
  bool Save();

  const std::filesystem::path& file() const { return file_; }
  const Values& values() const { return values_; }
  // Why progress is not reaching the disk: the last save's failure, or what a check at start
  // found (SetSaveProblem). Empty while saves work; a save that succeeds clears it.
  const std::string& saveProblem() const { return saveProblem_; }
  void SetSaveProblem(std::string why) { saveProblem_ = std::move(why); }

  static std::string Serialize(const Values& values);
  // The values, or nothing with `error` set.
  static std::optional<Values> Parse(std::string_view text, std::string& error);
  static bool IsValidKey(std::string_view key);

 private:
  void Load();
  void SetAside(const std::string& why);

  std::filesystem::path file_;
  Values values_;
  bool dirty_ = false;
  // The file on disk could be neither read nor moved aside: saving would destroy it.
  bool blocked_ = false;
  std::string saveProblem_;
};

// The running engine's preferences.
class Prefs {
 public:
  static int GetInt(std::string_view key, int defaultValue = 0);
  static void SetInt(std::string_view key, int value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  static bool Save();
  static const std::string& SaveProblem();
};

}  // namespace engine
