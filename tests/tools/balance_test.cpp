#include "tools/sim/balance.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tools/sim/headless_game.h"

namespace {

bool Same(const GenderBalance& a, const GenderBalance& b) {
  return a.games == b.games && a.userWins == b.userWins && a.unfinished == b.unfinished &&
         a.locked == b.locked && a.moves == b.moves && a.userFirst == b.userFirst &&
         a.firstMoverWins == b.firstMoverWins;
}

class BalanceTest : public testing::Test {
 protected:
  const LevelData& Level(std::int32_t level) {
    const auto& records = session.content().levels();
    return *records[LevelRecordIndex(level, records.size())];
  }
  HeadlessSession session;
};

TEST_F(BalanceTest, TheGamesAddUpAndASeedRepeats) {
  for (const UserPolicy policy : {UserPolicy::Random, UserPolicy::Greedy, UserPolicy::Lookahead}) {
    const BalanceOptions options{.level = 6, .games = 300, .policy = policy, .seed = 9};
    const BalanceResult first = RunBalance(Level(6), options);
    const BalanceResult again = RunBalance(Level(6), options);
    for (const GenderBalance* g : {&first.boy, &first.girl}) {
      EXPECT_EQ(g->games, 300) << NameOf(policy);
      EXPECT_LE(g->userWins + g->unfinished, g->games) << NameOf(policy);
      EXPECT_LE(g->firstMoverWins, g->games - g->unfinished) << NameOf(policy);
      // Every game ended on the board takes at least one move per column of the winner's board.
      EXPECT_GE(g->moves, (g->games - g->locked - g->unfinished) * 4) << NameOf(policy);
    }
    EXPECT_TRUE(Same(first.boy, again.boy)) << NameOf(policy);
    EXPECT_TRUE(Same(first.girl, again.girl)) << NameOf(policy);
    BalanceOptions otherSeed = options;
    otherSeed.seed = 10;
    const BalanceResult other = RunBalance(Level(6), otherSeed);
    EXPECT_FALSE(Same(first.boy, other.boy) && Same(first.girl, other.girl)) << NameOf(policy);
  }
}

TEST_F(BalanceTest, TheTutorialLevelAlwaysStartsWithTheUserAndLaterOnesDraw) {
  const BalanceResult tutorial =
      RunBalance(Level(1), {.level = 1, .games = 400, .policy = UserPolicy::Greedy, .seed = 3});
  EXPECT_EQ(tutorial.boy.userFirst, 400);
  EXPECT_EQ(tutorial.girl.userFirst, 400);
  // Level 13 plays the first record again, without the tutorial: the draw decides, 49 in 99.
  const BalanceResult later =
      RunBalance(Level(13), {.level = 13, .games = 4000, .policy = UserPolicy::Greedy, .seed = 3});
  EXPECT_NEAR(static_cast<double>(later.boy.userFirst) / 4000.0, 49.0 / 99.0, 0.03);
  EXPECT_NEAR(static_cast<double>(later.girl.userFirst) / 4000.0, 49.0 / 99.0, 0.03);
}

TEST(WilsonInterval, MatchesTheScoreIntervalsOfKnownShares) {
  struct Case {
    long k, n;
    double low, high;
  };
  for (const Case c : {Case{0, 10, 0.0, 0.2775}, Case{5, 10, 0.2366, 0.7634},
                       Case{10, 10, 0.7225, 1.0}, Case{500, 1000, 0.4691, 0.5309}}) {
    const Interval i = WilsonInterval(c.k, c.n);
    EXPECT_NEAR(i.low, c.low, 1e-4) << c.k << "/" << c.n;
    EXPECT_NEAR(i.high, c.high, 1e-4) << c.k << "/" << c.n;
  }
}

}  // namespace
