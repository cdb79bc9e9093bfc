#include <gtest/gtest.h>

#include <algorithm>

#include "tests/game/match/match_fixture.h"

namespace {

using engine::Vector3;
using match_test::MatchTest;

// The most an arc of the reach (0.3 s, 2 high) can carry the hand in one frame: along its chord
// and up or down its height, t advancing by one frame's share of the reach.
float ReachStep(Vector3 from, Vector3 to) {
  return (engine::Distance(from, to) + 4.0f * 2.0f) * static_cast<float>(1.0 / 60.0) / 0.3f;
}

// The user moves again while the hand is still going back to rest from the last move: the new
// reach takes over from wherever the hand is, and no leftover of the withdrawal pulls it away.
TEST_F(MatchTest, AHandThatMovesAgainAtOnceReachesOnFromWhereItIs) {
  // Frames between the landing of the last tile and the next click.
  for (int wait : {0, 9}) {
    SCOPED_TRACE(testing::Message() << "clicked " << wait << " frames after the landing");
    Open(3);
    Begin(PlayerGender::Male, true);
    EveryTileNames(PlayerGender::Male);
    const auto& columns = Match().PlayerBoard()->columns;
    Click(*columns[0]);
    Tick();
    ASSERT_TRUE(TickUntil([&] { return Waiting(); }, 300));
    Tick(wait);
    const engine::Transform& hand = *Match().maleIKTarget;
    const engine::Rig& rig = *Match().maleRig;
    const Tile& tile = *Match().currentTile;
    const float allowed = ReachStep(hand.position(), tile.transform().position()) + 1e-3f;

    Click(*columns[1]);
    Vector3 before = hand.position();
    float weight = rig.weight();
    float largestStep = 0.0f, largestDrop = 0.0f;
    for (int frame = 1; frame <= 20; ++frame) {
      Tick();
      largestStep = std::max(largestStep, engine::Distance(before, hand.position()));
      largestDrop = std::max(largestDrop, weight - rig.weight());
      before = hand.position();
      weight = rig.weight();
    }
    EXPECT_LE(largestStep, allowed);
    EXPECT_LE(largestDrop, 1e-6f) << "the reach lets go of the hand";
    EXPECT_EQ(rig.weight(), 1.0f);
    // 20 frames on, the tile is on its way to the column and the hand rides with it.
    EXPECT_LT(engine::Distance(hand.position(), tile.transform().position()), 0.2f);
  }
}

// The user completes the middle column (in line with the tile in hand, so the insertion reads the
// column at once) and, keeping the turn with the empty tile, pushes it straight into the same
// column while the column's wave is still running.
TEST_F(MatchTest, AMoveIntoAColumnThatIsStillWavingLeavesEveryTileOnItsRow) {
  Open(5);  // 3 columns of 4: the middle one stands at x = 0, in line with the centre
  Begin(PlayerGender::Male, true);
  Board& board = *Match().PlayerBoard();
  BoardColumn& column = *board.columns[1];
  ASSERT_EQ(column.transform().position().x, 0.0f);
  OneMoveFromComplete(board, 1, /*wholeBoard=*/false);
  Click(column);
  Tick();
  ASSERT_TRUE(TickUntil([&] { return Waiting(); }, 300));
  ASSERT_EQ(*flow->highlights, 1);
  ASSERT_TRUE(Match().currentTile->IsEmpty());
  Click(column);
  Tick();
  ASSERT_FALSE(Waiting());
  ASSERT_TRUE(TickUntil([&] { return Waiting(); }, 300));
  Tick(60);  // whatever was still moving has come to rest
  const float spacing = Match().tileSize.y + Match().gapBetWeenTiles;
  const engine::Vector3 p = column.transform().position();
  for (const Board* each : {Match().PlayerBoard(), Match().EnemyBoard()}) {
    for (const auto& c : each->columns) {
      for (std::size_t k = 0; k < c->tiles.size(); ++k) {
        const Vector3 at = c->tiles[k]->transform().position();
        EXPECT_EQ(at.y, 0.0f) << "column at x " << c->transform().position().x << ", tile " << k;
      }
    }
  }
  for (std::size_t k = 0; k < column.tiles.size(); ++k) {
    const Vector3 at = column.tiles[k]->transform().position();
    EXPECT_LT(
        engine::Distance(at, p - static_cast<float>(k) * spacing * column.transform().forward()),
        1e-4f)
        << k;
  }
}

}  // namespace
