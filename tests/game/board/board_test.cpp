#include "game/board/board.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/game/board/board_fixture.h"
#include "tests/support/alloc_counter.h"
#include "tests/support/expect_near.h"

namespace {

using board_test::BoardTest;
using engine::Ref;
using engine::SceneObject;
using support::ExpectNear;

class BoardRulesTest : public BoardTest {
 protected:
  // A board at the origin of `columns` columns of `length` tiles, dealt the pictures column by
  // column.
  Board& MakeBoard(int count, int length, const std::vector<const engine::Sprite*>& pictures) {
    auto& object = engine::CreateObject("board");
    Board& board = object.AddComponent<Board>();
    dealt = MakeTiles("t", pictures);
    board.Initialise({count, length}, {1.0f, 1.5f}, 0.1f, *columnTemplate, {0, 0, 1}, dealt, false);
    Tick();  // tiles take their first run: face down
    return board;
  }

  // Plays `tile` into column `index` as the match decided it and ticks until the move is over.
  void Insert(Board& board, std::size_t index, Tile& tile, const ColumnOutcome& outcome = {},
              int frames = 240) {
    board.highlight = Highlight();
    board.PlayMove(
        *board.columns[index], tile, outcome, Hand(), [](Tile&) {}, 1.6f);
    Tick(frames);
  }

  // An item tile after its first run, turned face up as the turn loop does before inserting it.
  Tile& FaceUpTile(const std::string& name, const engine::Sprite* picture) {
    Tile& tile = MakeTile(name, picture);
    Tick();
    if (tile.UpsideDown()) tile.Flip(0.0f);
    return tile;
  }

  std::vector<Ref<SceneObject>> dealt;
};

TEST_F(BoardRulesTest, ColumnsAreCentredOnTheBoard) {
  struct Case {
    int count;
    std::vector<float> xs;  // stepX = 1.0 + 0.1
  };
  for (const Case& c : {Case{3, {-1.1f, 0.0f, 1.1f}}, Case{4, {-1.65f, -0.55f, 0.55f, 1.65f}}}) {
    SCOPED_TRACE(c.count);
    Board& board = MakeBoard(
        c.count, 2,
        std::vector<const engine::Sprite*>(static_cast<std::size_t>(c.count * 2), &apple));
    ASSERT_EQ(board.columns.size(), c.xs.size());
    for (std::size_t i = 0; i < c.xs.size(); ++i) {
      const engine::Vector3 p = board.columns[i]->transform().position();
      EXPECT_NEAR(p.x, c.xs[i], 1e-5f);
      EXPECT_EQ(p.z, 0.0f);
      EXPECT_NEAR(board.columns[i]->transform().forward().z, 1.0f, 1e-6f);
      EXPECT_EQ(board.columns[i]->tiles[0].get(), dealt[i * 2]->GetComponent<Tile>());
    }
  }
}

TEST_F(BoardRulesTest, AnInsertionThatLeavesTheColumnIncompleteOnlyContinues) {
  Board& board = MakeBoard(2, 2, {&apple, &pear, &plum, &plum});
  Tile& current = MakeTile("current", &apple);
  Insert(board, 0, current);
  EXPECT_TRUE(highlights->empty());
  EXPECT_TRUE(board.collectedTiles.empty());
}

// The board shows what the match decided and decides nothing itself: an insertion it was not
// told of only goes on, even into a column that it leaves complete.
TEST_F(BoardRulesTest, AnInsertionTheBoardWasNotToldOfOnlyContinues) {
  Board& board = MakeBoard(1, 2, {&pear, &plum});
  FaceUp(*board.columns[0]);
  board.highlight = Highlight();
  bool continued = false;
  board.columns[0]->InsertTile(
      FaceUpTile("pear", &pear), Hand(), [&](Tile&) { continued = true; }, 1.6f);
  Tick(120);
  ASSERT_TRUE(board.columns[0]->IsValidColumn());
  EXPECT_TRUE(continued);
  EXPECT_TRUE(highlights->empty());
  EXPECT_TRUE(board.collectedTiles.empty());
}

// The match ends once the move has run to its end: after the highlight and the continuation.
TEST_F(BoardRulesTest, AMoveThatCompletesTheBoardRaisesBoardValidAfterItsContinuation) {
  // Column 1 is complete already; pear in front of column 0's pear completes the board.
  Board& board = MakeBoard(2, 2, {&pear, &plum, &apple, &apple});
  for (auto& c : board.columns) FaceUp(*c);
  board.highlight = Highlight();
  std::vector<std::string> order;
  const Tile& spinner = *board.columns[1]->tiles[0];
  const engine::Quaternion resting = spinner.model->rotation();
  auto spinning = [&] {
    return std::abs(engine::Dot(spinner.model->rotation(), resting)) < 0.9999f;
  };
  board.OnBoardValid.AddListener([&] { order.push_back("valid"); });
  onHighlightDone = [&] { order.push_back("highlight over"); };
  bool spunLater = false;
  board.PlayMove(
      *board.columns[0], FaceUpTile("pear", &pear),
      {.complete = true, .collected = true, .boardComplete = true}, Hand(),
      [&](Tile&) { order.push_back("continued"); }, 1.6f);
  for (int i = 0; i < 240; ++i) {
    Tick();
    spunLater = spunLater || spinning();
  }
  EXPECT_EQ(order, (std::vector<std::string>{"highlight over", "continued", "valid"}));
  EXPECT_TRUE(spunLater);
  ASSERT_EQ(board.collectedTiles.size(), 1u);
  EXPECT_EQ(board.collectedTiles[0]->sprite, &pear);
}

TEST_F(BoardRulesTest, WithoutAHighlightACompletedColumnIsNotPresentedAndTheMoveGoesOn) {
  Board& board = MakeBoard(2, 2, {&pear, &plum, &apple, &apple});
  for (auto& c : board.columns) FaceUp(*c);
  int valid = 0;
  board.OnBoardValid.AddListener([&] { ++valid; });
  bool continued = false;
  board.PlayMove(
      *board.columns[0], FaceUpTile("pear", &pear),
      {.complete = true, .collected = true, .boardComplete = true}, Hand(),
      [&](Tile&) { continued = true; }, 1.6f);
  Tick(120);
  EXPECT_TRUE(continued);
  EXPECT_EQ(valid, 1);
  EXPECT_TRUE(highlights->empty());
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "nobody to highlight"), 1u);
}

