#include "game/match/board_manager.h"

#include <gtest/gtest.h>

#include <map>

#include "game/presentation/character.h"
#include "tests/game/match/match_fixture.h"
#include "tests/support/alloc_counter.h"
#include "tests/support/must.h"

namespace {

using engine::Ref;
using engine::SceneObject;
using match_test::MatchTest;

// The item ids of every dealt tile, in dealt order.
std::vector<std::string> DealtItems(const ContentStore& content, const BoardManager& match) {
  std::vector<std::string> items;
  for (const Ref<SceneObject>& t : match.tiles) {
    items.emplace_back(content.IdOf(t->GetComponent<Tile>()->TileData()));
  }
  return items;
}

TEST_F(MatchTest, TheCurrentLevelPicksItsRecordInACycle) {
  Open(5);
  const std::size_t count = Match().levelDatas.size();
  ASSERT_EQ(count, content->levels().size());
  EXPECT_EQ(Match().LevelData(), content->levels()[4 % count]);
  Open(static_cast<int>(count) + 2);
  EXPECT_EQ(Match().LevelData(), content->levels()[1]);
}

TEST_F(MatchTest, TheDealSpreadsEveryItemOverExactlyColumnLengthTiles) {
  Open(8);  // 4 columns of 4
  Begin(PlayerGender::Male, true);
  const LevelData& level = *Match().LevelData();
  const auto columns = level.playerSprites.size();
  const auto length = static_cast<std::size_t>(level.columnLength);
  ASSERT_EQ(Match().tiles.size(), 2 * columns * length);
  std::map<const TileData*, int> counts;
  for (const Ref<SceneObject>& t : Match().tiles) {
    ++counts[support::Must(t->GetComponent<Tile>()).TileData()];
  }
  EXPECT_EQ(counts.size(), 2 * columns);
  for (const auto& [item, n] : counts) EXPECT_EQ(n, static_cast<int>(length)) << item->tileName;
  for (const Board* board : {Match().PlayerBoard(), Match().EnemyBoard()}) {
    ASSERT_EQ(board->columns.size(), columns);
    for (const auto& c : board->columns) EXPECT_EQ(c->tiles.size(), length);
  }
  EXPECT_NEAR(Match().PlayerBoard()->columns[0]->transform().forward().z, 1.0f, 1e-5f);
  EXPECT_NEAR(Match().EnemyBoard()->columns[0]->transform().forward().z, -1.0f, 1e-5f);
  EXPECT_TRUE(Match().PlayerBoard()->columns[0]->boxCollider->enabled());
  EXPECT_FALSE(Match().EnemyBoard()->columns[0]->boxCollider->enabled());
}

TEST_F(MatchTest, TheSameLevelAndGenderDealTheSameAndTheGendersDiffer) {
  std::map<PlayerGender, std::vector<std::vector<std::string>>> deals;
  for (int run = 0; run < 2; ++run) {
    for (PlayerGender g : {PlayerGender::Male, PlayerGender::Female}) {
      Open(6, /*randomSeed=*/static_cast<std::uint64_t>(run) + 7);
      Match().SetPlayerType(g);
      deals[g].push_back(DealtItems(*content, Match()));
    }
  }
  EXPECT_EQ(deals[PlayerGender::Male][0], deals[PlayerGender::Male][1]);
  EXPECT_EQ(deals[PlayerGender::Female][0], deals[PlayerGender::Female][1]);
  EXPECT_NE(deals[PlayerGender::Male][0], deals[PlayerGender::Female][0]);
}

TEST_F(MatchTest, ShufflingZeroOrOneTilesDrawsNothing) {
  Open(1);
  for (std::size_t size : {0u, 1u}) {
    Match()._rand = SubtractiveRandom(5);
    std::vector<Ref<SceneObject>> list(size);
    EXPECT_EQ(&Match().GenerateRandomLoop(list), &list);
    SubtractiveRandom fresh(5);
    EXPECT_EQ(Match()._rand.Sample(), fresh.Sample());
  }
}

TEST_F(MatchTest, ChoosingTheGirlTurnsTheCharactersRound) {
  Open(1);
  engine::Transform& chars = *Match().animatedChars;
  const engine::Vector3 boyBefore = Match().maleCharacter->transform().position();
  Match().SetPlayerType(PlayerGender::Female);
  EXPECT_NEAR(chars.forward().z, -1.0f, 1e-5f);
  // The girl now sits where the boy sat, on the user's side.
  EXPECT_NEAR(Match().femaleCharacter->transform().position().z, boyBefore.z, 1e-4f);
  Open(1);
  Match().SetPlayerType(PlayerGender::Male);
  EXPECT_NEAR(Match().animatedChars->forward().z, 1.0f, 1e-5f);
}

TEST_F(MatchTest, AMoveIsAPressAndAReleaseOnTheSameColumn) {
  Open(3);
  Begin(PlayerGender::Male, true);
  const auto& columns = Match().PlayerBoard()->columns;
  // Press on one column, release on another: nothing.
  Press(ScreenPointOf(*columns[0]));
  Tick();
  Release(ScreenPointOf(*columns[1]));
  Tick();
  EXPECT_TRUE(Waiting());
  // Press beside the columns, release on one: nothing.
  Press({5.0f, 5.0f});
  Tick();
  Release(ScreenPointOf(*columns[1]));
  Tick();
  EXPECT_TRUE(Waiting());
  EXPECT_FALSE(Match().selectedColumn);
  // Press and release on one column, even in one frame: the move starts.
  Tile* held = Match().currentTile.get();
  Click(*columns[1]);
  Tick();
  EXPECT_FALSE(Waiting());
  ASSERT_TRUE(TickUntil([&] { return Waiting(); }, 300));
  EXPECT_EQ(columns[1]->tiles[0].get(), held);
}

TEST_F(MatchTest, APressBesideTheColumnsKeepsTheSelection) {
  Open(3);
  Begin(PlayerGender::Male, true);
  BoardColumn& column = *Match().PlayerBoard()->columns[1];
  Match().selectedColumn = column;
  Press({5.0f, 5.0f});
  Tick();
  EXPECT_EQ(Match().selectedColumn.get(), &column);
  EXPECT_TRUE(Waiting());
  // The release on the selected column makes the move.
  Release(ScreenPointOf(column));
  Tick();
  EXPECT_FALSE(Waiting());
  EXPECT_FALSE(Match().selectedColumn);
}

TEST_F(MatchTest, PressesDuringAMoveAreIgnored) {
  Open(3);
  Begin(PlayerGender::Male, true);
  // Every tile gives the turn back to the user, so no move of the computer's comes between.
  EveryTileNames(PlayerGender::Male);
  const auto& columns = Match().PlayerBoard()->columns;
  Click(*columns[0]);
  Tick(5);
  ASSERT_FALSE(Waiting());
  Press(ScreenPointOf(*columns[2]));
  Tick();
  EXPECT_FALSE(Match().selectedColumn);
  ASSERT_TRUE(TickUntil([&] { return Waiting(); }, 300));
  // The release after the move finds no selection.
  Tile* held = Match().currentTile.get();
  Release(ScreenPointOf(*columns[2]));
  Tick(3);
  EXPECT_TRUE(Waiting());
  EXPECT_EQ(Match().currentTile.get(), held);
}

TEST_F(MatchTest, APushedOutEmptyTileKeepsTheTurn) {
  Open(1);
  Begin(PlayerGender::Male, true);
  // Swap the empty tile in hand with the far tile of a column, so this move pushes it out.
  BoardColumn& column = *Match().PlayerBoard()->columns[0];
  Tile& empty = *Match().currentTile;
  Tile& item = SwapHandWithFarTile(column);
  // The item names the computer, so only the empty tile can keep the turn with the user.
  item.targetPlayer = PlayerGender::Female;
  Laid();
  Click(column);
  Tick();
  ASSERT_TRUE(TickUntil([&] { return Waiting(); }, 600));
  EXPECT_EQ(Match().currentTile.get(), &empty);
  EXPECT_TRUE(Match().IsPlayerTurn());
  EXPECT_FALSE(empty.UpsideDown());
  EXPECT_LT(engine::Distance(empty.transform().position(), {0, 0, 0}), 1e-4f);
}

TEST_F(MatchTest, TheComputerChoosesAtOnceAndReachesHalfASecondLater) {
  Open(3);
  Match().SetPlayerType(PlayerGender::Male);
  Match().StartGame(false);
  ASSERT_TRUE(TickUntil([this] { return Waiting(); }, 60));
  Tick();  // the dispatch that finds the turn
  EXPECT_FALSE(Waiting());
  engine::Rig& rig = *Match().femaleRig;
  EXPECT_EQ(rig.weight(), 0.0f);
  Tick(28);
  EXPECT_EQ(rig.weight(), 0.0f);  // still deciding
  Tick(4);
  EXPECT_GT(rig.weight(), 0.0f);  // reaching
}

TEST_F(MatchTest, ASecondSnapStopsTheFirstWhichNeverCallsBack) {
  Open(1);
  Begin(PlayerGender::Male, true);
  engine::Transform& hand = *Match().maleIKTarget;
  Tile& first = *Match().PlayerBoard()->columns[0]->tiles[0];
  Tile& second = *Match().PlayerBoard()->columns[1]->tiles[0];
  int firstCalls = 0, secondCalls = 0;
  Match().SnapHandOnTile(first, 0.3f, [&] { ++firstCalls; });
  Tick(9);
  const float weightMidway = Match().maleRig->weight();
  EXPECT_GT(weightMidway, 0.2f);
  Match().SnapHandOnTile(second, 0.3f, [&] { ++secondCalls; });
  // It starts from where the hand is and the weight it has.
  EXPECT_NEAR(Match().maleRig->weight(), weightMidway, 1e-6f);
  Tick(20);
  EXPECT_EQ(firstCalls, 0);
  EXPECT_EQ(secondCalls, 1);
  EXPECT_EQ(Match().maleRig->weight(), 1.0f);
  EXPECT_LT(engine::Distance(hand.position(), second.transform().position()), 1e-4f);
}

TEST_F(MatchTest, ASnapOfNoTimeArrivesAtOnceAndAMovingTileIsMet) {
  Open(1);
  Begin(PlayerGender::Male, true);
  engine::Transform& hand = *Match().maleIKTarget;
  Tile& tile = *Match().PlayerBoard()->columns[0]->tiles[0];
  int calls = 0;
  Match().SnapHandOnTile(tile, 0.0f, [&] { ++calls; });
  EXPECT_EQ(calls, 1);
  EXPECT_LT(engine::Distance(hand.position(), tile.transform().position()), 1e-4f);

  // A tile that moves while the hand reaches is met at the end and followed.
  Tile& moving = *Match().PlayerBoard()->columns[1]->tiles[0];
  bool arrived = false;
  engine::Tweens().Move(moving.transform(), {3, 1, 0}, 0.6f);
  Match().SnapHandOnTile(moving, 0.3f, [&] { arrived = true; });
  Tick(20);
  EXPECT_TRUE(arrived);
  // On the tile, but for the bit the tile's own tween moved it after the hand's step.
  EXPECT_LT(engine::Distance(hand.position(), moving.transform().position()), 0.2f);
  Tick(20);
  EXPECT_LT(engine::Distance(hand.position(), engine::Vector3{3, 1, 0}), 1e-4f);
}

TEST_F(MatchTest, WithdrawingTheHandArcsToRestAndLetsGo) {
  Open(1);
  Begin(PlayerGender::Male, true);
  Match().UnSnapHand(0.3f);
  Tick(20);
  EXPECT_EQ(Match().maleRig->weight(), 0.0f);
  EXPECT_LT(engine::Distance(Match().maleIKTarget->position(), Match().maleIKRestPos->position()),
            1e-4f);
}

}  // namespace

namespace {

TEST_F(MatchTest, ASteadyFrameOfAMatchAllocatesNothing) {
  Open(12);
  Begin(PlayerGender::Male, true);
  // The hand holding a tile is the busiest steady state: its routine resumes every frame.
  Match().SnapHandOnTile(*Match().currentTile, 0.0f, [] {});
  Tick(30);
  const std::uint64_t before = support::AllocationCount();
  Tick(60);
  EXPECT_EQ(support::AllocationCount() - before, 0u);
}

}  // namespace
