#include "game/analytics/event_log_clients.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/analytics/event_log_file.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_folder.h"

namespace {

using engine::LogLevel;
using nlohmann::json;

// Each line of the file parsed on its own; a line that is not JSON fails the test.
std::vector<json> Records(const std::filesystem::path& file) {
  const std::string text = support::ReadFile(file);
  EXPECT_TRUE(text.empty() || text.back() == '\n') << "the last line is torn: " << text;
  std::vector<json> records;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    records.push_back(json::parse(line, nullptr, /*allow_exceptions=*/false));
    EXPECT_FALSE(records.back().is_discarded()) << "not JSON: " << line;
  }
  return records;
}

std::uintmax_t SizeOf(const std::filesystem::path& file) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  return ec ? 0 : size;
}

// A record of one writer in a log that several share.
void AppendNumbered(const EventLogFile& log, int writer, int seq) {
  EXPECT_TRUE(log.Append("numbered", {{"writer", writer}, {"seq", seq}}));
}

// What a shared log must hold after each writer appended its records numbered from 0 up, however
// their appends interleaved and however often the log was moved aside: whole lines; both files
// under the limit; the older file moved aside only once it was full; and of each writer's records,
// the newest ones, in order, none missing. Returns the older file's records and then the current
// file's.
std::vector<json> ExpectSharedLogKept(const EventLogFile& log, std::uintmax_t limit) {
  std::vector<json> records = Records(log.olderPath());
  const std::vector<json> current = Records(log.path());
  records.insert(records.end(), current.begin(), current.end());
  std::size_t longest = 0;
  for (const json& record : records) longest = std::max(longest, record.dump().size() + 1);

  EXPECT_LE(SizeOf(log.path()), limit);
  EXPECT_LE(SizeOf(log.olderPath()), limit);
  if (std::filesystem::exists(log.olderPath())) {
    EXPECT_GT(SizeOf(log.olderPath()) + longest, limit) << "moved aside before it was full";
  }
  std::map<int, std::vector<int>> seqs;
  for (const json& record : records) {
    seqs[record.value("writer", -1)].push_back(record.value("seq", -1));
  }
  for (const auto& [writer, numbers] : seqs) {
    SCOPED_TRACE("writer " + std::to_string(writer));
    for (std::size_t i = 1; i < numbers.size(); ++i) EXPECT_EQ(numbers[i], numbers[i - 1] + 1);
  }
  return records;
}

class EventLogTest : public support::EngineTest {
 protected:
  support::TempFolder folder;
  std::filesystem::path file = folder / "events.jsonl";
};

TEST_F(EventLogTest, EachEventIsOneJsonLineWithTheGameTime) {
  EventLogAnalytics analytics(file);
  analytics.Initialize();
  engine.Tick(12.5);
  analytics.ProgressionEvent(ProgressionStatus::Start, "level_001");
  engine.Tick(65.5);
  analytics.DesignEvent("level_time:level_002", 65.5f);
  analytics.ProgressionEvent(ProgressionStatus::Undefined, "level_002");

  const std::vector<json> records = Records(file);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0], json::parse(R"({"time":12.5,"kind":"progression","status":"start",
                                       "progression":"level_001"})"));
  EXPECT_EQ(records[1], json::parse(R"({"time":78.0,"kind":"design",
                                       "id":"level_time:level_002","value":65.5})"));
  EXPECT_EQ(records[2]["status"], "undefined");
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(EventLogTest, ALineIsCompleteOnDiskAsSoonAsTheCallReturns) {
  EventLogAnalytics analytics(file);
  analytics.ProgressionEvent(ProgressionStatus::Fail, "level_004");
  // The client is still open: whatever it holds back would be lost if the app died now.
  EXPECT_EQ(support::ReadFile(file), R"({"time":0.0,"kind":"progression","status":"fail",)"
                                     R"("progression":"level_004"})"
                                     "\n");
}

TEST_F(EventLogTest, AProcessKilledRightAfterTheCallHasWrittenTheLine) {
  EventLogAnalytics analytics(file);
  EXPECT_EXIT(
      {
        analytics.ProgressionEvent(ProgressionStatus::Complete, "level_009");
        std::_Exit(0);  // no destructors, no flushing: as abrupt as a kill
      },
      ::testing::ExitedWithCode(0), "");
  const std::vector<json> records = Records(file);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]["progression"], "level_009");
}