TEST_F(BoardRulesTest, ACompletedItemIsHighlightedEveryTimeAndCollectedWhenTheMatchSays) {
  Board& board = MakeBoard(2, 2, {&pear, &plum, &apple, &plum});
  FaceUp(*board.columns[0]);
  // The second pear goes in front of the first one, which the first insertion moved to index 1;
  // the match collects the item the first time only.
  for (int round = 0; round < 2; ++round) {
    Insert(board, 0, FaceUpTile("pear" + std::to_string(round), &pear),
           {.complete = true, .collected = round == 0});
  }
  EXPECT_EQ(highlights->size(), 2u);
  ASSERT_EQ(board.collectedTiles.size(), 1u);
  EXPECT_EQ(board.collectedTiles[0]->sprite, &pear);
}

TEST_F(BoardRulesTest, TheHighlightNamesWhoMadeTheMoveAndTheUser) {
  for (const PlayerGender mover : {PlayerGender::Male, PlayerGender::Female}) {
    for (const PlayerGender user : {PlayerGender::Male, PlayerGender::Female}) {
      highlights->clear();
      Board& board = MakeBoard(1, 2, {&pear, &plum});
      FaceUp(*board.columns[0]);
      Insert(board, 0, FaceUpTile("pear", &pear),
             {.complete = true, .collected = true, .mover = mover, .user = user});
      ASSERT_EQ(highlights->size(), 1u);
      EXPECT_EQ(highlights->front().unlockedBy, mover);
      EXPECT_EQ(highlights->front().player, user);
    }
  }
}

// A match played again from its record: the end state at once, the item collected as the
// match says, and nothing raised or highlighted.
TEST_F(BoardRulesTest, AMovePlayedAtOnceLaysTheColumnOutAndCollectsAsTheMatchSays) {
  Board& board = MakeBoard(1, 2, {&pear, &plum});
  FaceUp(*board.columns[0]);
  board.highlight = Highlight();
  int valid = 0;
  board.OnBoardValid.AddListener([&] { ++valid; });
  Tile* far = board.columns[0]->tiles[1].get();
  Tile& pear2 = FaceUpTile("pear", &pear);
  Tile& out = board.PlayMoveAtOnce(
      *board.columns[0], pear2, {.complete = true, .collected = true, .boardComplete = true}, 1.6f);
  EXPECT_EQ(&out, far);
  EXPECT_EQ(board.columns[0]->tiles[0].get(), &pear2);
  ExpectNear(pear2.transform().position(), board.columns[0]->transform().position());
  ASSERT_EQ(board.collectedTiles.size(), 1u);
  Tick(120);
  EXPECT_EQ(valid, 0);
  EXPECT_TRUE(highlights->empty());
}

