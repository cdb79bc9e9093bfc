// The characters' hands in whole matches played as a player plays them: each reach ends with the
// hand on the tile and no bone is ever drawn much longer than it is; between moves each head
// turns to the board whose turn it is.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <sstream>
#include <vector>

#include "engine/anim/rig.h"
#include "engine/core/engine.h"
#include "game/match/board_manager.h"
#include "game/presentation/character.h"
#include "game/presentation/character_pose.h"
#include "tests/game/match/match_fixture.h"
#include "tests/support/must.h"
#include "tools/sim/headless_game.h"
#include "tools/sim/match_bot.h"

namespace {

using engine::Vector3;

// Nearer than this the hand target is on a tile; farther than kAway it is on its way.
constexpr float kOnTile = 0.02f;
constexpr float kAway = 0.3f;

struct Placed {
  const Tile* tile;
  Vector3 at;
};

// Every tile of the match and where it is now.
std::vector<Placed> TilesOf(const BoardManager& match) {
  std::vector<Placed> out;
  for (const engine::Ref<engine::SceneObject>& object : match.tiles) {
    if (const Tile* tile = object ? object->GetComponent<Tile>() : nullptr) {
      out.push_back({tile, tile->transform().position()});
    }
  }
  if (const Tile* tile = match.currentTile.get())
    out.push_back({tile, tile->transform().position()});
  return out;
}

struct Nearest {
  const Tile* tile = nullptr;
  float distance = 1e9f;
};

Nearest NearestOf(const std::vector<Placed>& tiles, Vector3 at) {
  Nearest best;
  for (const Placed& p : tiles) {
    const float d = engine::Distance(p.at, at);
    if (d < best.distance) best = {p.tile, d};
  }
  return best;
}

struct Arm {
  engine::Ref<engine::Rig> rig;
  engine::Ref<engine::Transform> target;
  float lastDistance = 1e9f;
  int arrivals = 0;
  // The upper arm's and the forearm's lengths as first seen, at rest.
  float upperRest = 0.0f, lowerRest = 0.0f;
};

// Every bone drawn no longer than this share of its rest length: an arm, not a tube.
constexpr float kLongestBone = 1.3f;

// The longer of the arm's two bones now, as a share of its rest length.
float LongestBoneOf(Arm& arm) {
  const engine::Rig& rig = support::Must(arm.rig.get());
  const Vector3 s = support::Must(rig.shoulder.get()).position();
  const Vector3 e = support::Must(rig.elbow.get()).position();
  const Vector3 h = support::Must(rig.hand.get()).position();
  const float upper = engine::Distance(s, e), lower = engine::Distance(e, h);
  if (arm.upperRest == 0.0f) arm.upperRest = upper, arm.lowerRest = lower;
  return std::max(upper / arm.upperRest, lower / arm.lowerRest);
}

struct Cases {
  std::int32_t level;
  PlayerGender gender;
  std::uint64_t seed;
};

TEST(HandReach, EveryReachEndsWithTheHandOnItsTile) {
  HeadlessSession session(TILETABLE_CONTENT_DIR);
  // The smallest boards and the biggest, both ways round, and two between.
  for (const Cases& c : {Cases{1, PlayerGender::Male, 1}, Cases{1, PlayerGender::Female, 2},
                         Cases{4, PlayerGender::Female, 7}, Cases{9, PlayerGender::Male, 3},
                         Cases{12, PlayerGender::Male, 5}, Cases{12, PlayerGender::Female, 6}}) {
    SCOPED_TRACE(testing::Message() << "level " << c.level);
    HeadlessGame game(session.content(), c.level, c.gender, c.seed);
    MatchBot bot;
    const BoardManager& match = support::Must(BoardManager::Instance.get());
    std::vector<Arm> arms = {{match.maleRig, match.maleIKTarget},
                             {match.femaleRig, match.femaleIKTarget}};
    float worst = 0.0f, longest = 0.0f;
    for (int frame = 0; frame < 60 * 900 && !game.over(); ++frame) {
      bot.Act();
      game.Tick();
      const std::vector<Placed> tiles = TilesOf(match);
      for (Arm& arm : arms) {
        const float bone = LongestBoneOf(arm);
        longest = std::max(longest, bone);
        EXPECT_LE(bone, kLongestBone) << "frame " << frame;
        const engine::Rig& rig = support::Must(arm.rig.get());
        const Nearest near = NearestOf(tiles, support::Must(arm.target.get()).position());
        // The frame the reach arrives: the target lands on a tile it was well away from.
        if (rig.weight() >= 1.0f && near.distance < kOnTile && arm.lastDistance > kAway) {
          ++arm.arrivals;
          const Vector3 hand = support::Must(rig.hand.get()).position();
          // Where the tile is now, after the frame's tweens have moved it.
          const float off = engine::Distance(hand, near.tile->transform().position());
          worst = std::max(worst, off);
          EXPECT_LT(off, 0.05f) << "frame " << frame;
        }
        arm.lastDistance = near.distance;
      }
    }
    ASSERT_TRUE(game.over());
    // Both players moved, every move two reaches: to the tile in the middle and the one pushed out.
    EXPECT_GE(arms[0].arrivals, 1);
    EXPECT_GE(arms[1].arrivals, 1);
    EXPECT_GE(arms[0].arrivals + arms[1].arrivals, 6);
    // Two for every move: an odd count is a reach whose end the hand did not meet.
    EXPECT_EQ(arms[0].arrivals % 2, 0);
    EXPECT_EQ(arms[1].arrivals % 2, 0);
    std::ostringstream what;
    what << "worst " << worst << ", longest bone " << longest;
    RecordProperty("worst", what.str());
  }
}

class HandReachTest : public match_test::MatchTest {};

TEST_F(HandReachTest, BetweenMovesEachHeadTurnsToTheBoardWhoseTurnItIs) {
  Open(5);
  Begin(PlayerGender::Male, true);
  // Held between moves, so only the turn changes.
  Match().state = BoardManager::State::IgnoreInput;
  const CharacterPose& boy = support::Must(
      support::Must(Match().maleCharacter.get()).sceneObject().GetComponent<CharacterPose>());
  const CharacterPose& girl = support::Must(
      support::Must(Match().femaleCharacter.get()).sceneObject().GetComponent<CharacterPose>());
  auto settle = [&] {
    for (int i = 0; i < 120; ++i) {
      const engine::Vector2 before = boy.glance();
      Tick();
      if (i > 10 && boy.glance() == before) return true;
    }
    return false;
  };
  Match().currentPlayer = PlayerGender::Male;
  ASSERT_TRUE(settle());
  const engine::Vector2 boyOnHisTurn = boy.glance(), girlOnHisTurn = girl.glance();
  Match().currentPlayer = PlayerGender::Female;
  Tick();
  // Turning asks for frames, so the app draws the glance.
  EXPECT_TRUE(running->NeedsFrame());
  ASSERT_TRUE(settle());
  const engine::Vector2 boyOnHerTurn = boy.glance(), girlOnHerTurn = girl.glance();
  // On its own turn each looks down at its own board, nearer; on the other's, up the table.
  EXPECT_GT(boyOnHisTurn.x, boyOnHerTurn.x + 5.0f);
  EXPECT_GT(girlOnHerTurn.x, girlOnHisTurn.x + 5.0f);
  // The boards lie straight ahead: barely a turn aside.
  for (engine::Vector2 g : {boyOnHisTurn, boyOnHerTurn, girlOnHisTurn, girlOnHerTurn}) {
    EXPECT_LT(std::abs(g.y), 10.0f);
  }
  // The board holds still; turned in his seat, he looks back to it all the same.
  engine::Transform& seat = boy.transform();
  seat.SetLocalRotation(engine::AngleAxis(15.0f, engine::vec3::up) * seat.localRotation());
  ASSERT_TRUE(settle());
  EXPECT_GT(std::abs(boy.glance().y - boyOnHerTurn.y), 10.0f);
}

}  // namespace
