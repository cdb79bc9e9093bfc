// The user's moves from the keyboard: the same taps a finger makes, at the same places.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "game/board/board.h"
#include "game/board/board_column.h"
#include "game/match/board_manager.h"
#include "game/presentation/camera_controller.h"
#include "game/ui/ui_manager.h"
#include "tests/support/must.h"
#include "tools/sim/button_press.h"
#include "tools/sim/headless_game.h"
#include "tools/sim/match_bot.h"

namespace {

bool WaitingForTheUser() {
  const BoardManager* match = BoardManager::Instance.get();
  return match && match->enabled() && match->IsPlayerTurn() &&
         match->state == BoardManager::State::WaitingForPlayerInput && match->currentTile;
}

void PressKey(engine::Key key) {
  engine::Inputs().PushKeyDown(key);
  engine::Inputs().PushKeyUp(key);
}

// The user's columns from the left as the user sees them.
std::vector<const BoardColumn*> ColumnsFromTheLeft() {
  const BoardManager& match = support::Must(BoardManager::Instance.get());
  const engine::Camera& camera = support::Must(CameraController::Instance->mainCam.get());
  std::vector<const BoardColumn*> columns;
  for (const auto& c : support::Must(match.PlayerBoard()).columns) columns.push_back(c.get());
  const auto x = [&camera](const BoardColumn* c) {
    return camera.WorldToScreenPoint(c->transform().TransformPoint(c->boxCollider->center)).x;
  };
  std::sort(columns.begin(), columns.end(),
            [&x](const BoardColumn* a, const BoardColumn* b) { return x(a) < x(b); });
  return columns;
}

// A number key puts the tile in hand into the user's column of that number, from the left; a
// number beyond the columns does nothing, and neither does a key while the match is not
// waiting on the user.
TEST(KeyboardPlay, ANumberKeyInsertsIntoThatColumnFromTheLeft) {
  for (int wanted : {1, 2}) {
    HeadlessGame game(2, PlayerGender::Male, 3);
    for (int i = 0; i < 60 * 30 && !WaitingForTheUser(); ++i) game.Tick();
    ASSERT_TRUE(WaitingForTheUser());
    const Tile* inHand = BoardManager::Instance->currentTile.get();

    PressKey(engine::Key::Digit9);  // no ninth column
    for (int i = 0; i < 10; ++i) game.Tick();
    ASSERT_TRUE(WaitingForTheUser()) << "a key for no column made a move";

    const std::vector<const BoardColumn*> columns = ColumnsFromTheLeft();
    ASSERT_GE(columns.size(), 2u);
    PressKey(wanted == 1 ? engine::Key::Digit1 : engine::Key::Digit2);
    for (int i = 0; i < 2 && WaitingForTheUser(); ++i) game.Tick();
    EXPECT_FALSE(WaitingForTheUser()) << "the key made no move";
    for (int i = 0; i < 120; ++i) game.Tick();
    const BoardColumn& chosen = *columns[static_cast<std::size_t>(wanted - 1)];
    ASSERT_FALSE(chosen.tiles.empty());
    EXPECT_EQ(chosen.tiles.front().get(), inHand) << "column " << wanted;
  }
}

// Space claims the item the user got: a whole match in which every claim is made with the key,
// pressed again now and then as a player would while the item is still on its way.
TEST(KeyboardPlay, SpaceClaimsTheItemWhileTheClaimButtonShows) {
  HeadlessGame game(2, PlayerGender::Male, 8);
  MatchBot bot;
  int claimsShown = 0;
  int framesShown = 0;
  for (int i = 0; i < 60 * 180 && !game.over(); ++i) {
    const UIManager* ui = UIManager::Instance.get();
    if (ui && button_press::CanPress(ui->claimItemButton)) {
      if (framesShown++ == 0) ++claimsShown;
      if (framesShown % 30 == 1) PressKey(engine::Key::Space);
      ASSERT_LT(framesShown, 60 * 10) << "the claim button stayed for ten seconds";
    } else {
      framesShown = 0;
      bot.Act();
    }
    game.Tick();
  }
  EXPECT_TRUE(game.over());
  EXPECT_GT(claimsShown, 0) << "the user never got an item to claim";
}

}  // namespace
