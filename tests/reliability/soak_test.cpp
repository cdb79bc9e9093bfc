// An evening of play in one run: match after match through the game's own reloads, and nothing
// of an earlier match may stay behind.
#include <gtest/gtest.h>

#include <iostream>
#include <vector>

#include "tools/sim/soak.h"

namespace {

constexpr int kMatches = 100;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

TEST(Soak, AHundredMatchesLeaveNothingBehind) {
  SoakOptions options;
  options.matches = kMatches;
  const SoakResult result = RunSoak(options);
  ASSERT_FALSE(result.fault) << *result.fault;
  EXPECT_EQ(result.matches, kMatches);
  // Every level record was loaded again at least once, so each baseline was checked.
  EXPECT_GE(result.baselines.size(), 2u);
  // Memory: the first matches warm the pools and the allocator, so only the second half counts.
  // Under the address sanitizer freed memory is held back in its quarantine, so the figure says
  // nothing there; its leak check at exit stands in. A slope of 4 KiB a match over 50 matches
  // is 200 KiB: well beyond what the allocator's arenas wobble, well below a per-match leak of
  // a scene's worth.
  const std::vector<double> late(result.residentKiB.begin() + kMatches / 2,
                                 result.residentKiB.end());
  const double slope = Slope(late);
  std::cout << result.matches << " matches, " << result.wins << " won, resident memory slope "
            << slope << " KiB a match over the last " << late.size() << "\n";
  if (!kSanitized) {
    EXPECT_LT(slope, 4.0);
  }
}

// The slope is the least-squares one, so a single step up (a pool growing once) barely moves it
// while a steady climb shows at its own rate.
TEST(Soak, TheSlopeIsTheLeastSquaresOne) {
  EXPECT_DOUBLE_EQ(Slope({}), 0.0);
  EXPECT_DOUBLE_EQ(Slope({5.0}), 0.0);
  EXPECT_DOUBLE_EQ(Slope({1.0, 2.0, 3.0, 4.0}), 1.0);
  EXPECT_DOUBLE_EQ(Slope({7.0, 7.0, 7.0}), 0.0);
  std::vector<double> climb;
  for (int i = 0; i < 900; ++i) climb.push_back(1000.0 + 0.5 * i);
  EXPECT_NEAR(Slope(climb), 0.5, 1e-9);
}

}  // namespace
