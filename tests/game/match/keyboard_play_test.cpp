// The user's moves from the keyboard: the same taps a finger makes, at the same places.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/ui/button_focus.h"
#include "game/board/board.h"
#include "game/board/board_column.h"
#include "game/board/tile.h"
#include "game/match/board_manager.h"
#include "game/match/keyboard_play.h"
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

KeyboardPlay& Keys() {
  return support::Must(
      support::Must(engine::FindObject("GameManager")).GetComponent<KeyboardPlay>());
}

bool HighlightShows() {
  const engine::SceneObject* plate = Keys().columnHighlight.get();
  return plate && plate->activeInHierarchy();
}

// Where the highlight lies, across the board: under the column it highlights.
float HighlightX() {
  return support::Must(Keys().columnHighlight.get()).transform().position().x;
}
float CentreX(const BoardColumn& column) {
  return column.transform().TransformPoint(column.boxCollider->center).x;
}

void TickUntilTheUsersMove(HeadlessGame& game) {
  for (int i = 0; i < 60 * 30 && !WaitingForTheUser(); ++i) game.Tick();
  ASSERT_TRUE(WaitingForTheUser());
}

void Press(HeadlessGame& game, engine::Key key) {
  PressKey(key);
  game.Tick();
}

// The arrows walk the highlight over the user's columns and stop at the ends; it lies under the
// column it names, gives way to the focus ring, and a number key takes it to its column too.
TEST(KeyboardPlay, TheArrowsMoveTheHighlightAndStopAtTheEnds) {
  HeadlessGame game(12, PlayerGender::Male, 3);  // five columns
  TickUntilTheUsersMove(game);
  const std::vector<const BoardColumn*> columns = ColumnsFromTheLeft();
  ASSERT_EQ(columns.size(), 5u);
  EXPECT_FALSE(HighlightShows()) << "shown before the keys were used";

  Press(game, engine::Key::Left);
  EXPECT_TRUE(HighlightShows());
  EXPECT_EQ(Keys().highlightedColumn(), 0);
  EXPECT_NEAR(HighlightX(), CentreX(*columns[0]), 1e-4f);
  const std::vector<int> expected = {1, 2, 3, 4, 4, 4};
  for (int want : expected) {
    Press(game, engine::Key::Right);
    EXPECT_EQ(Keys().highlightedColumn(), want);
  }
  EXPECT_NEAR(HighlightX(), CentreX(*columns[4]), 1e-4f);
  Press(game, engine::Key::Left);
  EXPECT_EQ(Keys().highlightedColumn(), 3);
  EXPECT_NEAR(HighlightX(), CentreX(*columns[3]), 1e-4f);
  EXPECT_TRUE(WaitingForTheUser()) << "an arrow made a move";

  // Tab puts the keys on the buttons: the highlight gives way to the focus ring, and an arrow
  // takes them back.
  Press(game, engine::Key::Tab);
  ASSERT_TRUE(engine::InterfaceFocus().shown());
  EXPECT_FALSE(HighlightShows());
  Press(game, engine::Key::Right);
  EXPECT_FALSE(engine::InterfaceFocus().shown());
  EXPECT_TRUE(HighlightShows());
  // Space too, and it drops nothing into a column the ring hid.
  Press(game, engine::Key::Tab);
  ASSERT_TRUE(engine::InterfaceFocus().shown());
  Press(game, engine::Key::Space);
  EXPECT_FALSE(engine::InterfaceFocus().shown());
  EXPECT_TRUE(HighlightShows());
  game.Tick();
  EXPECT_TRUE(WaitingForTheUser()) << "Space dropped the tile into a hidden column";

  Press(game, engine::Key::Digit2);
  EXPECT_EQ(Keys().highlightedColumn(), 1);
}

struct ColumnItems {
  std::vector<std::vector<std::string>> columns;
  friend bool operator==(const ColumnItems&, const ColumnItems&) = default;
};

