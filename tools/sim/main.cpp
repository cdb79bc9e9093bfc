// tiletable-sim: the headless game for designers and tests.
//   tiletable-sim deal --level N --gender male|female [--content DIR]
//   tiletable-sim play --level N --gender male|female --matches K [--seed S] [--trace]
#include <charconv>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/levels/content_location.h"
#include "tools/sim/deal.h"
#include "tools/sim/play.h"

namespace {

const char* const kUsage =
    "usage: tiletable-sim deal --level N --gender male|female [--content DIR]\n"
    "         prints the deal of level N as the game makes it, as one JSON object\n"
    "       tiletable-sim play --level N --gender male|female --matches K [--seed S] [--trace]\n"
    "         plays K whole matches headless, the user's side by a bot, and prints the results\n";

int Fail(const std::string& message) {
  std::fprintf(stderr, "tiletable-sim: %s\n%s", message.c_str(), kUsage);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || (args[0] != "deal" && args[0] != "play")) {
    return Fail("the commands are 'deal' and 'play'");
  }
  const bool play = args[0] == "play";
  long level = 0;
  long matches = 0;
  unsigned long long seed = 1;
  bool trace = false;
  std::string gender;
  std::string contentDir = DefaultContentFolder().string();
  for (std::size_t i = 1; i < args.size(); ++i) {
    const bool hasValue = i + 1 < args.size();
    if (args[i] == "--level" && hasValue) {
      const std::string& v = args[++i];
      auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), level);
      if (ec != std::errc{} || end != v.data() + v.size() || level < 1 || level > 2147483647) {
        return Fail("--level takes a level number from 1, not '" + v + "'");
      }
    } else if (args[i] == "--gender" && hasValue) {
      gender = args[++i];
    } else if (args[i] == "--content" && hasValue) {
      contentDir = args[++i];
    } else if (play && args[i] == "--matches" && hasValue) {
      const std::string& v = args[++i];
      auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), matches);
      if (ec != std::errc{} || end != v.data() + v.size() || matches < 1 || matches > 100000) {
        return Fail("--matches takes a count from 1, not '" + v + "'");
      }
    } else if (play && args[i] == "--seed" && hasValue) {
      const std::string& v = args[++i];
      auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), seed);
      if (ec != std::errc{} || end != v.data() + v.size()) {
        return Fail("--seed takes a whole number, not '" + v + "'");
      }
    } else if (play && args[i] == "--trace") {
      trace = true;
    } else {
      return Fail("unknown or incomplete option '" + args[i] + "'");
    }
  }
  if (level == 0) return Fail("--level is needed");
  if (gender != "male" && gender != "female") return Fail("--gender is male or female");
  const PlayerGender chosen = gender == "male" ? PlayerGender::Male : PlayerGender::Female;
  if (play) {
    if (matches == 0) return Fail("--matches is needed");
    try {
      const PlayOptions options{static_cast<std::int32_t>(level), chosen, static_cast<int>(matches),
                                seed, trace};
      return PlayMatches(options, std::cout) ? 0 : 1;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "tiletable-sim: %s\n", e.what());
      return 1;
    }
  }

  // Game log lines go to standard error, so standard output holds only the JSON.
  try {
    std::unique_ptr<ContentStore> content;  // outlives the engine, whose scenes point into it
    engine::Engine engine;
    std::vector<std::string> problems;
    content = ContentStore::Load(contentDir, problems);
    if (!content) {
      std::fprintf(stderr, "tiletable-sim: the content in %s is refused:\n", contentDir.c_str());
      for (const auto& line : problems) std::fprintf(stderr, "  %s\n", line.c_str());
      return 1;
    }
    const auto deal = DealOfLevel(*content, static_cast<std::int32_t>(level), chosen);
    std::cout << deal.dump(2) << "\n";
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tiletable-sim: %s\n", e.what());
    return 1;
  }
  return 0;
}
