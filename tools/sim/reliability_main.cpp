// tiletable-reliability: the whole game mashed at random, and played match after match, headless.
//   tiletable-reliability monkey [--events N] [--level L] [--gender male|female] [--seed S]
//   tiletable-reliability soak [--matches N] [--seed S] [--last K]
#include <charconv>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "tools/sim/headless_game.h"
#include "tools/sim/monkey.h"
#include "tools/sim/soak.h"

namespace {

// Monkey runs levels 1 to this one when no level is given. The usage text spells out the 12 as
// well, so change both together.
constexpr int kLevels = 12;

const char* const kUsage =
    "usage: tiletable-reliability monkey [--events N] [--level L] [--gender male|female]\n"
    "                                    [--seed S]\n"
    "         random taps, drags and keys, N events (100000 unless given) for each level and\n"
    "         gender (all 12 levels and both unless given); the rules of the game are checked\n"
    "         after every frame, and the first fault of a run is printed with its seed\n"
    "       tiletable-reliability soak [--matches N] [--seed S] [--last K]\n"
    "         N matches (1000 unless given) in one run through the game's reloads; the live\n"
    "         counts after every load must match the first, and the resident memory's slope\n"
    "         over the last K matches (900 unless given) must stay under 1 KiB a match (not\n"
    "         judged in a build with the address sanitizer)\n"
    "Exit status: 0 no fault, 1 a fault, 2 a bad command line.\n";

// Accepts a number only if it fills the whole text: "12x" stops early, an empty text has no
// digits, and a value too big for T sets ec. Negative values are refused too. On failure out keeps
// its old value, so a default survives.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  T value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size() || value < 0) return false;
  out = value;
  return true;
}

// Returns the exit status for a bad command line, so callers can report and leave in a single
// statement.
int BadLine(const std::string& why) {
  std::fprintf(stderr, "tiletable-reliability: %s\n%s", why.c_str(), kUsage);
  return 2;
}

// Runs the monkey for each chosen level and gender and prints a line per run. An onlyLevel of 0
// means that no level was given.
int Monkey(const std::vector<std::string>& args) {
  std::int64_t events = 100000;
  std::uint64_t seed = 1;
  std::int32_t onlyLevel = 0;
  std::vector<PlayerGender> genders{PlayerGender::Male, PlayerGender::Female};
  bool givenSeed = false;
  // Options come in pairs of name and value, hence the step of two. An accepted pair continues;
  // whatever is left over, a known name with a bad value included, falls through to BadLine.
  for (std::size_t i = 0; i < args.size(); i += 2) {
    if (i + 1 >= args.size()) return BadLine(args[i] + " needs a value");
    const std::string& name = args[i];
    const std::string& value = args[i + 1];
    if (name == "--events" && ParseNumber(value, events)) continue;
    if (name == "--seed" && ParseNumber(value, seed)) {
      givenSeed = true;
      continue;
    }
    if (name == "--level" && ParseNumber(value, onlyLevel) && onlyLevel >= 1) continue;
    if (name == "--gender" && (value == "male" || value == "female")) {
      genders = {value == "male" ? PlayerGender::Male : PlayerGender::Female};
      continue;
    }
    return BadLine("bad option " + name + " " + value);
  }
  std::int64_t totalEvents = 0;
  std::int64_t totalFrames = 0;
  int runs = 0;
  int faults = 0;
  // Level 7 alone gives from = to = 7. With no level the range is 1 to 12, which makes 24 runs
  // when both genders are played.
  const int from = onlyLevel > 0 ? onlyLevel : 1;
  const int to = onlyLevel > 0 ? onlyLevel : kLevels;
  for (std::int32_t level = from; level <= to; ++level) {
    // With base seed 1, level 3 and female, MonkeySeed gives 1 * 1000 + 3 * 2 + 1 = 1007. Passing
    // 1007 with that level and gender uses it unchanged and so repeats the run.
    for (PlayerGender gender : genders) {
      MonkeyOptions options;
      options.level = level;
      options.gender = gender;
      // A seed given with one level and gender replays that run exactly.
      options.seed = givenSeed && onlyLevel > 0 && genders.size() == 1
                         ? seed
                         : MonkeySeed(seed, level, gender);
      options.events = events;
      const MonkeyResult result = RunMonkey(options);
      totalEvents += result.events;
      totalFrames += result.frames;
      ++runs;
      std::printf(
          "level %d %s (seed %llu): %lld events, %lld frames, %d matches dealt, %d games "
          "over, %d restarts%s%s\n",
          level, gender == PlayerGender::Male ? "male" : "female",
          static_cast<unsigned long long>(options.seed), static_cast<long long>(result.events),
          static_cast<long long>(result.frames), result.matchesDealt, result.gamesOver,
          result.restarts, result.fault ? "; FAULT: " : "",
          result.fault ? result.fault->c_str() : "");
      // Flushed after each run, so progress shows even through a pipe and earlier results survive
      // if a later run crashes.
      std::fflush(stdout);
      // A fault ends only its own run; the remaining levels and genders are still played, and the
      // exit status tells of it at the end.
      if (result.fault) ++faults;
    }
  }
  std::printf("monkey: %lld events, %lld frames, %d levels x %zu genders, faults: %d\n",
              static_cast<long long>(totalEvents), static_cast<long long>(totalFrames),
              to - from + 1, genders.size(), faults);
  return faults == 0 ? 0 : 1;
}

