// tiletable-sim: the headless game for designers and tests.
//   tiletable-sim deal --level N --gender male|female [--content DIR]
//   tiletable-sim play [--levels K] [--gender male|female] [--seed S] [--trace]
//                      [--data-dir DIR [--keep-going]] [--content DIR]
//   tiletable-sim play --level N --gender male|female --matches K [--seed S] [--trace]
//                      [--content DIR]
//   tiletable-sim check [--content DIR]
//   tiletable-sim record --level N --gender male|female --data-dir DATA [--seed S]
//                        [--stop-after-move K] [--states FILE] [--content DIR]
//   tiletable-sim resume --data-dir DATA [--seed S] [--finish] [--content DIR]
//   tiletable-sim balance --level N --games K [--policy random|greedy|lookahead] [--seed S]
//                         [--content DIR]
//   tiletable-sim balance --table --games K [--seed S] [--content DIR]
//   tiletable-sim balance --search --level N --target P --games K [--tolerance T] [--margin D]
//                         [--candidates C] [--confirm J] [--keep B] [--seed S] [--content DIR]
//   tiletable-sim differential [--matches K] [--level N] [--seed S] [--content DIR]
//   tiletable-sim --help | --version | COMMAND --help
#include <charconv>
#include <cstdio>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "game/levels/content_location.h"
#include "tools/sim/balance.h"
#include "tools/sim/deal.h"
#include "tools/sim/differential.h"
#include "tools/sim/headless_game.h"
#include "tools/sim/level_run.h"
#include "tools/sim/play.h"
#include "tools/sim/resume_run.h"
#include "tools/sim/usage.h"

namespace {

// The whole of `text` as a number from `min` to `max`.
template <class T>
bool ParseNumber(const std::string& text, T& out, T min, T max) {
  T value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size() || value < min || value > max) {
    return false;
  }
  out = value;
  return true;
}

// A bad command line: one line, so the reason is not lost above the usage.
int Fail(const std::string& message) {
  std::fprintf(stderr, "tiletable-sim: %s; see tiletable-sim --help\n", message.c_str());
  return 2;
}

// What holds on every command line before the command reads it: --help wins over everything
// else (as it does for the app), and a folder or file option is never given an empty name,
// which would fall back to a default without a word. The exit status when the line is done
// with, or nothing when the command goes on to read it.
std::optional<int> CheckWholeLine(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h") {
      std::fputs(SimUsage(args.empty() ? "" : args[0]).c_str(), stdout);
      return 0;
    }
  }
  for (std::size_t i = 0; i + 1 < args.size(); ++i) {
    const bool folder = args[i] == "--content" || args[i] == "--data-dir";
    if ((folder || args[i] == "--states") && args[i + 1].empty()) {
      return Fail(args[i] + (folder ? " takes a folder" : " takes a file") + ", not an empty name");
    }
  }
  return std::nullopt;
}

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
int Check(const std::string& contentDir) {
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

// The two commands that stop a match midway and take it up again.
int RecordOrResume(const std::vector<std::string>& args) {
  const bool record = args[0] == "record";
  RecordRunOptions recording;
  ResumeRunOptions resuming;
  std::string gender;
  long level = 0;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const bool hasValue = i + 1 < args.size();
    if (args[i] == "--content" && hasValue) {
      recording.content = resuming.content = args[++i];
    } else if (args[i] == "--data-dir" && hasValue) {
      recording.dataDir = resuming.dataDir = args[++i];
    } else if (args[i] == "--seed" && hasValue) {
      const std::string& v = args[++i];
      unsigned long long seed = 0;
      if (!ParseNumber(v, seed, 0ULL, ~0ULL)) {
        return Fail("--seed takes a whole number, not '" + v + "'");
      }
      recording.seed = resuming.seed = seed;
    } else if (record && args[i] == "--level" && hasValue) {
      const std::string& v = args[++i];
      if (!ParseNumber(v, level, 1L, 2147483647L)) {
        return Fail("--level takes a level number from 1, not '" + v + "'");
      }
    } else if (record && args[i] == "--gender" && hasValue) {
      gender = args[++i];
    } else if (record && args[i] == "--stop-after-move" && hasValue) {
      const std::string& v = args[++i];
      int k = 0;
      if (!ParseNumber(v, k, 0, 100000)) return Fail("--stop-after-move takes a move count");
      recording.stopAfterMove = k;
    } else if (record && args[i] == "--states" && hasValue) {
      recording.statesFile = args[++i];
    } else if (!record && args[i] == "--finish") {
      resuming.finish = true;
    } else {
      return Fail("unknown or incomplete option '" + args[i] + "'");
    }
  }
  if (recording.dataDir.empty()) return Fail("--data-dir is needed");
  if (!record) return Guarded([&] { return ResumeRecordedMatch(resuming, std::cout) ? 0 : 1; });
  if (level == 0) return Fail("--level is needed");
  if (gender != "male" && gender != "female") return Fail("--gender is male or female");
  recording.level = static_cast<std::int32_t>(level);
  recording.gender = gender == "male" ? PlayerGender::Male : PlayerGender::Female;
  return Guarded([&] { return RecordMatch(recording, std::cout) ? 0 : 1; });
}

