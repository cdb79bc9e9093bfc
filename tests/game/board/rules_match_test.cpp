#include "game/board/rules_match.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <vector>

#include "engine/core/random.h"
#include "tests/support/alloc_counter.h"

namespace {

using rules::ColumnSummary;
using rules::Item;
using rules::TileFace;

constexpr TileFace Down(Item item) {
  return {item, true, PlayerGender::Male};
}
constexpr TileFace Up(Item item) {
  return {item, false, PlayerGender::Male};
}
ColumnSummary Column(std::vector<TileFace> tiles) {
  return rules::Summarise(tiles);
}

bool Same(const TileFace& a, const TileFace& b) {
  return a.item == b.item && a.faceDown == b.faceDown && a.target == b.target;
}
bool Same(const ColumnSummary& a, const ColumnSummary& b) {
  return a.present == b.present && a.valid == b.valid && a.hasNear == b.hasNear &&
         Same(a.nearTile, b.nearTile);
}
bool Same(const rules::Board& a, const rules::Board& b) {
  return a.columns == b.columns && a.length == b.length &&
         std::equal(a.tiles.begin(), a.tiles.end(), b.tiles.begin(), b.tiles.end(),
                    [](const TileFace& x, const TileFace& y) { return Same(x, y); }) &&
         std::equal(a.summaries.begin(), a.summaries.end(), b.summaries.begin(), b.summaries.end(),
                    [](const ColumnSummary& x, const ColumnSummary& y) { return Same(x, y); }) &&
         a.collected == b.collected && a.completeColumns == b.completeColumns;
}
bool Same(const rules::Match& a, const rules::Match& b) {
  return Same(a.userBoard(), b.userBoard()) && Same(a.computerBoard(), b.computerBoard()) &&
         Same(a.inHand(), b.inHand()) && a.current() == b.current() && a.over() == b.over() &&
         a.winner() == b.winner();
}

// What the board's kept summaries and count should be, worked out afresh from its tiles.
::testing::AssertionResult KeptSummariesMatchTheTiles(const rules::Board& board) {
  if (board.summaries.size() != static_cast<std::size_t>(board.columns)) {
    return ::testing::AssertionFailure() << board.summaries.size() << " summaries";
  }
  int complete = 0;
  for (int c = 0; c < board.columns; ++c) {
    const ColumnSummary fresh = rules::Summarise(board.column(c));
    if (!Same(fresh, board.summaries[static_cast<std::size_t>(c)])) {
      return ::testing::AssertionFailure() << "column " << c << "'s summary is stale";
    }
    complete += fresh.valid ? 1 : 0;
  }
  if (complete != board.completeColumns) {
    return ::testing::AssertionFailure()
           << complete << " complete columns, " << board.completeColumns << " counted";
  }
  return ::testing::AssertionSuccess();
}

// What the computer's choice draws, and what it picks.
struct Choice {
  int drawnAmong;  // 0: nothing was drawn
  int column;
};
Choice Choose(const std::vector<ColumnSummary>& columns, Item inHand, int draw) {
  int drawnAmong = 0;
  const int column = rules::ChooseColumn(columns, inHand, [&](int n) {
    drawnAmong = n;
    return draw;
  });
  return {drawnAmong, column};
}

TEST(RulesChoice, BuildsOnItsItemElseDrawsAmongTheUnflippedElseAmongTheIncomplete) {
  const ColumnSummary buildsOnA = Column({Up(1), Down(2)});
  const ColumnSummary completeA = Column({Up(1), Up(1)});
  const ColumnSummary faceDown = Column({Down(3), Down(1)});
  const ColumnSummary emptyNear = Column({Up(rules::kNoItem), Down(1)});
  const ColumnSummary showsB = Column({Up(2), Down(1)});
  struct Case {
    const char* what;
    std::vector<ColumnSummary> columns;
    Item inHand;
    int draw;
    Choice expected;
  };
  const Case cases[] = {
      {"the first column building on the item, with no draw",
       {faceDown, showsB, buildsOnA, buildsOnA},
       1,
       0,
       {0, 2}},
      {"a complete column of the item is not built on",
       {completeA, faceDown, showsB},
       1,
       0,
       {1, 1}},
      {"the empty tile builds on nothing",
       {emptyNear, showsB, faceDown},
       rules::kNoItem,
       1,
       {2, 2}},
      {"the draw counts the unflipped columns only",
       {showsB, faceDown, showsB, emptyNear},
       9,
       1,
       {2, 3}},
      {"no unflipped column: among the incomplete",
       {completeA, showsB, completeA, showsB},
       9,
       1,
       {2, 3}},
      {"every column complete: nothing", {completeA, completeA}, 2, 0, {0, -1}},
  };
  for (const Case& c : cases) {
    const Choice got = Choose(c.columns, c.inHand, c.draw);
    EXPECT_EQ(got.drawnAmong, c.expected.drawnAmong) << c.what;
    EXPECT_EQ(got.column, c.expected.column) << c.what;
  }
}

TEST(RulesColumn, OnlyTheTilesBehindTheNearOneMustBeFaceUpAndAlike) {
  EXPECT_TRUE(rules::IsValidColumn(std::vector{Down(1), Up(1), Up(1)}));
  EXPECT_FALSE(rules::IsValidColumn(std::vector{Up(1), Down(1), Up(1)}));
  EXPECT_FALSE(rules::IsValidColumn(std::vector{Up(1), Up(1), Up(2)}));
  EXPECT_FALSE(rules::IsValidColumn(std::vector{Up(rules::kNoItem), Up(1)}));
  EXPECT_TRUE(rules::IsValidColumn(std::vector{Down(7)}));
  EXPECT_FALSE(rules::IsValidColumn(std::vector{Up(1), rules::kMissingTile}));
}

// Whole matches of random moves on a level of 4 columns of 3: no tile is ever made or lost, the
// turn follows the pushed-out tile and, once locked, stays, and the match ends exactly when the
// mover's board is complete, with every item collected once.
TEST(RulesMatch, RandomMatchesKeepEveryTileAndEndOnTheFirstCompleteBoard) {
  rules::DealPlan plan{{11, 12, 13, 14}, {21, 22, 23, 24}, 3, 424242};
  engine::RandomGenerator random(7);
  auto tally = [](const rules::Match& m) {
    std::map<std::pair<Item, PlayerGender>, int> count;
    for (const rules::Board* b : {&m.userBoard(), &m.computerBoard()}) {
      for (const TileFace& t : b->tiles) ++count[{t.item, t.target}];
    }
    ++count[{m.inHand().item, m.inHand().empty() ? PlayerGender::Male : m.inHand().target}];
    return count;
  };
  int finished = 0;
  int locks = 0;
  for (int game = 0; game < 60; ++game) {
    rules::Match match;
    match.Deal(plan, game % 2 == 0 ? PlayerGender::Male : PlayerGender::Female);
    match.Start(game % 3 == 0);
    const auto dealt = tally(match);
    ASSERT_EQ(dealt.size(), 9u);  // eight items of three tiles each, and the empty tile
    bool locked = false;
    PlayerGender lockedWith = PlayerGender::Male;
    for (int move = 0; move < 3000 && !match.over(); ++move) {
      const PlayerGender mover = match.current();
      if (locked) {
        // Once locked, the turn never leaves the mover.
        ASSERT_EQ(mover, lockedWith) << "game " << game << " move " << move;
        ASSERT_TRUE(match.TurnIsLocked());
      } else if (match.TurnIsLocked()) {
        locked = true;
        lockedWith = mover;
        ++locks;
      }
      const bool userMoved = match.userTurn();
      const rules::MoveOutcome outcome = match.Move(random.Range(0, 4));
      ASSERT_EQ(tally(match), dealt) << "game " << game << " move " << move;
      ASSERT_FALSE(match.inHand().faceDown);
      ASSERT_EQ(match.current(), outcome.pushedOut.empty() ? mover : outcome.pushedOut.target);
      const rules::Board& board = userMoved ? match.userBoard() : match.computerBoard();
      ASSERT_EQ(match.over(), board.complete());
      ASSERT_EQ(outcome.boardComplete, board.complete());
      ASSERT_TRUE(outcome.played);
      // The kept summaries and count against the tiles themselves, for both boards.
      ASSERT_TRUE(KeptSummariesMatchTheTiles(match.userBoard()))
          << "game " << game << " move " << move;
      ASSERT_TRUE(KeptSummariesMatchTheTiles(match.computerBoard()))
          << "game " << game << " move " << move;
      ASSERT_EQ(match.over(), board.completeColumns == board.columns);
      if (match.over()) {
        EXPECT_EQ(match.userWon(), userMoved);
        std::vector<Item> collected = board.collected;
        std::sort(collected.begin(), collected.end());
        EXPECT_EQ(std::adjacent_find(collected.begin(), collected.end()), collected.end());
        EXPECT_EQ(collected.size(), 4u);
        ++finished;
      }
    }
  }
  EXPECT_GT(finished, 0);
  EXPECT_GT(locks, 0);
}

// A move into no column of the board, or once the match is over, is refused and changes
// nothing: not the boards, the hand, the turn nor the end.
TEST(RulesMatch, AMoveIntoNoColumnOrAfterTheEndChangesNothing) {
  const rules::DealPlan plan{{11, 12, 13}, {21, 22, 23}, 2, 5150};
  rules::Match playing;
  playing.Deal(plan, PlayerGender::Male);
  playing.Start(true);
  rules::Match ended = playing;
  engine::RandomGenerator random(11);
  for (int move = 0; move < 5000 && !ended.over(); ++move) {
    ended.Move(rules::ChooseColumn(ended.moverBoard().summaries, ended.inHand().item,
                                   [&](int n) { return random.Range(0, n); }));
  }
  ASSERT_TRUE(ended.over());
  struct Case {
    const char* what;
    const rules::Match* match;
    int column;
  };
  const Case cases[] = {
      {"the column before the first", &playing, -1},
      {"the column after the last", &playing, 3},
      {"far past the board", &playing, 1 << 20},
      {"the lowest int", &playing, std::numeric_limits<int>::min()},
      {"a column of the board once the match is over", &ended, 0},
      {"no column once the match is over", &ended, -1},
  };
  for (const Case& c : cases) {
    rules::Match match = *c.match;
    const rules::MoveOutcome outcome = match.Move(c.column);
    EXPECT_FALSE(outcome.played) << c.what;
    EXPECT_EQ(outcome.next, c.match->current()) << c.what;
    EXPECT_FALSE(outcome.columnComplete || outcome.collected || outcome.boardComplete) << c.what;
    EXPECT_TRUE(Same(match, *c.match)) << c.what;
  }
  // A good column still plays.
  rules::Match match = playing;
  EXPECT_TRUE(match.Move(2).played);
  EXPECT_FALSE(Same(match, playing));
}

// The balance tool plays many games a second on this: once a match has been played in a Match,
// dealing the next one into it by copy and playing it allocates nothing.
TEST(RulesMatch, AGamePlayedInKeptStorageAllocatesNothing) {
  rules::DealPlan plan{{11, 12, 13, 14, 15}, {21, 22, 23, 24, 25}, 4, 99};
  rules::Match dealt;
  dealt.Deal(plan, PlayerGender::Female);
  rules::Match match;
  engine::RandomGenerator random(3);
  auto play = [&] {
    match = dealt;
    match.Start(true);
    for (int move = 0; move < 2000 && !match.over(); ++move) {
      const rules::Board& board = match.moverBoard();
      match.Move(rules::ChooseColumn(board.summaries, match.inHand().item,
                                     [&](int n) { return random.Range(0, n); }));
    }
  };
  play();
  const std::uint64_t before = support::AllocationCount();
  for (int game = 0; game < 50; ++game) play();
  EXPECT_EQ(support::AllocationCount(), before);
}

// A moment of play laid out by hand plays on from there: the move, the completion and the end
// are the rules', the summaries and counts worked out from the tiles laid.
TEST(RulesMatch, AnArrangedPositionPlaysOnByTheRules) {
  rules::Match match;
  match.Deal({.boyItems = {1, 2}, .girlItems = {3, 4}, .length = 2, .seed = 7}, PlayerGender::Male);
  match.Start(true);
  // The user's column 0 shows 1 at the near end, column 1 is complete with 2; in hand a 1.
  const TileFace user[] = {Up(1), Down(3), Up(2), Up(2)};
  const TileFace computer[] = {Down(1), Down(2), Down(3), Down(4)};
  const Item collected[] = {2};
  match.Arrange(user, computer, collected, {}, Up(1), true);
  EXPECT_TRUE(KeptSummariesMatchTheTiles(match.userBoard()));
  EXPECT_EQ(match.userBoard().completeColumns, 1);
  EXPECT_TRUE(match.userTurn());
  const rules::MoveOutcome outcome = match.Move(0);
  ASSERT_TRUE(outcome.played);
  EXPECT_TRUE(Same(outcome.pushedOut, Down(3)));
  EXPECT_TRUE(outcome.columnComplete);
  EXPECT_TRUE(outcome.collected);
  EXPECT_TRUE(outcome.boardComplete);
  EXPECT_TRUE(match.userWon());
  EXPECT_EQ(match.userBoard().collected, (std::vector<Item>{2, 1}));
  // Short lists leave missing tiles, which complete nothing.
  match.Arrange(user, {}, {}, {}, Up(4), false);
  EXPECT_FALSE(match.over());
  EXPECT_EQ(match.computerBoard().completeColumns, 0);
  EXPECT_FALSE(match.Move(1).columnComplete);
}

}  // namespace
