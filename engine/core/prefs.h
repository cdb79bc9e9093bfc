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
// with the entry count, so a file cut short is told from a whole one. A file that reads but does
// not parse (or is too large to be one) is damaged: it is moved aside (to "<file>.bad",
// "<file>.bad.1" to ".bad.999", then a name stamped with the time), reported in the log, and the
// defaults are used. Neither it nor an earlier kept file is ever written over.
//
// A file that cannot be read at all (its permissions, an I/O error) or is not a plain file (a
// link, FIFO, device or folder at its name) is not damaged: it is left as it is and the store is
// blocked, defaults in memory and nothing saved over it. loadProblem() says why.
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
  // Why the stored progress could not be taken up and is kept as it is, naming the file; empty
  // when it loaded (or there was none, or it was damaged and moved aside). Set, it is also the
  // save problem, as no save will go through. The store logs nothing of it: a front end without
  // a window stops on it, the window plays on and tells the player.
  const std::string& loadProblem() const { return loadProblem_; }

  static std::string Serialize(const Values& values);
  // The values, or nothing with `error` set.
  static std::optional<Values> Parse(std::string_view text, std::string& error);
  static bool IsValidKey(std::string_view key);

 private:
  void Load();
  void SetAside(const std::string& why);
  void Block(std::string why);

  std::filesystem::path file_;
  Values values_;
  bool dirty_ = false;
  // The file on disk could be neither read nor moved aside: saving would destroy it.
  bool blocked_ = false;
  std::string saveProblem_;
  std::string loadProblem_;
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
