// tiletable-sim: the headless game for designers and tests. `tiletable-sim --help` tells every
// command and option; tools/sim/sim_command_line.cpp declares them.
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/sim/deal.h"
#include "tools/sim/headless_game.h"
#include "tools/sim/sim_command_line.h"

namespace {

void PrintRefusal(std::FILE* to, const ContentRefused& refused) {
  if (refused.problems().empty()) {  // the folder as a whole: one line says it
    std::fprintf(to, "tiletable-sim: %s\n", refused.what());
    return;
  }
  std::fprintf(to, "tiletable-sim: %s:\n", refused.what());
  for (const auto& line : refused.problems()) std::fprintf(to, "  %s\n", line.c_str());
}

// Runs a command, turning what it throws into its message and exit status 1.
template <class Command>
int Guarded(Command command) {
  try {
    return command();
  } catch (const ContentRefused& refused) {
    PrintRefusal(stderr, refused);
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tiletable-sim: %s\n", e.what());
    return 1;
  }
}

// The loader is the one judge of content: this prints its verdict, every line of it.
int Check(const std::filesystem::path& contentDir) {
  try {
    HeadlessSession session(contentDir);
    const ContentStore& content = session.content();
    std::printf("tiletable-sim: the content in %s loads: %zu levels, %zu items\n",
                contentDir.c_str(), content.levels().size(), content.itemCount());
    return 0;
  } catch (const ContentRefused& refused) {
    PrintRefusal(stdout, refused);
    return 1;
  }
}

// The balance of one level, or of every level as a table, or the search for a level's seeds.
int Balance(const SimLine& line) {
  HeadlessSession session(line.content);
  const std::vector<const LevelData*>& records = session.content().levels();
  if (records.empty()) throw std::runtime_error("the content has no levels");
  if (line.balanceOf == SimLine::Balance::Search) {
    const SeedSearchOptions& search = line.search;
    const LevelData& record = *records[LevelRecordIndex(search.level, records.size())];
    PrintSeedSearch(record, search, SearchSeeds(record, search), std::cout);
    return 0;
  }
  BalanceOptions options = line.balance;
  if (line.balanceOf == SimLine::Balance::Level) {
    const LevelData& record = *records[LevelRecordIndex(options.level, records.size())];
    PrintBalance(record, options, RunBalance(record, options), std::cout);
    return 0;
  }
  PrintBalanceTableHeader(std::cout);
  for (std::size_t r = 0; r < records.size(); ++r) {
    options.level = static_cast<std::int32_t>(r + 1);
    options.policy = UserPolicy::Random;
    const BalanceResult random = RunBalance(*records[r], options);
    options.policy = UserPolicy::Greedy;
    const BalanceResult greedy = RunBalance(*records[r], options);
    options.policy = UserPolicy::Lookahead;
    const BalanceResult lookahead = RunBalance(*records[r], options);
    PrintBalanceTableRow(options.level, *records[r], random, greedy, lookahead, std::cout);
  }
  return 0;
}

// Game log lines go to standard error (play keeps them), so standard output holds only the
// deal.
int Deal(const SimLine& line) {
  HeadlessSession session(line.content);
  const auto deal = DealOfLevel(session.content(), line.level, line.gender);
  for (const engine::LogLine& logged : session.log().lines()) {
    const std::string_view tag = engine::ToString(logged.level);
    std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(tag.size()), tag.data(),
                 logged.text.c_str());
  }
  std::cout << deal.dump(2) << "\n";
  return 0;
}

int Differential(const DifferentialOptions& options) {
  const DifferentialResult result = RunDifferential(options);
  PrintDifferential(options, result, std::cout);
  return result.mismatches == 0 ? 0 : 1;
}

int Run(const SimLine& line) {
  const std::string& command = line.command;
  if (command == "check") return Check(line.content);
  return Guarded([&] {
    if (command == "deal") return Deal(line);
    if (command == "play" && line.playsLevels) return PlayLevels(line.levels, std::cout) ? 0 : 1;
    if (command == "play") return PlayMatches(line.matches, std::cout) ? 0 : 1;
    if (command == "record") return RecordMatch(line.record, std::cout) ? 0 : 1;
    if (command == "resume") return ResumeRecordedMatch(line.resume, std::cout) ? 0 : 1;
    if (command == "balance") return Balance(line);
    return Differential(line.differential);
  });
}

}  // namespace

int main(int argc, char** argv) {
  const SimReading reading = ReadSimLine(std::vector<std::string>(argv + 1, argv + argc));
  switch (reading.kind) {
    case command_line::Reading::Kind::Help:
      std::fputs(reading.text.c_str(), stdout);
      return 0;
    case command_line::Reading::Kind::Version:
      std::puts(reading.text.c_str());
      return 0;
    case command_line::Reading::Kind::Refused:
      // One line, so the reason is not lost above the usage.
      std::fprintf(stderr, "tiletable-sim: %s; see tiletable-sim --help\n", reading.text.c_str());
      return kSimUsageStatus;
    case command_line::Reading::Kind::Run:
      break;
  }
  return Run(reading.line);
}