// Each of the user's columns from the left: its tiles' items from the near end, face up or not.
ColumnItems UserBoard(const HeadlessGame& game) {
  ColumnItems out;
  for (const BoardColumn* column : ColumnsFromTheLeft()) {
    auto& items = out.columns.emplace_back();
    for (const auto& ref : column->tiles) {
      const Tile& tile = support::Must(ref.get());
      std::string item(tile.TileData() ? game.content().IdOf(tile.TileData()) : "empty");
      items.push_back(item + (tile.UpsideDown() ? "-" : "+"));
    }
  }
  return out;
}

// Enter drops the tile into the highlighted column, and the board comes out just as after a
// finger's tap there. The first Enter, before the highlight was seen, only shows it.
TEST(KeyboardPlay, EnterDropsIntoTheHighlightedColumnAsATapThereWould) {
  constexpr std::size_t kColumn = 2;
  ColumnItems byKeys;
  {
    HeadlessGame game(12, PlayerGender::Male, 3);
    TickUntilTheUsersMove(game);
    const Tile* inHand = BoardManager::Instance->currentTile.get();
    Press(game, engine::Key::Return);
    for (int i = 0; i < 10; ++i) game.Tick();
    ASSERT_TRUE(WaitingForTheUser()) << "the first Enter made a move before the highlight showed";
    EXPECT_TRUE(HighlightShows());
    Press(game, engine::Key::Right);
    Press(game, engine::Key::Right);
    Press(game, engine::Key::Return);
    game.Tick();
    EXPECT_FALSE(WaitingForTheUser()) << "Enter made no move";
    EXPECT_FALSE(HighlightShows()) << "shown while the move is under way";
    for (int i = 0; i < 120; ++i) game.Tick();
    EXPECT_EQ(ColumnsFromTheLeft()[kColumn]->tiles.front().get(), inHand);
    byKeys = UserBoard(game);
  }
  HeadlessGame game(12, PlayerGender::Male, 3);
  TickUntilTheUsersMove(game);
  for (int i = 0; i < 13; ++i) game.Tick();  // the same frames as the keys took
  engine::Click(engine::Inputs(), MatchBot::ScreenPointOf(*ColumnsFromTheLeft()[kColumn]));
  for (int i = 0; i < 122; ++i) game.Tick();
  EXPECT_EQ(UserBoard(game), byKeys);
}

// While the computer plays, the highlight hides and the arrows and Enter do nothing; it comes
// back where it was when the user may move again.
TEST(KeyboardPlay, TheArrowsDoNothingOnTheComputersTurn) {
  HeadlessGame game(12, PlayerGender::Male, 3);
  TickUntilTheUsersMove(game);
  Press(game, engine::Key::Right);
  // The user's moves go round the columns with the number keys (one column alone would hand the
  // same tiles back and forth), and Space claims what the user gets.
  constexpr std::array<engine::Key, 5> kNumbers{engine::Key::Digit1, engine::Key::Digit2,
                                                engine::Key::Digit3, engine::Key::Digit4,
                                                engine::Key::Digit5};
  std::size_t moves = 0;
  int column = -1;
  for (int i = 0; i < 60 * 60 && !game.over(); ++i) {
    const BoardManager& match = support::Must(BoardManager::Instance.get());
    if (!match.IsPlayerTurn()) {
      if (column < 0) column = Keys().highlightedColumn();
      EXPECT_EQ(Keys().highlightedColumn(), column) << "an arrow moved it on the computer's turn";
      EXPECT_FALSE(HighlightShows()) << "shown on the computer's turn";
      PressKey(column < 2 ? engine::Key::Right : engine::Key::Left);  // away from an end
      PressKey(engine::Key::Return);
    } else if (column >= 0 && WaitingForTheUser()) {
      break;
    } else if (WaitingForTheUser()) {
      PressKey(kNumbers[moves++ % kNumbers.size()]);
    } else {
      PressKey(engine::Key::Space);
    }
    game.Tick();
  }
  ASSERT_GE(column, 0) << "the computer never had a turn";
  ASSERT_TRUE(WaitingForTheUser());
  game.Tick();
  EXPECT_EQ(Keys().highlightedColumn(), column);
  EXPECT_TRUE(HighlightShows());
}

}  // namespace
