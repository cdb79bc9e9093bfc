// An evening of play in one run: match after match through the game's own reloads, and nothing
// of an earlier match may stay behind.
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "tools/sim/soak.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// A hundred matches in four runs side by side, each from its own level and seed, so the suite
// stays short under the sanitizers. Each run's loads are held to the first load of the same
// level record in that run.
constexpr int kParts = 4;
constexpr int kMatchesEach = 25;

class Soak : public testing::TestWithParam<int> {};

TEST_P(Soak, MatchAfterMatchLeavesNothingBehind) {
  SoakOptions options;
  options.matches = kMatchesEach;
  options.seed = static_cast<std::uint64_t>(GetParam() + 1);
  options.startLevel = 1 + 3 * GetParam();
  const SoakResult result = RunSoak(options);
  ASSERT_FALSE(result.fault) << *result.fault;
  EXPECT_EQ(result.matches, kMatchesEach);
  // Retries and the home trips bring levels back: enough loads were held to a baseline.
  EXPECT_GE(result.checkedLoads, 5);
  std::cout << result.matches << " matches, " << result.wins << " won, " << result.checkedLoads
            << " loads checked\n";
}

INSTANTIATE_TEST_SUITE_P(FourRuns, Soak, testing::Range(0, kParts),
                         [](const testing::TestParamInfo<int>& part) {
                           return "From" + std::to_string(1 + 3 * part.param);
                         });

// What a match leaves behind is seen at the next load of the same level, however small: here
// one object that outlasts the scene.
TEST(SoakLeaks, SomethingLeftBehindByEachMatchIsSeen) {
  SoakOptions options;
  options.matches = 4;
  // Level 6 is won and level 7 lost: the second load of level 7 is held to its first.
  options.startLevel = 6;
  options.afterEachMatch = [] {
    engine::SceneObject& left = engine::CreateObject("left behind");
    engine::KeepAcrossLoads(left);
  };
  const SoakResult result = RunSoak(options);
  ASSERT_TRUE(result.fault);
  EXPECT_NE(result.fault->find("objects"), std::string::npos) << *result.fault;
  EXPECT_NE(result.fault->find("the first load held"), std::string::npos) << *result.fault;
}

// Memory over a hundred matches in one run. The first matches bring each level's content in
// for the first time, so only the second half counts. A slope of 4 KiB a match over 50 matches
// is 200 KiB: well beyond the allocator's wobble (the runs here show 0 to 0.1), well below a
// leak of a scene's worth per match. Under the address sanitizer freed memory is held back in
// its quarantine, so the figure says nothing there and its leak check at exit stands in.
TEST(SoakMemory, AHundredMatchesKeepTheResidentMemoryFlat) {
  if (kSanitized) GTEST_SKIP() << "the sanitizer's quarantine holds freed memory";
  SoakOptions options;
  options.matches = 100;
  const SoakResult result = RunSoak(options);
  ASSERT_FALSE(result.fault) << *result.fault;
  const std::vector<double> late(result.residentKiB.begin() + options.matches / 2,
                                 result.residentKiB.end());
  const double slope = Slope(late);
  std::cout << "resident memory slope " << slope << " KiB a match over the last " << late.size()
            << "\n";
  EXPECT_LT(slope, 4.0);
}

// The slope is the least-squares one, so a single step up (a pool growing once) barely moves it
// while a steady climb shows at its own rate.
TEST(SoakMemory, TheSlopeIsTheLeastSquaresOne) {
  EXPECT_DOUBLE_EQ(Slope({}), 0.0);
  EXPECT_DOUBLE_EQ(Slope({5.0}), 0.0);
  EXPECT_DOUBLE_EQ(Slope({1.0, 2.0, 3.0, 4.0}), 1.0);
  EXPECT_DOUBLE_EQ(Slope({7.0, 7.0, 7.0}), 0.0);
  std::vector<double> climb;
  for (int i = 0; i < 900; ++i) climb.push_back(1000.0 + 0.5 * i);
  EXPECT_NEAR(Slope(climb), 0.5, 1e-9);
}

}  // namespace