// The balance of one level, or of every level as a table, or the search for a level's seeds.
int Balance(const std::vector<std::string>& args) {
  BalanceOptions options;
  SeedSearchOptions search;
  long level = 0;
  long games = 0;
  bool table = false;
  bool searching = false;
  bool targetGiven = false;
  bool searchOption = false;  // an option only the search takes
  bool policyGiven = false;
  std::string contentDir = DefaultContentFolder().string();
  for (std::size_t i = 1; i < args.size(); ++i) {
    const bool hasValue = i + 1 < args.size();
    if (args[i] == "--content" && hasValue) {
      contentDir = args[++i];
    } else if (args[i] == "--level" && hasValue) {
      const std::string& v = args[++i];
      if (!ParseNumber(v, level, 1L, 2147483647L)) {
        return Fail("--level takes a level number from 1, not '" + v + "'");
      }
    } else if (args[i] == "--games" && hasValue) {
      const std::string& v = args[++i];
      if (!ParseNumber(v, games, 1L, 1000000000L)) {
        return Fail("--games takes a count from 1, not '" + v + "'");
      }
    } else if (args[i] == "--policy" && hasValue) {
      const std::string& v = args[++i];
      const std::optional<UserPolicy> policy = ParseUserPolicy(v);
      if (!policy) return Fail("--policy is random, greedy or lookahead, not '" + v + "'");
      options.policy = *policy;
      policyGiven = true;
    } else if (args[i] == "--seed" && hasValue) {
      const std::string& v = args[++i];
      if (!ParseNumber<std::uint64_t>(v, options.seed, 0, ~std::uint64_t{0})) {
        return Fail("--seed takes a whole number, not '" + v + "'");
      }
    } else if (args[i] == "--table") {
      table = true;
    } else if (args[i] == "--search") {
      searching = true;
    } else if ((args[i] == "--target" || args[i] == "--tolerance" || args[i] == "--margin") &&
               hasValue) {
      const std::string& name = args[i];
      const std::string& v = args[++i];
      double percent = 0.0;
      if (!ParseNumber(v, percent, 0.0, 100.0)) {
        return Fail(name + " takes a percentage from 0 to 100, not '" + v + "'");
      }
      (name == "--target"      ? search.target
       : name == "--tolerance" ? search.tolerance
                               : search.margin) = percent / 100.0;
      targetGiven = targetGiven || name == "--target";
      searchOption = true;
    } else if (args[i] == "--candidates" && hasValue) {
      const std::string& v = args[++i];
      if (!ParseNumber(v, search.candidates, 1L, 100000000L)) {
        return Fail("--candidates takes a count from 1, not '" + v + "'");
      }
      searchOption = true;
    } else if (args[i] == "--confirm" && hasValue) {
      const std::string& v = args[++i];
      if (!ParseNumber(v, search.confirm, 1L, 1000000000L)) {
        return Fail("--confirm takes a count from 1, not '" + v + "'");
      }
      searchOption = true;
    } else if (args[i] == "--keep" && hasValue) {
      const std::string& v = args[++i];
      if (!ParseNumber(v, search.keep, 1, 1000000)) {
        return Fail("--keep takes a count from 1 to 1000000, not '" + v + "'");
      }
      searchOption = true;
    } else {
      return Fail("unknown or incomplete option '" + args[i] + "'");
    }
  }
  if (games == 0) return Fail("--games is needed");
  if (searching && table) return Fail("balance takes --table or --search, not both");
  if (table == (level != 0)) return Fail("balance takes either --level or --table");
  if (searchOption && !searching) {
    return Fail(
        "--target, --tolerance, --margin, --candidates, --confirm and --keep go with --search");
  }
  if (searching && !targetGiven) return Fail("--search needs --target");
  if (searching && policyGiven) {
    return Fail("--search plays both the greedy and the lookahead user; it takes no --policy");
  }
  options.games = games;
  return Guarded([&] {
    HeadlessSession session(contentDir);
    const std::vector<const LevelData*>& records = session.content().levels();
    if (records.empty()) throw std::runtime_error("the content has no levels");
    if (searching) {
      search.level = static_cast<std::int32_t>(level);
      search.games = games;
      search.seed = options.seed;
      const LevelData& record = *records[LevelRecordIndex(search.level, records.size())];
      PrintSeedSearch(record, search, SearchSeeds(record, search), std::cout);
      return 0;
    }
    if (!table) {
      options.level = static_cast<std::int32_t>(level);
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
  });
}

int Differential(const std::vector<std::string>& args) {
  DifferentialOptions options;
  long matches = options.matches;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const bool hasValue = i + 1 < args.size();
    if (args[i] == "--content" && hasValue) {
      options.content = args[++i];
    } else if (args[i] == "--level" && hasValue) {
      const std::string& v = args[++i];
      long level = 0;
      if (!ParseNumber(v, level, 1L, 2147483647L)) {
        return Fail("--level takes a level number from 1, not '" + v + "'");
      }
      options.levels = {static_cast<std::int32_t>(level)};
    } else if (args[i] == "--matches" && hasValue) {
      const std::string& v = args[++i];
      if (!ParseNumber(v, matches, 1L, 10000000L)) {
        return Fail("--matches takes a count from 1, not '" + v + "'");
      }
    } else if (args[i] == "--seed" && hasValue) {
      const std::string& v = args[++i];
      if (!ParseNumber<std::uint64_t>(v, options.seed, 0, ~std::uint64_t{0})) {
        return Fail("--seed takes a whole number, not '" + v + "'");
      }
    } else {
      return Fail("unknown or incomplete option '" + args[i] + "'");
    }
  }
  options.matches = static_cast<int>(matches);
  return Guarded([&] {
    const DifferentialResult result = RunDifferential(options);
    PrintDifferential(options, result, std::cout);
    return result.mismatches == 0 ? 0 : 1;
  });
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (const std::optional<int> done = CheckWholeLine(args)) return *done;
  if (!args.empty() && args[0] == "--version") {
    std::printf("tiletable-sim %s\n", TILETABLE_VERSION);
    return 0;
  }
  if (!args.empty() && (args[0] == "record" || args[0] == "resume")) return RecordOrResume(args);
  if (!args.empty() && args[0] == "balance") return Balance(args);
  if (!args.empty() && args[0] == "differential") return Differential(args);
  if (args.empty() || (args[0] != "deal" && args[0] != "play" && args[0] != "check")) {
    return Fail(
        "the commands are 'deal', 'play', 'check', 'record', 'resume', 'balance' and "
        "'differential'");
  }
  const bool play = args[0] == "play";
  const bool check = args[0] == "check";
  long level = 0;
  long matches = 0;
  long levels = 0;
  bool keepGoing = false;
  std::string dataDir;
  unsigned long long seed = 1;
  bool trace = false;
  std::string gender;
  std::string contentDir = DefaultContentFolder().string();
  for (std::size_t i = 1; i < args.size(); ++i) {
    const bool hasValue = i + 1 < args.size();
    if (args[i] == "--content" && hasValue) {
      contentDir = args[++i];
    } else if (!check && args[i] == "--level" && hasValue) {
      const std::string& v = args[++i];
      if (!ParseNumber(v, level, 1L, 2147483647L)) {
        return Fail("--level takes a level number from 1, not '" + v + "'");
      }
    } else if (!check && args[i] == "--gender" && hasValue) {
      gender = args[++i];
    } else if (play && args[i] == "--matches" && hasValue) {
      const std::string& v = args[++i];
      if (!ParseNumber(v, matches, 1L, 100000L)) {
        return Fail("--matches takes a count from 1, not '" + v + "'");
      }
    } else if (play && args[i] == "--seed" && hasValue) {
      const std::string& v = args[++i];
      if (!ParseNumber(v, seed, 0ULL, ~0ULL)) {
        return Fail("--seed takes a whole number, not '" + v + "'");
      }
    } else if (play && args[i] == "--trace") {
      trace = true;
    } else if (play && args[i] == "--levels" && hasValue) {
      const std::string& v = args[++i];
      if (!ParseNumber(v, levels, 1L, 100000L)) {
        return Fail("--levels takes a count from 1, not '" + v + "'");
      }
    } else if (play && args[i] == "--data-dir" && hasValue) {
      dataDir = args[++i];
    } else if (play && args[i] == "--keep-going") {
      keepGoing = true;
    } else {
      return Fail("unknown or incomplete option '" + args[i] + "'");
    }
  }
  if (check) return Check(contentDir);
  const bool fixedLevel = level != 0 || matches != 0;
  if (play && !fixedLevel) {
    if (!gender.empty() && gender != "male" && gender != "female") {
      return Fail("--gender is male or female");
    }
    if (keepGoing && dataDir.empty()) return Fail("--keep-going needs --data-dir");
    const LevelRunOptions options{
        .levels = levels == 0 ? 1 : static_cast<int>(levels),
        .gender = gender == "female" ? PlayerGender::Female : PlayerGender::Male,
        .seed = seed,
        .trace = trace,
        .content = contentDir,
        .dataDir = dataDir,
        .keepGoing = keepGoing};
    return Guarded([&] { return PlayLevels(options, std::cout) ? 0 : 1; });
  }
  if (play && (levels != 0 || !dataDir.empty() || keepGoing)) {
    return Fail("--levels, --data-dir and --keep-going play from the stored level, not --level");
  }
  if (level == 0) return Fail("--level is needed");
  if (gender != "male" && gender != "female") return Fail("--gender is male or female");
  const PlayerGender chosen = gender == "male" ? PlayerGender::Male : PlayerGender::Female;
  if (play && matches == 0) return Fail("--matches is needed");

  // Game log lines go to standard error (play keeps them), so standard output holds only the
  // results.
  return Guarded([&] {
    if (play) {
      const PlayOptions options{static_cast<std::int32_t>(level),
                                chosen,
                                static_cast<int>(matches),
                                seed,
                                trace,
                                contentDir};
      return PlayMatches(options, std::cout) ? 0 : 1;
    }
    HeadlessSession session(contentDir);
    const auto deal = DealOfLevel(session.content(), static_cast<std::int32_t>(level), chosen);
    for (const engine::LogLine& line : session.log().lines()) {
      const std::string_view tag = engine::ToString(line.level);
      std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(tag.size()), tag.data(),
                   line.text.c_str());
    }
    std::cout << deal.dump(2) << "\n";
    return 0;
  });
}
