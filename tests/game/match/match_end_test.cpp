#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/fx/particle_system.h"
#include "game/presentation/character.h"
#include "tests/game/match/match_fixture.h"

namespace {

using match_test::MatchTest;

bool ConfettiPlaying() {
  const engine::SceneObject* confetti = engine::FindObject("ConfettiBlast");
  const auto* system = confetti ? confetti->GetComponent<engine::ParticleSystem>() : nullptr;
  return system && system->isPlaying();
}

const std::vector<std::string>& Triggers(const Character* character) {
  return character->anim->triggerHistory();
}

// One reaction of the kind `prefix`, and nothing else.
void ExpectOneReaction(const std::vector<std::string>& triggers, const std::string& prefix) {
  ASSERT_EQ(triggers.size(), 1u) << prefix;
  EXPECT_EQ(triggers[0].substr(0, prefix.size()), prefix) << triggers[0];
}

class MatchEndTest : public MatchTest {
 protected:
  struct Case {
    PlayerGender user;
    bool win;
  };
  static constexpr Case kCases[] = {{PlayerGender::Male, true},
                                    {PlayerGender::Female, true},
                                    {PlayerGender::Male, false},
                                    {PlayerGender::Female, false}};

  // Opens a match in which the first move completes the board of whoever makes it: the user's
  // on a win, the computer's on a loss. Returns the mover's rig.
  const engine::Rig& OneMoveFromTheEnd(const Case& c) {
    Open(5);
    Begin(c.user, /*userFirst=*/c.win);
    Board& board = c.win ? *Match().PlayerBoard() : *Match().EnemyBoard();
    OneMoveFromComplete(board, 0, /*wholeBoard=*/true);
    if (c.win) Click(*board.columns[0]);
    const bool boy = c.win == (c.user == PlayerGender::Male);
    return boy ? *Match().maleRig : *Match().femaleRig;
  }
};

TEST_F(MatchEndTest, TheWinnerCheersTheLoserIsAngryBeforeGameOverAndOnlyAWinHasConfetti) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << (c.user == PlayerGender::Male ? "boy" : "girl")
                                    << (c.win ? " wins" : " loses"));
    OneMoveFromTheEnd(c);
    std::vector<std::string> ourAtGameOver, theirsAtGameOver;
    bool confettiAtGameOver = false;
    flow->onGameOver = [&](bool) {
      ourAtGameOver = Triggers(Match().ourCharacter());
      theirsAtGameOver = Triggers(Match().enemyCharacter());
      confettiAtGameOver = ConfettiPlaying();
    };
    ASSERT_TRUE(TickUntil([&] { return !flow->results->empty(); }, 300));
    EXPECT_EQ(*flow->results, std::vector<bool>{c.win});
    EXPECT_FALSE(Match().enabled());
    // Both reactions have begun by the time the game flow hears of the end.
    ExpectOneReaction(ourAtGameOver, c.win ? "happy" : "angry");
    ExpectOneReaction(theirsAtGameOver, c.win ? "angry" : "happy");
    EXPECT_EQ(confettiAtGameOver, c.win);
    Tick(60);  // the last move winds down
    EXPECT_EQ(ConfettiPlaying(), c.win);
    EXPECT_EQ(Triggers(Match().ourCharacter()).size(), 1u);
    EXPECT_EQ(Triggers(Match().enemyCharacter()).size(), 1u);
  }
}

// The reactions let go of the mover's hand; when the pushed-out tile lands, the hand goes home
// without reaching out again.
TEST_F(MatchEndTest, AfterTheReactionsTheHandStaysReleased) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << (c.user == PlayerGender::Male ? "boy" : "girl")
                                    << (c.win ? " wins" : " loses"));
    const engine::Rig& rig = OneMoveFromTheEnd(c);
    ASSERT_TRUE(TickUntil([&] { return !flow->results->empty(); }, 300));
    EXPECT_EQ(rig.weight(), 1.0f);  // on the pushed-out tile
    int releasedAt = -1;
    float reachedAgain = 0.0f;  // the most weight the rig takes on once it has let go
    for (int frame = 1; frame <= 90; ++frame) {
      Tick();
      if (releasedAt >= 0) reachedAgain = std::max(reachedAgain, rig.weight());
      if (releasedAt < 0 && rig.weight() == 0.0f) releasedAt = frame;
    }
    EXPECT_GE(releasedAt, 0);
    EXPECT_LE(releasedAt, 7);  // a tenth of a second, and a frame of slack
    EXPECT_EQ(reachedAgain, 0.0f);
  }
}

// The move that ends the match is over when the end is raised: its tile still comes to rest at
// the centre and the scene shows the core's last turn, but no move is awaited and the record
// takes no move.
TEST_F(MatchEndTest, TheLastMoveAwaitsNoMoveAndRecordsNothing) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << (c.user == PlayerGender::Male ? "boy" : "girl")
                                    << (c.win ? " wins" : " loses"));
    OneMoveFromTheEnd(c);
    std::size_t recorded = 0;
    flow->onGameOver = [&](bool) { recorded = Match().recorder.record().moves.size(); };
    ASSERT_TRUE(TickUntil([&] { return !flow->results->empty(); }, 300));
    EXPECT_TRUE(Match().core().over());
    EXPECT_EQ(Match().core().userWon(), c.win);
    Tick(90);
    EXPECT_LT(engine::Distance(Match().currentTile->transform().position(), {0, 0, 0}), 1e-4f);
    EXPECT_FALSE(Waiting());
    EXPECT_EQ(Match().IsPlayerTurn(), Match().core().userTurn());
    EXPECT_EQ(Match().recorder.record().moves.size(), recorded);
    EXPECT_EQ(Match().ShownTurn(), BoardManager::Turn::Nobody);
  }
}

TEST_F(MatchEndTest, WithoutAGameFlowTheMatchStillEndsAndSaysSo) {
  OneMoveFromTheEnd({PlayerGender::Male, true});
  GameManager::Instance.Reset();
  ASSERT_TRUE(TickUntil([&] { return !Match().enabled(); }, 300));
  Tick(60);
  EXPECT_TRUE(flow->results->empty());
  ExpectOneReaction(Triggers(Match().ourCharacter()), "happy");
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);  // the highlight and the result
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "no game flow"), 2u);
}

}  // namespace