// Plays the long run through RunSoak, then judges two things separately: the fault it reports, if
// any, and the growth of resident memory.
int Soak(const std::vector<std::string>& args) {
  SoakOptions options;
  std::size_t last = 900;
  for (std::size_t i = 0; i < args.size(); i += 2) {
    if (i + 1 >= args.size()) return BadLine(args[i] + " needs a value");
    const std::string& name = args[i];
    const std::string& value = args[i + 1];
    if (name == "--matches" && ParseNumber(value, options.matches) && options.matches > 0) continue;
    if (name == "--seed" && ParseNumber(value, options.seed)) continue;
    // A slope needs at least two points.
    if (name == "--last" && ParseNumber(value, last) && last >= 2) continue;
    return BadLine("bad option " + name + " " + value);
  }
  const SoakResult result = RunSoak(options);
  const std::size_t n = result.residentKiB.size();
  // Picks where the judged tail starts. 1000 samples with last 900 start at 100. When there are no
  // more samples than last, the first tenth is left out instead: 500 samples start at 50 and leave
  // 450.
  const std::size_t from = n > last ? n - last : n / 10;
  const std::vector<double> tail(result.residentKiB.begin() + static_cast<long>(from),
                                 result.residentKiB.end());
  const double slope = Slope(tail);
  // The address sanitizer holds freed memory back, so its figure is not judged.
#if defined(__SANITIZE_ADDRESS__)
  const bool flat = true;
#else
  const bool flat = slope < 1.0;
#endif
  if (result.fault) std::printf("FAULT: %s\n", result.fault->c_str());
  if (!flat) std::printf("FAULT: resident memory climbs %.3f KiB a match\n", slope);
  std::string baselines;
  for (const auto& [key, counts] : result.baselines) {
    // The record index counts from 0 and is printed from 1.
    baselines += "; level record " + std::to_string(key.first + 1) +
                 (key.second ? " (tutorial)" : "") + ": " + counts.Describe();
  }
  // With no samples, front() and back() would be undefined, so 0 is printed for both.
  std::printf(
      "soak: %d matches (%d won), %d loads held to their baseline, resident memory %.0f to "
      "%.0f KiB, slope %.3f KiB a match over the last %zu%s\n",
      result.matches, result.wins, result.checkedLoads, n ? result.residentKiB.front() : 0.0,
      n ? result.residentKiB.back() : 0.0, slope, tail.size(), baselines.c_str());
  return result.fault || !flat ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> all(argv + 1, argv + argc);
  if (all.empty()) return BadLine("a command is needed");
  if (all[0] == "--help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  // all is not empty here, so begin() + 1 is at most end(); a command without options gives an
  // empty list.
  const std::vector<std::string> rest(all.begin() + 1, all.end());
  // Refused content has its own handler because it also carries a list of problems to print. Both
  // handlers return 1, the same status as a fault. A command that matches neither name drops out
  // of the try block to the last line.
  try {
    if (all[0] == "monkey") return Monkey(rest);
    if (all[0] == "soak") return Soak(rest);
  } catch (const ContentRefused& refused) {
    std::fprintf(stderr, "tiletable-reliability: %s\n", refused.what());
    for (const auto& line : refused.problems()) std::fprintf(stderr, "  %s\n", line.c_str());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tiletable-reliability: %s\n", e.what());
    return 1;
  }
  return BadLine("unknown command " + all[0]);
}
