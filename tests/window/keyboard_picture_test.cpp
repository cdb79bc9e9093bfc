// What the keyboard shows a player: the glow under the column the arrows point at, and the ring
// round the button Tab has reached.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/gl/interface_drawing.h"
#include "engine/input/input_system.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/button_focus.h"
#include "game/board/board.h"
#include "game/board/board_column.h"
#include "game/match/board_manager.h"
#include "game/presentation/camera_controller.h"
#include "game/scenes/game_scenes.h"
#include "game/ui/ui_manager.h"
#include "tests/support/must.h"
#include "tests/window/pixel_probe.h"
#include "tests/window/shared_window.h"
#include "tools/sim/button_press.h"
#include "tools/sim/headless_game.h"
#include "tools/sim/match_bot.h"

namespace {

using window_test::At;
using window_test::Bytes;
using window_test::Describe;
using window_test::Distance;
using window_test::kHeight;
using window_test::kWidth;
using window_test::Rgb;

// Pushes both edges of the press before the engine runs, so a caller must tick once afterwards for
// the key to have an effect.
void PressKey(engine::Key key) {
  engine::Inputs().PushKeyDown(key);
  engine::Inputs().PushKeyUp(key);
}

class KeyboardPictureTest : public ::testing::Test {
 protected:
  // The ASSERT here is fatal: if the interface drawing cannot be created, the test body does not
  // run and no picture is judged without it.
  void SetUp() override {
    engine.SetScreenSize(kWidth, kHeight);
    std::string error;
    drawing = engine::InterfaceDrawing::Create(renderer(), TILETABLE_CONTENT_DIR, error);
    ASSERT_TRUE(drawing) << error;
  }

  engine::Renderer& renderer() { return *window_test::Shared().renderer; }

  engine::Pixels Frame(const char* file) {
    return window_test::DrawAndKeep(engine, kWidth, kHeight, file);
  }