TEST_F(EventLogTest, LinesAreAppendedAcrossReopenings) {
  EventLogAnalytics(file).ProgressionEvent(ProgressionStatus::Start, "level_001");
  EventLogAnalytics(file).ProgressionEvent(ProgressionStatus::Complete, "level_001");
  EventLogSocialSdk(file).ActivateApp();
  const std::vector<json> records = Records(file);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0]["status"], "start");
  EXPECT_EQ(records[1]["status"], "complete");
  EXPECT_EQ(records[2]["kind"], "activation");
}

// A power cut or a full disk can leave the last line torn: it stays one bad line, and the next
// record is whole on a line of its own rather than run into it.
TEST_F(EventLogTest, AfterATornLastLineTheNextEventIsWholeOnALineOfItsOwn) {
  const std::string torn = R"({"kind":"x")";
  const std::string activation = R"({"time":0.0,"kind":"activation"})"
                                 "\n";
  std::ofstream(file, std::ios::binary) << torn;
  EventLogSocialSdk(file).ActivateApp();
  EventLogSocialSdk(file).ActivateApp();  // after a whole line, no empty one
  EXPECT_EQ(support::ReadFile(file), torn + "\n" + activation + activation);

  // The line break counts toward the limit: where it would take the file past, the torn file is
  // moved aside as it was and the record starts the new one.
  const EventLogFile tight(folder / "tight.jsonl", torn.size() + activation.size());
  std::ofstream(tight.path(), std::ios::binary) << torn;
  EXPECT_TRUE(tight.Append("activation", nlohmann::ordered_json::object()));
  EXPECT_EQ(support::ReadFile(tight.olderPath()), torn);
  EXPECT_EQ(support::ReadFile(tight.path()), activation);
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(EventLogTest, AnUnwritablePathIsLoggedAndNothingIsThrown) {
  const std::vector<std::filesystem::path> paths = {folder / "missing/folder/events.jsonl",
                                                    folder.path()};
  for (const std::filesystem::path& path : paths) {
    SCOPED_TRACE(path);
    log.Clear();
    EventLogAnalytics analytics(path);
    EventLogSocialSdk social(path);
    EXPECT_NO_THROW(analytics.ProgressionEvent(ProgressionStatus::Start, "level_001"));
    EXPECT_NO_THROW(analytics.DesignEvent("level_time:level_001", 1.0f));
    EXPECT_NO_THROW(social.ActivateApp());
    EXPECT_EQ(log.Count(LogLevel::Error, path.string()), 3u);
  }
}

TEST_F(EventLogTest, AStrayByteInANameIsReplacedRatherThanLosingTheEvent) {
  EventLogAnalytics analytics(file);
  EXPECT_NO_THROW(analytics.DesignEvent("bad\xff", 1.0f));
  const std::vector<json> records = Records(file);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]["id"], "bad\xEF\xBF\xBD");
}

TEST_F(EventLogTest, TheSocialSdkCompletesAtOnceAndRecordsTheActivation) {
  EventLogSocialSdk social(file);
  EXPECT_FALSE(social.IsInitialized());
  bool initializedWhenCompleted = false;
  social.Init([&] { initializedWhenCompleted = social.IsInitialized(); }, [](bool) {});
  EXPECT_TRUE(initializedWhenCompleted);
  EXPECT_FALSE(std::filesystem::exists(file));  // initialising is not an event
  engine.Tick(3.0);
  social.ActivateApp();
  EXPECT_EQ(Records(file), std::vector<json>{json::parse(R"({"time":3.0,"kind":"activation"})")});
}

