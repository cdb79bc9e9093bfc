#include "tools/sim/balance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <tuple>

#include "game/board/board_rules.h"
#include "game/board/level_deal.h"
#include "game/board/rules_match.h"
#include "tools/sim/headless_game.h"

namespace {

bool Same(const GenderBalance& a, const GenderBalance& b) {
  return a.games == b.games && a.userWins == b.userWins && a.unfinished == b.unfinished &&
         a.locked == b.locked && a.moves == b.moves && a.userFirst == b.userFirst &&
         a.firstMoverWins == b.firstMoverWins && a.userFirstWins == b.userFirstWins &&
         a.computerMoves == b.computerMoves;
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
      EXPECT_LE(g->userFirstWins, std::min(g->userWins, g->userFirst)) << NameOf(policy);
      EXPECT_LE(g->computerMoves, g->moves) << NameOf(policy);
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

// Every game the greedy user can play on a level, each draw of the user's rule and of the
// computer's taken both ways, from the user's first move (as on the tutorial level): how many
// ended with each winner, and whether one went on past `longest` moves.
struct EveryGame {
  long userWins = 0;
  long computerWins = 0;
  bool tooLong = false;
};

void PlayEveryGame(const rules::Match& match, int moves, int longest, EveryGame& out) {
  if (match.over()) {
    ++(match.userWon() ? out.userWins : out.computerWins);
    return;
  }
  if (moves >= longest) {
    out.tooLong = true;
    return;
  }
  const rules::Board& board = match.userTurn() ? match.userBoard() : match.computerBoard();
  int choices = 1;
  rules::ChooseColumn(board.summaries, match.inHand().item, [&choices](int n) {
    choices = n;
    return 0;
  });
  for (int k = 0; k < choices; ++k) {
    const int column =
        rules::ChooseColumn(board.summaries, match.inHand().item, [k](int) { return k; });
    ASSERT_GE(column, 0);
    rules::Match next = match;
    next.Move(column);
    PlayEveryGame(next, moves + 1, longest, out);
  }
}

// The tutorial level is won every time by a user who plays the computer's own rule, as the
// match bot and the greedy policy do, whichever side the user plays.
TEST_F(BalanceTest, TheTutorialLevelIsWonEveryTimeByTheGreedyUser) {
  ASSERT_TRUE(rules::IsTutorialLevel(1));
  const BalanceResult played =
      RunBalance(Level(1), {.level = 1, .games = 5000, .policy = UserPolicy::Greedy, .seed = 5});
  EXPECT_EQ(played.boy.userWins, 5000);
  EXPECT_EQ(played.girl.userWins, 5000);
  for (const PlayerGender gender : {PlayerGender::Male, PlayerGender::Female}) {
    SCOPED_TRACE(gender == PlayerGender::Male ? "the boy" : "the girl");
    rules::Match match;
    match.Deal(DealPlanOf(Level(1), gender), gender);
    match.Start(rules::UserMovesFirstOn(1, rules::kFirstMoverDrawEnd - 1));
    ASSERT_TRUE(match.userTurn());
    EveryGame every;
    PlayEveryGame(match, 0, 100, every);
    EXPECT_FALSE(every.tooLong);
    EXPECT_GT(every.userWins, 1);
    EXPECT_EQ(every.computerWins, 0);
  }
}

// The promises of the shipped levels' balance (content/README.md), on fewer games than its
// table and with room for their noise: the greedy user wins levels 2 and 3 at least 80% of the
// time and every later level at least 40%, no level much more often than the one before, the
// two genders within 15 points of each other, and the lookahead user at least as often as the
// greedy one. One seed: the same figures every run.
TEST_F(BalanceTest, TheShippedLevelsKeepAFairRisingDifficulty) {
  constexpr long kGames = 2000;
  constexpr double kNoise = 0.03;  // about three and a half standard errors at this many games
  const std::size_t levels = session.content().levels().size();
  ASSERT_EQ(levels, 12u);
  double before = 1.0;
  for (std::int32_t level = 1; level <= static_cast<std::int32_t>(levels); ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    const BalanceOptions greedyOptions{
        .level = level, .games = kGames, .policy = UserPolicy::Greedy, .seed = 11};
    const BalanceResult greedy = RunBalance(Level(level), greedyOptions);
    BalanceOptions lookaheadOptions = greedyOptions;
    lookaheadOptions.policy = UserPolicy::Lookahead;
    const BalanceResult lookahead = RunBalance(Level(level), lookaheadOptions);
    const double boy = WinRate(greedy.boy);
    const double girl = WinRate(greedy.girl);
    const double floor = level == 1 ? 1.0 : level <= 3 ? 0.8 : 0.4;
    EXPECT_GE(boy, floor - (level == 1 ? 0.0 : kNoise));
    EXPECT_GE(girl, floor - (level == 1 ? 0.0 : kNoise));
    EXPECT_LE(std::abs(boy - girl), 0.15);
    EXPECT_LE((boy + girl) / 2, before + kNoise) << "easier than the level before";
    EXPECT_GE(WinRate(lookahead.boy), boy - kNoise);
    EXPECT_GE(WinRate(lookahead.girl), girl - kNoise);
    before = (boy + girl) / 2;
  }
}

bool Same(const SeedCandidate& a, const SeedCandidate& b) {
  return a.seed == b.seed && a.greedy == b.greedy && a.lookahead == b.lookahead &&
         a.greedyFirst == b.greedyFirst && a.greedySecond == b.greedySecond;
}

// The search keeps only seeds on target, ranks them, and repeats itself; each seed it prints
// plays as it says once it is in the level.
TEST_F(BalanceTest, TheSeedSearchKeepsSeedsOnTargetAndRepeatsItself) {
  const SeedSearchOptions options{.level = 4,
                                  .target = 2.0 / 3.0,
                                  .tolerance = 0.04,
                                  .margin = 0.0,
                                  .candidates = 60,
                                  .games = 300,
                                  .seed = 7,
                                  .keep = 3,
                                  .confirm = 600};
  const SeedSearchResult found = SearchSeeds(Level(4), options);
  const SeedSearchResult again = SearchSeeds(Level(4), options);
  EXPECT_EQ(found.tried, 60);
  for (const auto& [list, other, gender] :
       {std::tuple{&found.boy, &again.boy, PlayerGender::Male},
        std::tuple{&found.girl, &again.girl, PlayerGender::Female}}) {
    ASSERT_FALSE(list->empty());
    ASSERT_LE(list->size(), 3u);
    ASSERT_EQ(list->size(), other->size());
    int pointsBefore = 0;
    for (std::size_t i = 0; i < list->size(); ++i) {
      const SeedCandidate& c = (*list)[i];
      EXPECT_TRUE(Same(c, (*other)[i]));
      EXPECT_GT(c.seed, 0);
      EXPECT_LE(std::abs(c.greedy - options.target), options.tolerance);
      EXPECT_GE(c.lookahead, c.greedy);
      const int points = static_cast<int>(std::floor(100 * std::abs(c.greedy - options.target)));
      EXPECT_GE(points, pointsBefore) << "nearest the target first";
      pointsBefore = points;
      // The level with this seed plays, on the confirming games, as the search said.
      LevelData record = Level(4);
      (gender == PlayerGender::Male ? record.boyPlayerSeed : record.girlPlayerSeed) = c.seed;
      const GenderBalance played = RunGenderBalance(
          record, gender,
          {.level = 4, .games = 600, .policy = UserPolicy::Greedy, .seed = options.seed});
      EXPECT_EQ(WinRate(played), c.greedy);
    }
  }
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