TEST_F(BoardRulesTest, TheComputerPrefersItsMatchingColumnThenUnflippedThenIncomplete) {
  Board& board = MakeBoard(4, 2, {&plum, &apple, &pear, &plum, &apple, &pear, &plum, &pear});
  Tile& apples = FaceUpTile("in hand", &apple);
  // How often each column is chosen in `draws` choices.
  auto Choices = [&](int draws) {
    std::vector<int> counts(board.columns.size(), 0);
    for (int i = 0; i < draws; ++i) {
      BoardColumn* chosen = board.GetColumnForInsertingTile(apples);
      for (std::size_t c = 0; c < board.columns.size(); ++c) {
        if (board.columns[c].get() == chosen) ++counts[c];
      }
    }
    return counts;
  };
  // Every choice is one of the columns `expected` marks, never another and never none; each
  // marked one gets more than a quarter of an even share, which a fair draw misses only by a
  // freak of chance.
  auto ExpectSpread = [&](const std::vector<bool>& expected) {
    const int draws = 400;
    const std::vector<int> counts = Choices(draws);
    int total = 0, marked = 0;
    for (std::size_t c = 0; c < counts.size(); ++c) {
      total += counts[c];
      marked += expected[c] ? 1 : 0;
    }
    EXPECT_EQ(total, draws);
    for (std::size_t c = 0; c < counts.size(); ++c) {
      if (expected[c]) {
        EXPECT_GT(counts[c], draws / marked / 4) << "column " << c;
      } else {
        EXPECT_EQ(counts[c], 0) << "column " << c;
      }
    }
  };
  // All face down: any face-down column, never a matching one (nothing shows).
  EXPECT_EQ(board.GetUnFlippedColumns().size(), 4u);
  ExpectSpread({true, true, true, true});
  // Column 2's near tile shows apple, face up: chosen over everything else.
  board.columns[2]->tiles[0]->Flip(0.0f);
  ExpectSpread({false, false, true, false});
  // Face up but complete does not count: column 2 complete with apple, apple. The choice falls
  // on the three face-down columns.
  board.columns[2]->tiles[1]->SetTileData(DataFor(&apple));
  board.columns[2]->tiles[1]->Flip(0.0f);
  ASSERT_TRUE(board.columns[2]->IsValidColumn());
  ExpectSpread({true, true, false, true});
  // An empty near tile counts as face down: column 0 with the empty tile in front, the others
  // face up, column 0 is the one face-down candidate.
  for (auto& c : board.columns) FaceUp(*c);
  board.columns[0]->tiles[0]->SetTileData(nullptr);
  ExpectSpread({true, false, false, false});
  // Nothing face down left: among the incomplete columns only (column 2 is complete).
  board.columns[0]->tiles[0]->SetTileData(DataFor(&plum));
  ASSERT_EQ(board.GetInvalidColumns().size(), 3u);
  ExpectSpread({true, true, false, true});
}

TEST_F(BoardRulesTest, WhenEveryColumnIsCompleteThereIsNothingToChoose) {
  Board& board = MakeBoard(2, 2, {&plum, &plum, &pear, &pear});
  for (auto& c : board.columns) FaceUp(*c);
  Tile& tile = MakeTile("in hand", &apple);
  EXPECT_EQ(board.GetColumnForInsertingTile(tile), nullptr);
}

// The computer asks for its column on every move: that allocates nothing.
TEST_F(BoardRulesTest, TheComputersChoiceAllocatesNothing) {
  Board& board =
      MakeBoard(rules::kMaxBoardColumns, 2,
                {&plum, &plum, &pear, &apple, &apple, &pear, &plum, &apple, &pear, &plum});
  FaceUp(*board.columns[0]);
  Tile& apples = FaceUpTile("in hand", &apple);
  int chosen = 0;
  const std::uint64_t before = support::AllocationCount();
  for (int i = 0; i < 50; ++i) chosen += board.GetColumnForInsertingTile(apples) != nullptr ? 1 : 0;
  EXPECT_EQ(support::AllocationCount(), before);
  EXPECT_EQ(chosen, 50);
}

TEST_F(BoardRulesTest, ABoardAskedForMoreColumnsThanFitMakesAsManyAsFitAndSaysSo) {
  const int asked = rules::kMaxBoardColumns + 1;
  Board& board = MakeBoard(
      asked, 1, std::vector<const engine::Sprite*>(static_cast<std::size_t>(asked), &pear));
  EXPECT_EQ(board.columns.size(), static_cast<std::size_t>(rules::kMaxBoardColumns));
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "columns"), 1u);
  // Columns of one tile are complete: the board is, and the choice is one of its columns.
  EXPECT_TRUE(std::all_of(board.columns.begin(), board.columns.end(),
                          [](const Ref<BoardColumn>& c) { return c->IsValidColumn(); }));
  const BoardColumn* chosen = board.GetColumnForInsertingTile(MakeTile("in hand", &apple));
  EXPECT_NE(std::find_if(board.columns.begin(), board.columns.end(),
                         [chosen](const Ref<BoardColumn>& c) { return c.get() == chosen; }),
            board.columns.end());
}

TEST_F(BoardRulesTest, TutorialQuestions) {
  // Columns: plum before apple, pear before pear, apple before plum.
  Board& board = MakeBoard(3, 2, {&plum, &apple, &pear, &pear, &apple, &plum});
  EXPECT_TRUE(board.HasUnFlippedColumns());
  EXPECT_FALSE(board.HasAtleastOneValidColumn());
  // A match looks at the near tile's picture, face up or not.
  EXPECT_EQ(board.GetMatchingColumn(DataFor(&pear)), board.columns[1].get());
  EXPECT_EQ(board.GetMatchingColumn(DataFor(&apple)), board.columns[2].get());
  EXPECT_TRUE(board.HasMatchingColumn(DataFor(&plum)));
  EXPECT_FALSE(board.HasMatchingColumn(DataFor(&orange)));
  for (auto& c : board.columns) FaceUp(*c);
  EXPECT_FALSE(board.HasUnFlippedColumns());
  EXPECT_TRUE(board.HasAtleastOneValidColumn());
  EXPECT_EQ(board.GetInvalidColumns().size(), 2u);
}

}  // namespace
