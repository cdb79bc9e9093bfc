// The checks the monkey and the soak rely on: each broken rule is seen, and a sound match
// breaks none.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/board/board.h"
#include "game/board/board_column.h"
#include "game/levels/level_manager.h"
#include "game/match/board_manager.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_panel.h"
#include "tools/sim/game_invariants.h"
#include "tools/sim/headless_game.h"
#include "tools/sim/match_bot.h"

namespace {

struct Breakage {
  const char* name;
  std::function<void()> breakIt;
  const char* fault;  // a fragment of the description
};

BoardManager& Match() {
  return *BoardManager::Instance;
}
BoardColumn& Column(std::size_t i) {
  return *Match().PlayerBoard()->columns.at(i);
}

// A match on the user's turn, every rule holding.
void ReachTheUsersTurn(HeadlessGame& game, GameInvariants& rules) {
  for (int i = 0; i < 60 * 30 && !UserTurnWaits(); ++i) {
    game.Tick();
    ASSERT_EQ(rules.Check(), std::nullopt);
  }
  ASSERT_TRUE(UserTurnWaits());
}

TEST(GameInvariants, EachBrokenRuleIsSeen) {
  const Breakage cases[] = {
      {"an empty slot", [] { Column(0).tiles[1] = nullptr; }, "holds no tile"},
      {"a tile in two slots", [] { Column(0).tiles[0] = Column(1).tiles[0]; }, "in two slots"},
      {"a tile lost", [] { Column(0).tiles[2] = Match().currentTile; },
       "while tile 'MaleTile' is on its way"},
      {"no current tile", [] { Match().currentTile.Reset(); }, "lost its current tile"},
      {"an error line", [] { engine::Log::Error("a fault"); }, "an error was logged: a fault"},
      {"a screen over the turn",
       [] {
         UIPanel& result = *UIManager::Instance->levelWinPanel;
         result.isOpen = true;
         result.sceneObject().SetActive(true);
       },
       "while the result is open"},
      {"progress lost", [] { engine::Prefs::SetInt(LevelManager::kLevelKey, 1); },
       "the saved level went back from 2 to 1"},
  };
  for (const Breakage& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessGame game(2, PlayerGender::Male, 5);
    GameInvariants rules(game.log());
    ReachTheUsersTurn(game, rules);
    c.breakIt();
    const std::optional<std::string> fault = rules.Check();
    ASSERT_TRUE(fault);
    EXPECT_NE(fault->find(c.fault), std::string::npos) << *fault;
  }
}

// The player's own reset takes the progress back to the start, and that is no loss.
TEST(GameInvariants, AResetOfTheProgressIsNoLoss) {
  HeadlessGame game(2, PlayerGender::Male, 5);
  GameInvariants rules(game.log());
  ReachTheUsersTurn(game, rules);
  LevelManager::Instance->ResetProgress();
  EXPECT_EQ(rules.Check(), std::nullopt);
  engine::Prefs::SetInt(LevelManager::kLevelKey, 0);  // but a loss after it still counts
  EXPECT_NE(rules.Check(), std::nullopt);
}

// A match that stops taking input is a fault after half a minute of game time, not before.
TEST(GameInvariants, AGameThatTakesNoInputIsSeenAfterHalfAMinute) {
  HeadlessGame game(2, PlayerGender::Male, 5);
  GameInvariants rules(game.log());
  ReachTheUsersTurn(game, rules);
  Match().state = BoardManager::State::IgnoreInput;
  std::optional<std::string> fault;
  int frames = 0;
  for (; frames < 60 * 40 && !fault; ++frames) {
    game.Tick();
    fault = rules.Check();
  }
  ASSERT_TRUE(fault);
  EXPECT_NE(fault->find("took no input"), std::string::npos) << *fault;
  const double seconds = frames * HeadlessGame::kFrame;
  EXPECT_GE(seconds, GameInvariants::kStuckSeconds);
  EXPECT_LE(seconds, GameInvariants::kStuckSeconds + 1.0);
}

// A sheet of the interface left over the board, with nothing on it to tap, shuts the player out
// although the turn waits: that too is a game that takes no input.
TEST(GameInvariants, ACoverOverTheBoardWithNothingToTapIsSeen) {
  HeadlessGame game(2, PlayerGender::Male, 5);
  GameInvariants rules(game.log());
  ReachTheUsersTurn(game, rules);
  engine::SceneObject& cover =
      engine::CreateObject("cover", &UIManager::Instance->uiCanvas->transform());
  cover.AddComponent<engine::RectTransform>().SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  cover.AddComponent<engine::Image>();
  EXPECT_FALSE(ABoardColumnCanBeTapped());
  std::optional<std::string> fault;
  for (int i = 0; i < 60 * 40 && !fault; ++i) {
    game.Tick();
    fault = rules.Check();
  }
  ASSERT_TRUE(fault);
  EXPECT_NE(fault->find("took no input"), std::string::npos) << *fault;
}

// A whole match by the bot, with its highlights, claims and game over, breaks no rule.
TEST(GameInvariants, AWholeMatchKeepsEveryRule) {
  HeadlessGame game(3, PlayerGender::Female, 9);
  GameInvariants rules(game.log());
  MatchBot bot;
  for (int i = 0; i < 60 * 60 * 10 && !game.over(); ++i) {
    bot.Act();
    game.Tick();
    ASSERT_EQ(rules.Check(), std::nullopt);
  }
  EXPECT_TRUE(game.over());
  EXPECT_GT(rules.waitingFrames(), 0);
}

}  // namespace