TEST_F(EventLogTest, TheTwoClientsMoveTheSharedLogAsideAtOneMebibyte) {
  EventLogAnalytics analytics(file);
  EventLogSocialSdk social(file);
  const std::string design = R"({"time":0.0,"kind":"design","id":"x","value":1.0})"
                             "\n";
  const std::string activation = R"({"time":0.0,"kind":"activation"})"
                                 "\n";
  const std::uintmax_t mebibyte = 1 << 20;
  // Earlier records, and an older file that the first move aside replaces.
  const std::string earlier =
      R"({"kind":"activation","pad":")" + std::string(mebibyte - design.size() - 31, '.') + "\"}\n";
  std::ofstream(file, std::ios::binary) << earlier;
  std::ofstream(folder / "events.jsonl.1", std::ios::binary) << "{\"kind\":\"oldest\"}\n";

  analytics.DesignEvent("x", 1.0f);  // exactly fills the mebibyte
  EXPECT_EQ(SizeOf(file), mebibyte);
  EXPECT_EQ(support::ReadFile(folder / "events.jsonl.1"), "{\"kind\":\"oldest\"}\n");

  social.ActivateApp();  // one byte more would not fit
  EXPECT_EQ(support::ReadFile(folder / "events.jsonl.1"), earlier + design);
  EXPECT_EQ(support::ReadFile(file), activation);
  analytics.DesignEvent("x", 1.0f);
  EXPECT_EQ(support::ReadFile(file), activation + design);
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(EventLogTest, TwoWritersOfOneLogMoveItAsideOnlyWhenFullAndLoseNoNewerLine) {
  constexpr std::uintmax_t kLimit = 600;
  const EventLogFile first(file, kLimit);
  const EventLogFile second(file, kLimit);
  std::vector<json> written;
  const auto append = [&](const EventLogFile& writer, int number, int seq) {
    AppendNumbered(writer, number, seq);
    written.push_back({{"time", 0.0}, {"kind", "numbered"}, {"writer", number}, {"seq", seq}});
  };
  for (int seq = 0; seq < 60; ++seq) {
    append(first, 0, seq);
    append(second, 1, seq);
    // Uneven turns, so each writer in turn finds the file full.
    if (seq % 3 == 0) append(second, 2, seq / 3);
  }
  const std::vector<json> kept = ExpectSharedLogKept(first, kLimit);
  // Exactly the newest records survive, in the order they were written.
  ASSERT_TRUE(std::filesystem::exists(first.olderPath()));
  ASSERT_GT(kept.size(), 10u);
  ASSERT_LT(kept.size(), written.size());
  EXPECT_EQ(kept, std::vector<json>(written.end() - static_cast<std::ptrdiff_t>(kept.size()),
                                    written.end()));
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST(EventLogProcessesTest, WritersInSeveralProcessesShareOneLogWithoutLosingOrTearingLines) {
  engine::LogCapture log;
  support::TempFolder folder;
  constexpr std::uintmax_t kLimit = 2048;
  constexpr int kWriters = 4;
  constexpr int kRecords = 80;
  // Only the last moves aside show in what is left, so the race is run several times.
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const EventLogFile shared(folder / ("events" + std::to_string(round) + ".jsonl"), kLimit);
    std::vector<pid_t> children;
    for (int writer = 0; writer < kWriters; ++writer) {
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        int failures = 0;
        for (int seq = 0; seq < kRecords; ++seq) {
          if (!shared.Append("numbered", {{"writer", writer}, {"seq", seq}})) ++failures;
        }
        ::_exit(failures == 0 ? 0 : 1);
      }
      children.push_back(child);
    }
    for (const pid_t child : children) {
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer failed";
    }
    const std::vector<json> kept = ExpectSharedLogKept(shared, kLimit);
    // A writer with records kept has its newest ones kept: it ended with its last.
    ASSERT_FALSE(kept.empty());
    std::map<int, int> newest;
    for (const json& record : kept) newest[record["writer"]] = record["seq"];
    for (const auto& [writer, seq] : newest) {
      EXPECT_EQ(seq, kRecords - 1) << "writer " << writer << " lost its newest records";
    }
  }
}

TEST(EventLogWithoutEngineTest, AnEventOutsideARunningEngineHasNoTime) {
  engine::LogCapture log;
  support::TempFolder folder;
  EventLogAnalytics(folder / "events.jsonl").DesignEvent("boot", 2.0f);
  EXPECT_EQ(Records(folder / "events.jsonl"),
            std::vector<json>{json::parse(R"({"kind":"design","id":"boot","value":2.0})")});
}

}  // namespace