  // The order of these members matters: the engine reference is initialised from the session, and
  // the drawing, declared last, is destroyed before the session.
  HeadlessSession session{TILETABLE_CONTENT_DIR};
  engine::Engine& engine = session.engine();
  std::unique_ptr<engine::InterfaceDrawing> drawing;
};

// False while there is no match yet, so it can be polled from the first tick on. The state alone
// is not enough: it must also be the user's turn, with a tile in hand.
bool WaitingForTheUser() {
  const BoardManager* match = BoardManager::Instance.get();
  return match && match->enabled() && match->IsPlayerTurn() &&
         match->state == BoardManager::State::WaitingForPlayerInput && match->currentTile;
}

// Warm and light: the glow, not the tray's wood nor a tile's back.
bool Glowing(Rgb c) {
  // The last test sets warm apart from merely bright: 230,190,120 passes, since 120 is below 150,
  // while the grey 230,230,230 fails, since 230 is not below 190.
  return c.r > 200 && c.g > 150 && c.b < c.g - 40;
}

// Beside a column, between its tiles' edge and its neighbour's, halfway along it.
Rgb BesideColumn(const engine::Pixels& pixels, const BoardColumn& column, float side) {
  const engine::Camera& camera = support::Must(CameraController::Instance->mainCam.get());
  const engine::BoxCollider& box = support::Must(column.boxCollider.get());
  // The offset is in the column's own space, so it follows the column's position, turn and scale.
  // The sign of side picks which edge is probed.
  const engine::Vector3 beside =
      column.transform().TransformPoint(box.center + engine::Vector3{side * 0.54f, -0.1f, 0.0f});
  const engine::Vector3 screen = camera.WorldToScreenPoint(beside);
  // Screen y already counts from the bottom, as At expects, so it is not flipped here. At does no
  // bounds check: the column has to be in view.
  return At(pixels, static_cast<int>(screen.x), static_cast<int>(screen.y));
}

TEST_F(KeyboardPictureTest, TheArrowsLightThePlateUnderTheirColumn) {
  HeadlessGame game(session.content(), 12, PlayerGender::Male, 3);
  // Gives up after 1800 ticks, and the assertion below then tells a timeout from a match that is
  // ready.
  for (int i = 0; i < 60 * 30 && !WaitingForTheUser(); ++i) game.Tick();
  ASSERT_TRUE(WaitingForTheUser());
  // Each press gets its own tick, so the two arrows are handled as two separate steps.
  for (int press = 0; press < 2; ++press) {
    PressKey(engine::Key::Right);
    game.Tick();
  }
  game.Tick();
  const engine::Pixels pixels = Frame("keyboard_column_highlight.png");

  // The user's columns from the left: two arrows took the highlight from the first to the third.
  std::vector<const BoardColumn*> columns;
  for (const auto& c : BoardManager::Instance->PlayerBoard()->columns) columns.push_back(c.get());
  const engine::Camera& camera = support::Must(CameraController::Instance->mainCam.get());
  // Sorted by where the columns appear on screen, so the indices below mean places from the left
  // whatever order the board stores them in.
  std::sort(columns.begin(), columns.end(), [&camera](const BoardColumn* a, const BoardColumn* b) {
    return camera.WorldToScreenPoint(a->transform().position()).x <
           camera.WorldToScreenPoint(b->transform().position()).x;
  });
  // With four columns, the third has a neighbour on both sides, and the indices used below are
  // valid.
  ASSERT_GE(columns.size(), 4u);
  const BoardColumn& lit = *columns[2];
  for (float side : {-1.0f, 1.0f}) {
    EXPECT_TRUE(Glowing(BesideColumn(pixels, lit, side)))
        << Describe(BesideColumn(pixels, lit, side)) << " beside the lit column";
  }
  // The first column is two places from the lit one, so this probe does not share a gap with it.
  EXPECT_FALSE(Glowing(BesideColumn(pixels, *columns[0], -1.0f)))
      << Describe(BesideColumn(pixels, *columns[0], -1.0f)) << " beside another column";
}

TEST_F(KeyboardPictureTest, TabRingsTheFirstCardOfTheGenderChoice) {
  RegisterGameScenes(session.content());
  engine.scenes().LoadNow(kFirstScene);
  const auto shown = [] {
    const UIManager* ui = UIManager::Instance.get();
    return ui && button_press::CanPress(ui->selectBoyButton) &&
           button_press::CanPress(ui->selectGirlButton);
  };
  // The manager is looked up afresh on each pass, because it may not exist during the first ticks.
  for (int i = 0; i < 600 && !shown(); ++i) engine.Tick(HeadlessGame::kFrame);
  ASSERT_TRUE(shown());
  for (int i = 0; i < 90; ++i) engine.Tick(HeadlessGame::kFrame);
  PressKey(engine::Key::Tab);
  engine.Tick(HeadlessGame::kFrame);
  // Either card may be the first that Tab reaches; the one expected to have no ring is worked out
  // from this pointer.
  const engine::Button* focused = engine::InterfaceFocus().focused();
  ASSERT_NE(focused, nullptr);
  const engine::Pixels pixels = Frame("keyboard_focus_ring.png");

  // The ring: in its band, a little out from the button's edge, halfway up its left side.
  const engine::ButtonFocus& focus = engine::InterfaceFocus();
  const window_test::PixelBox box = window_test::OnScreen(*focused);
  const auto& canvas = support::Must(UIManager::Instance->uiCanvas.get());
  // Distance from the button's edge to the middle of the ring's band, in whole pixels. With a gap
  // of 4, a width of 6 and 1.5 pixels to a canvas unit, 7 units become 10.5 and round to 11. A
  // length can be converted as a point as long as canvas x 0 falls on screen x 0.
  const int out = static_cast<int>(
      canvas.CanvasToScreen({focus.ringGap + focus.ringWidth * 0.5f, 0.0f}).x + 0.5f);
  const Rgb ring = Bytes(focus.ringColor);
  for (const Rgb c : {At(pixels, box.x0 - out, box.cy()), At(pixels, box.x1 + out, box.cy()),
                      At(pixels, box.cx(), box.y1 + out)}) {
    EXPECT_LE(Distance(c, ring), 40) << Describe(c);
  }
  // Nothing rings the other card.
  const engine::Button& other = support::Must(focused == UIManager::Instance->selectBoyButton.get()
                                                  ? UIManager::Instance->selectGirlButton.get()
                                                  : UIManager::Instance->selectBoyButton.get());
  const window_test::PixelBox otherBox = window_test::OnScreen(other);
  // Stricter than the reverse of the match above: a difference of 41 to 60 counts neither as the
  // ring nor as its absence.
  EXPECT_GT(Distance(At(pixels, otherBox.x0 - out, otherBox.cy()), ring), 60);
}

// The claim button over the frosted highlight: the ring stands out there too.
TEST_F(KeyboardPictureTest, TabRingsTheClaimButtonOfTheHighlight) {
  HeadlessGame game(session.content(), 2, PlayerGender::Male, 8);
  MatchBot bot;
  bool claimShows = false;
  for (int i = 0; i < 60 * 180 && !game.over() && !claimShows; ++i) {
    const UIManager* ui = UIManager::Instance.get();
    // Checked before the bot acts, so that the loop stops with the button still showing instead of
    // letting the bot press it.
    claimShows = ui && button_press::CanPress(ui->claimItemButton);
    if (!claimShows) {
      bot.Act();
      game.Tick();
    }
  }
  ASSERT_TRUE(claimShows) << "the user never got an item to claim";
  for (int i = 0; i < 30; ++i) game.Tick();  // the claim button settles
  PressKey(engine::Key::Tab);
  game.Tick();
  const engine::Button* claim = UIManager::Instance->claimItemButton.get();
  // A single Tab was sent, so this also requires the claim button to come first in the focus
  // order.
  ASSERT_EQ(engine::InterfaceFocus().focused(), claim) << "Tab reached another button first";
  const engine::Pixels pixels = Frame("keyboard_focus_claim.png");
  const engine::ButtonFocus& focus = engine::InterfaceFocus();
  const window_test::PixelBox box = window_test::OnScreen(support::Must(claim));
  const auto& canvas = support::Must(UIManager::Instance->uiCanvas.get());
  const int out = static_cast<int>(
      canvas.CanvasToScreen({focus.ringGap + focus.ringWidth * 0.5f, 0.0f}).x + 0.5f);
  // Below the button, since y counts upwards from the bottom of the screen.
  const Rgb c = At(pixels, box.cx(), box.y0 - out);
  EXPECT_LE(Distance(c, Bytes(focus.ringColor)), 40) << Describe(c);
}

}  // namespace
