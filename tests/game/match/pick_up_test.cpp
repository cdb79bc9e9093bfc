#include <gtest/gtest.h>

#include "tests/game/match/match_fixture.h"

namespace {

using engine::Vector3;
using match_test::MatchTest;

// The pushed-out tile becomes the tile in hand when the hand reaches it; a tenth of a second later
// it turns face up and flies to the centre, both in the same 0.3 s, and the next move may begin
// once it has landed.
TEST_F(MatchTest, APushedOutTileWaitsATenthThenFlipsAndFliesInOneGo) {
  Open(3);
  Begin(PlayerGender::Male, true);
  BoardColumn& column = *Match().PlayerBoard()->columns[0];
  Tile& tile = *column.tiles.back();
  ASSERT_TRUE(tile.UpsideDown());
  Click(column);
  ASSERT_TRUE(TickUntil([&] { return Match().currentTile.get() == &tile; }, 120));
  const Vector3 place = tile.transform().position();
  const engine::Quaternion faceDown = tile.model->localRotation();

  int thrown = -1, flipped = -1, landed = -1, turned = -1;
  for (int frame = 1; frame <= 40; ++frame) {
    Tick();
    const bool moved = engine::Distance(tile.transform().position(), place) > 1e-5f;
    const float angle = engine::Angle(tile.model->localRotation(), faceDown);
    if (thrown < 0 && moved) thrown = frame;
    if (flipped < 0 && angle > 1e-3f) flipped = frame;
    if (landed < 0 && engine::Distance(tile.transform().position(), {0, 0, 0}) < 1e-4f) {
      landed = frame;
      EXPECT_TRUE(Waiting());
    }
    if (turned < 0 && std::abs(angle - 180.0f) < 1e-2f) turned = frame;
    if (landed < 0) {
      EXPECT_FALSE(Waiting()) << frame;
    }
  }
  EXPECT_NEAR(thrown, 6, 1);  // 0.1 s
  EXPECT_EQ(flipped, thrown);
  EXPECT_NEAR(landed - thrown, 18, 1);  // 0.3 s
  EXPECT_EQ(turned, landed);
  EXPECT_FALSE(tile.UpsideDown());
}

// Whoever moves, the tile pushed out decides the next mover: another move for the mover when it
// names the mover, the other player's move when it names the other.
TEST_F(MatchTest, ThePushedOutTileGivesTheNextMoveToTheGenderItNames) {
  struct Case {
    bool userMoves;
    bool namesMover;
  };
  for (const Case& c :
       {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
    SCOPED_TRACE(testing::Message() << (c.userMoves ? "user" : "computer") << " moves, the tile "
                                    << (c.namesMover ? "names the mover" : "names the other"));
    Open(3);
    Begin(PlayerGender::Female, c.userMoves);
    const PlayerGender mover = c.userMoves ? PlayerGender::Female : PlayerGender::Male;
    EveryTileNames(c.namesMover ? mover : Other(mover));
    if (c.userMoves) Click(*Match().PlayerBoard()->columns[1]);
    Tick();
    ASSERT_FALSE(Waiting());
    ASSERT_TRUE(TickUntil([&] { return Waiting(); }, 300));
    const PlayerGender next = c.namesMover ? mover : Other(mover);
    EXPECT_EQ(Match().currentPlayer, next);
    // And that player does move: the user by a click, the computer by itself.
    if (next == Match().ourPlayer) Click(*Match().PlayerBoard()->columns[0]);
    Tick();
    EXPECT_FALSE(Waiting());
  }
}

}  // namespace
