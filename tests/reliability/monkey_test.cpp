// A child at the screen: random taps, drags and keys over the whole game, on every level with
// either card, and the game's rules must hold after every frame.
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "tools/sim/monkey.h"

namespace {

constexpr int kLevels = 12;
constexpr std::int64_t kEvents = 2000;
constexpr std::uint64_t kBaseSeed = 1;

struct Run {
  std::int32_t level;
  PlayerGender gender;
};

class Monkey : public testing::TestWithParam<Run> {};

TEST_P(Monkey, TheGameKeepsItsRulesThroughRandomInput) {
  MonkeyOptions options;
  options.level = GetParam().level;
  options.gender = GetParam().gender;
  options.seed = MonkeySeed(kBaseSeed, options.level, options.gender);
  options.events = kEvents;
  const MonkeyResult result = RunMonkey(options);
  EXPECT_FALSE(result.fault) << *result.fault << "\nreplay: tests/long/monkey.sh " << kEvents
                             << " --level " << options.level << " --gender "
                             << (options.gender == PlayerGender::Male ? "male" : "female")
                             << " --seed " << options.seed;
  EXPECT_EQ(result.events, kEvents);
  // The monkey got the game to the board, not just mashing the menus.
  EXPECT_GT(result.waitingFrames, 0);
  std::cout << "level " << options.level << ": " << result.events << " events, " << result.frames
            << " frames, " << result.matchesDealt << " matches dealt, " << result.gamesOver
            << " games over, " << result.restarts << " restarts\n";
}

std::vector<Run> AllRuns() {
  std::vector<Run> runs;
  for (std::int32_t level = 1; level <= kLevels; ++level) {
    runs.push_back({level, PlayerGender::Male});
    runs.push_back({level, PlayerGender::Female});
  }
  return runs;
}

INSTANTIATE_TEST_SUITE_P(EveryLevelAndCard, Monkey, testing::ValuesIn(AllRuns()),
                         [](const testing::TestParamInfo<Run>& run) {
                           return "Level" + std::to_string(run.param.level) +
                                  (run.param.gender == PlayerGender::Male ? "Boy" : "Girl");
                         });

}  // namespace
