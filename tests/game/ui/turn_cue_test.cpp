// The turn cue through whole matches, played as a player plays them: after every landing it names
// the player who holds the turn, at that player's side, and lights that player's tray; it is gone
// once the match ends; a tap on the user's board in the computer's turn shakes it.
#include "game/ui/turn_cue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/input_system.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/board/board.h"
#include "game/board/tile.h"
#include "game/levels/content_store.h"
#include "game/levels/level_manager.h"
#include "game/match/board_manager.h"
#include "game/match/game_manager.h"
#include "game/presentation/character.h"
#include "game/presentation/held_tile_stand.h"
#include "game/presentation/turn_light.h"
#include "game/ui/ui_manager.h"
#include "tests/game/analytics/memory_clients.h"
#include "tests/support/must.h"
#include "tests/support/shipped_game.h"
#include "tools/sim/button_press.h"
#include "tools/sim/match_bot.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
using Turn = BoardManager::Turn;

class TurnCueTest : public ::testing::Test {
 protected:
  void TearDown() override {
    running.reset();
    content.reset();
  }
  void Open(int level, PlayerGender gender, std::uint64_t seed) {
    TearDown();
    engine::EngineConfig config;
    config.randomSeed = seed;
    running.emplace(config);
    content = support::StartShippedGame(*running);
    ASSERT_TRUE(content);
    LevelManager::Instance->SetCurrentLevel(level);
    LevelManager::Instance->LoadCurrentLevel();
    UIManager& ui = support::Must(UIManager::Instance.get());
    const auto& card = gender == PlayerGender::Male ? ui.selectBoyButton : ui.selectGirlButton;
    ASSERT_TRUE(TickUntil([&] { return GameManager::Instance && button_press::CanPress(card); }));
    button_press::PressIfShown(card);
  }
  bool TickUntil(const std::function<bool()>& done, int frames = 900) {
    for (int i = 0; i < frames && !done(); ++i) running->Tick(kFrame);
    return done();
  }
  TurnCue& Cue() { return support::Must(UIManager::Instance->turnCue.get()); }
  const TurnLight& Light() {
    return support::Must(BoardManager::Instance->GetComponent<TurnLight>());
  }
  const HeldTileStand& Stand() {
    return support::Must(BoardManager::Instance->GetComponent<HeldTileStand>());
  }

  analytics_test::UsingMemoryClients clients;
  std::unique_ptr<ContentStore> content;
  std::optional<engine::Engine> running;
};

