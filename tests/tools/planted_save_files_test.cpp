// Something planted at one of the data folder's save names, by another program or another user:
// a link to a file elsewhere or to a device, a FIFO, a folder, a file the game may not read. For
// every save name and every plant, the game refuses it or works around it, never writes outside
// the folder, never waits on it, leaves what it refuses as it was, and keeps the progress.

#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/data_folder.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "game/analytics/event_log_file.h"
#include "game/match/match_record.h"
#include "game/match/match_record_file.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_folder.h"
#include "tools/sim/level_run.h"

namespace {

namespace fs = std::filesystem;

enum class Plant { LinkOutside, LinkToDevice, Fifo, Folder, Unreadable };

const char* NameOf(Plant plant) {
  switch (plant) {
    case Plant::LinkOutside:
      return "LinkOutside";
    case Plant::LinkToDevice:
      return "LinkToDevZero";
    case Plant::Fifo:
      return "Fifo";
    case Plant::Folder:
      return "Folder";
    case Plant::Unreadable:
      return "Unreadable";
  }
  return "";
}

// The data folder as a player's game leaves it between two launches.
const std::string kPrefs = "tiletable-prefs 1\ncurrentCoins 30\ncurrentLevel 5\nend 2\n";
const MatchRecord kRecord{.level = 3,
                          .gender = PlayerGender::Female,
                          .firstMoverDraw = 62,
                          .moves = {{Mover::Computer, 1}, {Mover::User, 2}}};
const MatchRecord kNextRecord{
    .level = 4, .gender = PlayerGender::Male, .firstMoverDraw = 7, .moves = {}};
const std::string kEvents = "{\"time\":1.0,\"kind\":\"activation\"}\n";
const std::string kRunCount = "2\n";
const std::string kOutside = "someone else's file\n";

// What one operation of the game found and did, from the process that ran it.
struct Result {
  // "yes" when it read the stored values, "no" when it offered nothing, "n/a" for an operation
  // that reads nothing, anything else for what it wrongly read.
  std::string offered = "n/a";
  bool saved = false;
  std::string readProblem;  // why it read nothing, as the game says it
  std::string problem;      // why it saved nothing
};

constexpr char kField = '\x1f';

std::string Serialize(const Result& r) {
  return r.offered + kField + (r.saved ? "1" : "0") + kField + r.readProblem + kField + r.problem;
}

Result Parse(const std::string& text) {
  std::vector<std::string> fields(1);
  for (char c : text) {
    if (c == kField) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  fields.resize(4);
  return {fields[0], fields[1] == "1", fields[2], fields[3]};
}

std::string Errors(const engine::LogCapture& log) {
  std::string joined;
  for (const engine::LogLine& line : log.lines()) {
    if (line.level != engine::LogLevel::Error) continue;
    if (!joined.empty()) joined += " | ";
    joined += line.text;
  }
  return joined;
}

// Each save as the game reads and then writes it, on the data folder `d`.
Result PrefsOperation(const fs::path& d) {
  engine::PrefsStore store(d / "prefs.txt");
  Result r;
  // The window warns from the start: what kept the progress from loading is the save problem.
  r.readProblem = store.saveProblem() == store.loadProblem() ? store.loadProblem() : "";
  const bool stored = store.GetInt("currentLevel") == 5 && store.GetInt("currentCoins") == 30;
  r.offered = stored ? "yes" : store.values().empty() ? "no" : "other values";
  store.SetInt("currentLevel", 6);
  r.saved = store.Save();
  r.problem = store.saveProblem();
  return r;
}

Result MatchOperation(const fs::path& d) {
  engine::EngineConfig config;
  config.prefsFile = d / "prefs.txt";
  engine::Engine engine(config);
  engine::LogCapture log;
  Result r;
  const bool has = HasMatchRecord();
  const std::optional<MatchRecord> read = ReadMatchRecord();
  r.offered = has && read == kRecord ? "yes" : !has && !read ? "no" : "a record in part";
  r.readProblem = Errors(log);
  log.Clear();
  r.saved = WriteMatchRecord(kNextRecord);
  r.problem = Errors(log);
  return r;
}

Result EventOperation(const fs::path& d) {
  engine::LogCapture log;
  Result r;
  r.saved = EventLogFile(d / "events.jsonl").Append("activation", nlohmann::ordered_json::object());
  r.problem = Errors(log);
  return r;
}

Result RunCountOperation(const fs::path& d) {
  Result r;
  try {
    r.offered = PlayedSoFar(d / kRunFileName) == 2 ? "yes" : "another count";
  } catch (const std::runtime_error& e) {
    r.offered = "no";
    r.readProblem = r.problem = e.what();
    return r;  // a tool stops here
  }
  try {
    SavePlayed(d / kRunFileName, 3);
    r.saved = true;
  } catch (const std::runtime_error& e) {
    r.problem = e.what();
  }
  return r;
}

Result WriteCheckOperation(const fs::path& d) {
  Result r;
  r.saved = engine::FolderIsWritable(d, r.problem);
  return r;
}

struct SaveName {
  const char* name;
  // The save that the name is, or is the temporary file of.
  const char* save;
  Result (*operation)(const fs::path&);
};

const SaveName kNames[] = {
    {"prefs.txt", "prefs.txt", PrefsOperation},
    {"prefs.txt.tmp", "prefs.txt", PrefsOperation},
    {"match.txt", "match.txt", MatchOperation},
    {"match.txt.tmp", "match.txt", MatchOperation},
    {"events.jsonl", "events.jsonl", EventOperation},
    {"sim-run.txt", "sim-run.txt", RunCountOperation},
    {"sim-run.txt.tmp", "sim-run.txt", RunCountOperation},
    {".write-check.tmp", ".write-check", WriteCheckOperation},
};

// What is at a name, to tell whether anything changed it: the kind, the mode, the size, and
// where a link points.
std::string Fingerprint(const fs::path& at) {
  struct stat st {};
  if (::lstat(at.c_str(), &st) != 0) return "nothing";
  std::string print = std::to_string(st.st_mode) + " " + std::to_string(st.st_size) + " " +
                      std::to_string(st.st_ino);
  if (S_ISLNK(st.st_mode)) print += " -> " + fs::read_symlink(at).string();
  return print;
}

void PlantAt(const fs::path& at, Plant plant, const fs::path& outside) {
  switch (plant) {
    case Plant::LinkOutside:
      fs::create_symlink(outside, at);
      break;
    case Plant::LinkToDevice:
      fs::create_symlink("/dev/zero", at);
      break;
    case Plant::Fifo:
      ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0);
      break;
    case Plant::Folder:
      fs::create_directory(at);
      break;
    case Plant::Unreadable:
      support::WriteFile(at, kPrefs);
      fs::permissions(at, fs::perms::none);
      break;
  }
}

constexpr unsigned kWatchdogSeconds = 30;  // far past what any operation takes; a wait on a FIFO
                                           // never ends
constexpr uid_t kNobody = 65534;

// Runs `operation` in a child process, so a wait on a planted FIFO fails the test rather than
// hanging it. Root reads through permission bits, so for a file the game may not read the child
// runs as another user, as the game would for a file that user left.
bool RunApart(Result (*operation)(const fs::path&), const fs::path& folder, bool asAnotherUser,
              Result& result, std::string& failure) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) {
    failure = "no pipe";
    return false;
  }
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeEnds[0]);
    ::alarm(kWatchdogSeconds);
    if (asAnotherUser &&
        (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
      ::_exit(3);
    }
    const std::string text = Serialize(operation(folder));
    std::size_t sent = 0;
    while (sent < text.size()) {
      const ssize_t n = ::write(pipeEnds[1], text.data() + sent, text.size() - sent);
      if (n <= 0) ::_exit(4);
      sent += static_cast<std::size_t>(n);
    }
    ::_exit(0);  // no destructors of the parent's objects, no second test report
  }
  ::close(pipeEnds[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(pipeEnds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFSIGNALED(status)) {
    failure = WTERMSIG(status) == SIGALRM ? "the operation hung" : "the operation crashed";
    return false;
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 3) {
    failure = "cannot run as another user";
    return false;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    failure = "the operation failed";
    return false;
  }
  result = Parse(text);
  return true;
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<SaveName, Plant>>& param) {
  std::string name;
  for (char c : std::string(std::get<0>(param.param).name)) {
    if (std::isalnum(static_cast<unsigned char>(c))) name += c;
  }
  return name + "_" + NameOf(std::get<1>(param.param));
}

void PrintTo(const SaveName& save, std::ostream* out) {
  *out << save.name;
}
void PrintTo(Plant plant, std::ostream* out) {
  *out << NameOf(plant);
}

class PlantedSaveFiles : public ::testing::TestWithParam<std::tuple<SaveName, Plant>> {};

TEST_P(PlantedSaveFiles, AreRefusedOrSurvivedWithoutWritingElsewhereOrLosingProgress) {
  const auto& [save, plant] = GetParam();
  support::TempFolder root;
  const fs::path data = root / "data";
  const fs::path outside = root / "outside.txt";
  fs::create_directories(data);
  support::WriteFile(outside, kOutside);
  support::WriteFile(data / "prefs.txt", kPrefs);
  support::WriteFile(data / "match.txt", SerializeMatchRecord(kRecord));
  support::WriteFile(data / "events.jsonl", kEvents);
  support::WriteFile(data / kRunFileName, kRunCount);
  const fs::path at = data / save.name;
  fs::remove(at);
  ASSERT_NO_FATAL_FAILURE(PlantAt(at, plant, outside));
  const bool asAnotherUser = plant == Plant::Unreadable && ::geteuid() == 0;
  if (asAnotherUser) fs::permissions(data, fs::perms::all);  // the other user's folder too
  const std::string planted = Fingerprint(at);

  Result r;
  std::string failure;
  if (!RunApart(save.operation, data, asAnotherUser, r, failure)) {
    if (failure == "cannot run as another user") GTEST_SKIP() << failure;
    FAIL() << failure;
  }

  const bool own = std::string(save.name) == save.save;
  const bool reads = r.offered != "n/a";
  // Only the name's own save is refused; a temporary file's name is cleared, unless a folder is
  // there. A new match's record replaces one that cannot be read, as it replaces any earlier one.
  const bool replaces = save.name == std::string("match.txt") && plant == Plant::Unreadable;
  const bool saves = own ? replaces : plant != Plant::Folder;
  if (reads) {
    EXPECT_EQ(r.offered, own ? "no" : "yes");
  }
  if (own && reads) {
    EXPECT_NE(r.readProblem.find(save.name), std::string::npos) << r.readProblem;
  } else {
    EXPECT_EQ(r.readProblem, "");
  }
  if (own && reads && save.save == std::string("match.txt")) {
    EXPECT_EQ(r.readProblem.find(" | "), std::string::npos) << "one error line";
  }
  EXPECT_EQ(r.saved, saves) << r.problem;
  if (!r.saved) {
    EXPECT_NE(r.problem.find(save.name), std::string::npos) << r.problem;
  }

  // Nothing went through a link, and what was refused is as it was.
  EXPECT_EQ(support::ReadFile(outside), kOutside);
  if (own && !saves) {
    EXPECT_EQ(Fingerprint(at), planted);
  }
  if (!own) {
    EXPECT_EQ(Fingerprint(at), plant == Plant::Folder ? planted : "nothing");
  }
  for (const auto& entry : fs::directory_iterator(data)) {
    EXPECT_EQ(entry.path().filename().string().find(".bad"), std::string::npos)
        << "set aside: " << entry.path();
  }

  // The progress and the other saves hold what they held, or what the operation saved.
  const auto savedThis = [&](const char* name) {
    return r.saved && save.save == std::string(name);
  };
  if (save.name != std::string("prefs.txt")) {
    const std::string expected = savedThis("prefs.txt")
                                     ? "tiletable-prefs 1\ncurrentCoins 30\ncurrentLevel 6\nend 2\n"
                                     : kPrefs;
    EXPECT_EQ(support::ReadFile(data / "prefs.txt"), expected);
  }
  if (save.name != std::string("match.txt")) {
    EXPECT_EQ(support::ReadFile(data / "match.txt"),
              SerializeMatchRecord(savedThis("match.txt") ? kNextRecord : kRecord));
  }
  if (save.name != std::string("events.jsonl")) {
    EXPECT_EQ(support::ReadFile(data / "events.jsonl"), kEvents);
  }
  if (save.name != std::string(kRunFileName)) {
    EXPECT_EQ(support::ReadFile(data / kRunFileName), savedThis(kRunFileName) ? "3\n" : kRunCount);
  }
}

INSTANTIATE_TEST_SUITE_P(EverySaveName, PlantedSaveFiles,
                         ::testing::Combine(::testing::ValuesIn(kNames),
                                            ::testing::Values(Plant::LinkOutside,
                                                              Plant::LinkToDevice, Plant::Fifo,
                                                              Plant::Folder, Plant::Unreadable)),
                         CaseName);

}  // namespace
