// The game's screens from the keyboard: Tab walks the buttons a finger could tap, Enter taps.
#include "game/ui/keyboard_focus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/input/input_system.h"
#include "engine/ui/button.h"
#include "engine/ui/button_focus.h"
#include "game/match/board_manager.h"
#include "game/scenes/game_scenes.h"
#include "game/ui/ui_manager.h"
#include "tests/support/must.h"
#include "tools/sim/button_press.h"
#include "tools/sim/headless_game.h"

namespace {

class KeyboardFocusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameScenes(session.content());
    engine.scenes().LoadNow(kFirstScene);
    for (int i = 0; i < 600 && !ChoiceShows(); ++i) Tick();
    ASSERT_TRUE(ChoiceShows()) << "the gender choice did not show";
    for (int i = 0; i < 90; ++i) Tick();  // the cards settle
  }
  static bool ChoiceShows() {
    const UIManager* ui = UIManager::Instance.get();
    return ui && button_press::CanPress(ui->selectBoyButton) &&
           button_press::CanPress(ui->selectGirlButton);
  }
  void Tick() { engine.Tick(HeadlessGame::kFrame); }
  void Press(engine::Key key, bool shift = false) {
    engine::InputSystem& input = engine::Inputs();
    if (shift) input.PushKeyDown(engine::Key::Shift);
    input.PushKeyDown(key);
    input.PushKeyUp(key);
    Tick();
    if (shift) input.PushKeyUp(engine::Key::Shift);
  }
  static const engine::Button* Focused() { return engine::InterfaceFocus().focused(); }
  static UIManager& Ui() { return support::Must(UIManager::Instance.get()); }

  HeadlessSession session;
  engine::Engine& engine = session.engine();
};

// Left to right over the two cards and round again; Shift+Tab goes back. Nothing under the
// frosted choice (the in-game panel's home button) is reached.
TEST_F(KeyboardFocusTest, TabGoesOverTheCardsFromTheLeftAndShiftTabBack) {
  std::vector<const engine::Button*> seen;
  for (int i = 0; i < 3; ++i) {
    Press(engine::Key::Tab);
    seen.push_back(Focused());
  }
  const engine::Button* boy = Ui().selectBoyButton.get();
  const engine::Button* girl = Ui().selectGirlButton.get();
  EXPECT_EQ(seen, (std::vector<const engine::Button*>{boy, girl, boy}));
  Press(engine::Key::Tab, true);
  EXPECT_EQ(Focused(), girl);
  EXPECT_TRUE(engine::InterfaceFocus().shown());
}

// Enter on the girl's card chooses the girl, as a tap on it does; the choice closes, and the
// focus goes with it rather than landing on a button of the match.
TEST_F(KeyboardFocusTest, EnterChoosesTheFocusedCardAndTheFocusGoesWithTheChoice) {
  Press(engine::Key::Tab);
  Press(engine::Key::Tab);
  ASSERT_EQ(Focused(), Ui().selectGirlButton.get());
  Press(engine::Key::Return);
  for (int i = 0; i < 240 && !BoardManager::Instance; ++i) Tick();
  for (int i = 0; i < 120; ++i) Tick();
  const BoardManager& match = support::Must(BoardManager::Instance.get());
  EXPECT_EQ(match.OurPlayer(), PlayerGender::Female);
  EXPECT_EQ(Focused(), nullptr);
  EXPECT_FALSE(engine::InterfaceFocus().shown());
}

// Without Tab first, Enter presses nothing: no card is chosen behind the player's back.
TEST_F(KeyboardFocusTest, EnterWithoutAVisibleFocusPressesNothing) {
  Press(engine::Key::Return);
  for (int i = 0; i < 60; ++i) Tick();
  EXPECT_TRUE(ChoiceShows());
}

}  // namespace