// Checks the cue at every landing of whole matches; both sides, both cards, small and large boards.
TEST_F(TurnCueTest, NamesAndLightsTheMoverAfterEveryLandingAndGoesAtTheEnd) {
  struct Case {
    int level;
    PlayerGender gender;
    std::uint64_t seed;
  };
  int landings = 0, kept = 0, computerTurns = 0;
  for (const Case& c : {Case{1, PlayerGender::Male, 3}, Case{3, PlayerGender::Female, 5},
                        Case{12, PlayerGender::Male, 7}, Case{7, PlayerGender::Female, 11}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    Open(c.level, c.gender, c.seed);
    const BoardManager& match = support::Must(BoardManager::Instance.get());
    const std::string computer = c.gender == PlayerGender::Male ? "Mia" : "Leo";
    MatchBot bot;
    bool wasWaiting = false;
    std::optional<bool> lastUser;
    bool over = false;
    GameManager::Instance->OnLevelComplete.AddListener([&over](bool) { over = true; });
    for (int frame = 0; frame < 60 * 60 * 20 && !over; ++frame) {
      bot.Act();
      running->Tick(kFrame);
      const bool waiting = match.state == BoardManager::State::WaitingForPlayerInput;
      if (waiting && !wasWaiting) {
        ++landings;
        const bool user = match.IsPlayerTurn();
        kept += lastUser && *lastUser == user ? 1 : 0;
        computerTurns += user ? 0 : 1;
        lastUser = user;
        EXPECT_EQ(Cue().shown(), user ? Turn::User : Turn::Computer);
        EXPECT_TRUE(Cue().pill->sceneObject().activeInHierarchy());
        EXPECT_EQ(Cue().label->text(), user ? "Your turn" : computer + "'s turn");
        const TurnCue::Place& place = user ? Cue().userPlace : Cue().computerPlace;
        EXPECT_EQ(Cue().pill->anchorMin(), place.anchor);
        EXPECT_EQ(Cue().pillImage->color, place.color);
      }
      wasWaiting = waiting;
    }
    ASSERT_TRUE(over) << "the match did not end";
    running->Tick(kFrame);
    EXPECT_EQ(Cue().shown(), Turn::Nobody);
    EXPECT_FALSE(Cue().pill->sceneObject().activeSelf());
    TickUntil([&] { return Light().userLight() == 0.0f && Light().computerLight() == 0.0f; }, 60);
    EXPECT_EQ(Light().userLight(), 0.0f);
    EXPECT_EQ(Light().computerLight(), 0.0f);
  }
  EXPECT_GT(landings, 20);
  EXPECT_GT(kept, 0) << "no move kept the turn: that path went untested";
  EXPECT_GT(computerTurns, 0);
}

// The light takes the mover's tray and character and leaves the other side within its fade
// time (one frame's slack), and the tile in hand is held out to the mover's board.
TEST_F(TurnCueTest, TheMoversSideIsLitAndTheTileInHandHeldOutToIt) {
  for (const PlayerGender gender : {PlayerGender::Male, PlayerGender::Female}) {
    Open(3, gender, 5);
    const BoardManager& match = support::Must(BoardManager::Instance.get());
    ASSERT_TRUE(TickUntil([&] { return match.ourCharacter() && match.enemyCharacter(); }));
    running->Tick(kFrame);
    // Before the first move nobody is lit: every part shows the colour it was made with.
    auto firstPart = [](const Character* who) -> const engine::MeshRenderer& {
      std::vector<engine::MeshRenderer*> parts;
      support::Must(who).sceneObject().GetComponentsInChildren(parts);
      return support::Must(parts.empty() ? nullptr : parts.front());
    };
    const engine::MeshRenderer& userPart = firstPart(match.ourCharacter());
    const engine::MeshRenderer& computerPart = firstPart(match.enemyCharacter());
    const engine::Color userRest = userPart.color, computerRest = computerPart.color;
    ASSERT_TRUE(TickUntil([&] { return match.ShownTurn() != Turn::Nobody; }));
    const float slowest = std::max(Light().fadeSeconds, Stand().riseSeconds);
    const int settle = static_cast<int>(static_cast<double>(slowest) / kFrame) + 1;
    for (int i = 0; i < settle; ++i) running->Tick(kFrame);
    const bool user = match.ShownTurn() == Turn::User;
    EXPECT_EQ(Light().userLight(), user ? 1.0f : 0.0f);
    EXPECT_EQ(Light().computerLight(), user ? 0.0f : 1.0f);
    const engine::Color userLit =
        Light().CharacterColor(userRest, user ? 1.0f : 0.0f, user ? 0.0f : 1.0f);
    const engine::Color computerLit =
        Light().CharacterColor(computerRest, user ? 0.0f : 1.0f, user ? 1.0f : 0.0f);
    EXPECT_EQ(userPart.color, userLit);
    EXPECT_EQ(computerPart.color, computerLit);
    const engine::Color& brighter = user ? userPart.color : computerPart.color;
    const engine::Color& darker = user ? computerPart.color : userPart.color;
    EXPECT_GT(brighter.r + brighter.g + brighter.b, (user ? userRest : computerRest).r +
                                                        (user ? userRest : computerRest).g +
                                                        (user ? userRest : computerRest).b);
    EXPECT_LT(darker.r + darker.g + darker.b, (user ? computerRest : userRest).r +
                                                  (user ? computerRest : userRest).g +
                                                  (user ? computerRest : userRest).b);
    // The user's board lies towards -z, the computer's towards +z.
    const Tile& inHand = support::Must(match.currentTile.get());
    const float held =
        support::Must(inHand.stand.get()).position().z - inHand.transform().position().z;
    EXPECT_EQ(Stand().presented(), user ? 1.0f : -1.0f);
    EXPECT_EQ(held < 0.0f, user) << "held out by " << held;
    EXPECT_GT(std::abs(held), 0.2f);
  }
}

// Once a move starts, the tile in hand settles back onto itself before the hand can arrive, so the
// hand meets the tile it shows.
TEST_F(TurnCueTest, TheHeldOutTileSettlesBeforeTheHandArrives) {
  Open(3, PlayerGender::Male, 5);
  const BoardManager& match = support::Must(BoardManager::Instance.get());
  MatchBot bot;
  int moves = 0;
  for (int frame = 0; frame < 60 * 120 && moves < 6; ++frame) {
    const bool waiting = match.state == BoardManager::State::WaitingForPlayerInput;
    if (match.IsPlayerTurn()) bot.Act();
    running->Tick(kFrame);
    if (!waiting || match.state == BoardManager::State::WaitingForPlayerInput) continue;
    ++moves;
    const Tile& moving = support::Must(match.currentTile.get());
    // The hand takes 0.3 s to reach the tile: the stand must be down a frame before that.
    for (int i = 0; i < 17; ++i) running->Tick(kFrame);
    ASSERT_EQ(match.currentTile.get(), &moving) << "the tile left the hand before the reach ended";
    EXPECT_EQ(Stand().presented(), 0.0f);
    EXPECT_EQ(support::Must(moving.stand.get()).localPosition(), engine::Vector3{0.0f});
  }
  EXPECT_EQ(moves, 6);
}

// A tap on the user's board while the computer holds the turn is answered by a shake; in the
// user's own turn the same tap is a move and shakes nothing.
TEST_F(TurnCueTest, ATapInTheComputersTurnShakesTheCue) {
  Open(3, PlayerGender::Female, 5);
  const BoardManager& match = support::Must(BoardManager::Instance.get());
  MatchBot bot;
  ASSERT_TRUE(TickUntil(
      [&] {
        if (match.ShownTurn() == Turn::Computer) return true;
        bot.Act();
        return false;
      },
      60 * 120));
  const int before = Cue().shakes();
  const BoardColumn& column = *support::Must(match.PlayerBoard()).columns.front();
  engine::Inputs().PushPointerDown(MatchBot::ScreenPointOf(column));
  engine::Inputs().PushPointerUp(MatchBot::ScreenPointOf(column));
  running->Tick(kFrame);
  EXPECT_EQ(Cue().shakes(), before + 1);
  running->Tick(kFrame);
  EXPECT_NE(Cue().pill->anchoredPosition(), Cue().computerPlace.offset) << "it did not move";
}

}  // namespace
