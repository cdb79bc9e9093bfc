#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/fx/particle_system.h"
#include "engine/gl/interface_drawing.h"
#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/board/tile.h"
#include "game/board/tile_data.h"
#include "game/levels/level_data.h"
#include "game/match/board_manager.h"
#include "game/presentation/particles_manager.h"
#include "game/scenes/game_scenes.h"
#include "game/ui/interface_style.h"
#include "game/ui/pause_menu.h"
#include "game/ui/settings_menu.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_panel.h"
#include "tests/support/must.h"
#include "tests/window/pixel_probe.h"
#include "tests/window/screen_checks.h"
#include "tests/window/shared_window.h"
#include "tools/sim/button_press.h"
#include "tools/sim/headless_game.h"
#include "tools/sim/match_bot.h"

namespace {

using window_test::At;
using window_test::Bytes;
using window_test::CountNear;
using window_test::Describe;
using window_test::Distance;
using window_test::kHeight;
using window_test::kWidth;
using window_test::OnScreen;
using window_test::PixelBox;
using window_test::Rgb;

// The game as a player sees it, from launch: the frosted gender selection over the table, then
// a match under way.
class GameInterfaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.SetScreenSize(kWidth, kHeight);
    std::string error;
    drawing = engine::InterfaceDrawing::Create(renderer(), TILETABLE_CONTENT_DIR, error);
    ASSERT_TRUE(drawing) << error;
    RegisterGameScenes(session.content());
    engine.scenes().LoadNow(kFirstScene);
  }

  engine::Renderer& renderer() { return *window_test::Shared().renderer; }

  engine::Pixels Frame(const char* file) {
    return window_test::DrawAndKeep(engine, kWidth, kHeight, file);
  }

  void TickUntilTheSelectionShows() {
    for (int i = 0; i < 600 && !Shown(); ++i) engine.Tick(HeadlessGame::kFrame);
    ASSERT_TRUE(Shown()) << "the gender selection did not show";
    // The cards slide in after the title: let them settle.
    for (int i = 0; i < 90; ++i) engine.Tick(HeadlessGame::kFrame);
  }
  bool Shown() const {
    const UIManager* ui = UIManager::Instance.get();
    return ui && button_press::CanPress(ui->selectBoyButton) &&
           button_press::CanPress(ui->selectGirlButton);
  }
  UIManager& ui() const { return support::Must(UIManager::Instance.get()); }

  HeadlessSession session{TILETABLE_CONTENT_DIR};
  engine::Engine& engine = session.engine();
  std::unique_ptr<engine::InterfaceDrawing> drawing;
};

TEST_F(GameInterfaceTest, TheGenderSelectionShowsItsCardsAndTitleOverTheFrostedTable) {
  TickUntilTheSelectionShows();
  const engine::Pixels pixels = Frame("gender_selection.png");
  EXPECT_TRUE(drawing->lastBlurred());
  const auto& colors = session.content().interface().colors;
  const Rgb card = Bytes(colors.card);

  // Each card's face, below its portrait and beside the name, and the name in the title colour.
  for (const engine::Button* button : {ui().selectBoyButton.get(), ui().selectGirlButton.get()}) {
    const PixelBox box = OnScreen(support::Must(button));
    const int x = box.x0 + (box.x1 - box.x0) / 12;
    const int y = box.y0 + (box.y1 - box.y0) / 8;
    EXPECT_LE(Distance(At(pixels, x, y), card), 3) << Describe(At(pixels, x, y));
  }
  for (const engine::Text* name : {ui().selectBoyNameText.get(), ui().selectGirlNameText.get()}) {
    const auto [letters, area] =
        window_test::CoverageOf(pixels, support::Must(name), Bytes(colors.title), 40);
    EXPECT_GT(letters, area / 40) << "the name \"" << name->text() << "\" on its card";
  }

  // The title band: letters in the card colour with the frosted backdrop between them.
  const engine::SceneObject& panel = ui().selectGenderPanel->sceneObject();
  const auto [letters, area] = window_test::CoverageOf(
      pixels, support::Must(panel.GetComponentInChildren<engine::Text>()), card, 40);
  EXPECT_GT(letters, area / 40) << letters << " of " << area;
  EXPECT_LT(letters, area / 2) << letters << " of " << area;
}

TEST_F(GameInterfaceTest, AfterTheBoyIsChosenTheTileInPlayShowsItsItemsIcon) {
  TickUntilTheSelectionShows();
  ASSERT_TRUE(button_press::PressIfShown(ui().selectBoyButton));
  // The user's moves as a player makes them, so tiles come up face up.
  MatchBot bot;
  for (int i = 0; i < 8 * 60; ++i) {
    bot.Act();
    engine.Tick(HeadlessGame::kFrame);
  }
  const engine::Pixels pixels = Frame("mid_match.png");
  // The frosted screen is gone: nothing needs the blur.
  EXPECT_FALSE(drawing->lastBlurred());
  EXPECT_GT(drawing->lastQuadCount(), 0u);

  // The tile in play is face up: its item's icon shows on it, tile and glyph.
  const Tile& tile = support::Must(support::Must(BoardManager::Instance.get()).currentTile.get());
  ASSERT_FALSE(tile.IsEmpty());
  ASSERT_FALSE(tile.UpsideDown());
  std::string why;
  EXPECT_TRUE(window_test::TileShowsWhereProjected(pixels, tile, window_test::MainCamera(), why))
      << why;
}

}  // namespace

namespace {

// Played to its end: the result screen is on the screen, with its next-level button and the
// winner's rays turning out from behind the winner's picture.
TEST_F(GameInterfaceTest, TheResultShowsTheNextLevelButtonAndTheWinnersRays) {
  TickUntilTheSelectionShows();
  ASSERT_TRUE(button_press::PressIfShown(ui().selectBoyButton));
  MatchBot bot;
  const auto next = ui().nextLevelButton;
  const auto retry = ui().retryButton;
  for (int i = 0; i < 60 * 120 && !button_press::CanPress(next) && !button_press::CanPress(retry);
       ++i) {
    bot.Act();
    engine.Tick(HeadlessGame::kFrame);
  }
  const bool won = button_press::CanPress(next);
  ASSERT_TRUE(won || button_press::CanPress(retry)) << "no result screen";
  for (int i = 0; i < 60; ++i) engine.Tick(HeadlessGame::kFrame);  // the rays come in
  const engine::Pixels pixels = Frame("result.png");
  const InterfaceStyle& style = session.content().interface();

  const engine::Color face = won ? style.colors.primaryButton : style.colors.secondaryButton;
  EXPECT_GT(window_test::CountAround(pixels, button_press::ScreenPointOf(won ? *next : *retry), 30,
                                     4, Bytes(face), 40),
            100);

  // The rays stand out beyond the winner's picture, in the accent colour, all round it.
  const engine::Image& picture =
      support::Must(won ? ui().winnerBoyImage.get() : ui().winnerGirlImage.get());
  const auto& rect = support::Must(picture.sceneObject().GetComponent<engine::RectTransform>());
  const engine::Canvas& canvas = support::Must(rect.canvas());
  const engine::Vector2 centre = canvas.CanvasToScreen(rect.worldRect().center());
  const float half = canvas.CanvasToScreen(rect.worldRect().size()).x / 2.0f;
  const int cx = static_cast<int>(centre.x);
  const int cy = static_cast<int>(centre.y);
  const int near = static_cast<int>(half) + 2;
  const int far = static_cast<int>(half * 1.25f);
  int rays = 0;
  rays +=
      CountNear(pixels, cx - far, cy - far, cx + far, cy - near, Bytes(style.colors.accent), 60);
  rays +=
      CountNear(pixels, cx - far, cy + near, cx + far, cy + far, Bytes(style.colors.accent), 60);
  EXPECT_GT(rays, 20) << "no rays around the winner's picture";

  // The winner's paper flies in the level's colours, over the frosted table. Of its palette the
  // colours the screen shows nowhere else are counted: not white, not the yellows of the rays.
  if (won) {
    const std::string& theme = support::Must(BoardManager::Instance->LevelData()).theme;
    int paper = 0;
    for (const engine::Color& c : session.content().effects().PaletteOf(theme)) {
      const Rgb colour = Bytes(c);
      if (Distance(colour, Rgb{255, 255, 255}) < 80 ||
          Distance(colour, Bytes(style.colors.accent)) < 80) {
        continue;
      }
      paper += CountNear(pixels, 0, 0, kWidth, kHeight, colour, 24);
    }
    EXPECT_GT(paper, 60) << "no confetti in the level's colours on the result";
  }
}

}  // namespace

namespace {

// The moment of the win, before the result comes in: paper in the level's colours bursts up over
// the table.
TEST_F(GameInterfaceTest, TheWinThrowsConfettiInTheLevelsColoursOverTheTable) {
  TickUntilTheSelectionShows();
  ASSERT_TRUE(button_press::PressIfShown(ui().selectBoyButton));
  MatchBot bot;
  const auto flying = [] {
    ParticlesManager* particles = ParticlesManager::Instance();
    if (!particles) return false;
    for (const engine::Transform* slot : particles->transform().children()) {
      const auto* system = slot->sceneObject().GetComponent<engine::ParticleSystem>();
      if (system && system->particleCount() > 0) return true;
    }
    return false;
  };
  const auto retry = ui().retryButton;
  for (int i = 0; i < 60 * 120 && !flying() && !button_press::CanPress(retry); ++i) {
    bot.Act();
    engine.Tick(HeadlessGame::kFrame);
  }
  if (button_press::CanPress(retry)) GTEST_SKIP() << "the bot lost this match";
  ASSERT_TRUE(flying()) << "no confetti at the win";
  for (int i = 0; i < 25; ++i) engine.Tick(HeadlessGame::kFrame);
  const engine::Pixels pixels = Frame("win_confetti.png");
  const std::string& theme = support::Must(BoardManager::Instance->LevelData()).theme;
  int paper = 0;
  for (const engine::Color& c : session.content().effects().PaletteOf(theme)) {
    paper += CountNear(pixels, 0, kHeight / 3, kWidth, kHeight, Bytes(c), 20);
  }
  EXPECT_GT(paper, 150) << "no confetti in the level's colours over the table";
}

// The item highlight as the user gets an item: the caption's band holds letters in the card
// colour, and the claim button shows in its own.
TEST_F(GameInterfaceTest, TheHighlightSaysWhoGotTheItemInLettersThePlayerCanSee) {
  TickUntilTheSelectionShows();
  ASSERT_TRUE(button_press::PressIfShown(ui().selectBoyButton));
  for (int i = 0; i < 60; ++i) engine.Tick(HeadlessGame::kFrame);
  const TileData& item = *support::Must(BoardManager::Instance.get()).LevelData()->playerSprites[0];
  ui().ShowHighlightPanel(PlayerGender::Male, PlayerGender::Male, item.tileNameSprite);
  for (int i = 0; i < 60; ++i) engine.Tick(HeadlessGame::kFrame);
  const engine::Pixels pixels = Frame("highlight.png");
  const auto& colors = session.content().interface().colors;

  window_test::ExpectTheCaptionInLetters(pixels, colors.card);
  EXPECT_GT(window_test::CountAround(pixels, button_press::ScreenPointOf(*ui().claimItemButton), 30,
                                     4, Bytes(colors.primaryButton), 40),
            100);
}

// Home from the match: the main menu over the first scene, with the level and Play.
TEST_F(GameInterfaceTest, HomeShowsTheMainMenuWithItsPlayButton) {
  TickUntilTheSelectionShows();
  ASSERT_TRUE(button_press::PressIfShown(ui().selectBoyButton));
  for (int i = 0; i < 60; ++i) engine.Tick(HeadlessGame::kFrame);
  ASSERT_TRUE(button_press::PressIfShown(ui().ingameHomeButton));
  for (int i = 0; i < 600 && !button_press::CanPress(ui().playButton); ++i) {
    engine.Tick(HeadlessGame::kFrame);
  }
  ASSERT_TRUE(button_press::CanPress(ui().playButton));
  for (int i = 0; i < 30; ++i) engine.Tick(HeadlessGame::kFrame);
  const engine::Pixels pixels = Frame("main_menu.png");
  // Behind the card, the room of the level the player is on, frosted.
  EXPECT_TRUE(drawing->lastBlurred());
  const auto& colors = session.content().interface().colors;
  EXPECT_GT(window_test::CountAround(pixels, button_press::ScreenPointOf(*ui().playButton), 30, 4,
                                     Bytes(colors.primaryButton), 40),
            100);
  const PixelBox level = OnScreen(support::Must(ui().mainMenuLevelText.get()));
  EXPECT_GT(CountNear(pixels, level.x0, level.y0, level.x1, level.y1, Bytes(colors.title), 40), 50)
      << "the level number";

  // The coin and the count sit centred together on the card, whatever the count's width.
  const PixelBox coin = OnScreen(*ui().mainMenuCoinImage);
  const engine::Text& count = *ui().mainMenuCoinsText;
  const PixelBox countBox = OnScreen(count);
  const float unitsToPixels = static_cast<float>(countBox.x1 - countBox.x0) /
                              support::Must(count.GetComponent<engine::RectTransform>()).size().x;
  const float rowRight = static_cast<float>(countBox.x0) + count.layout().width * unitsToPixels;
  const float rowMiddle = (static_cast<float>(coin.x0) + rowRight) / 2.0f;
  const PixelBox cardBox = OnScreen(
      support::Must(count.transform().parent()->sceneObject().GetComponent<engine::Image>()));
  EXPECT_NEAR(rowMiddle, static_cast<float>(cardBox.cx()), 3.0f) << "the coin row is off-centre";

  // The card lifts off the backdrop: just below it lies its shadow, darker than the backdrop
  // further down.
  const engine::Component& card = support::Must(
      ui().mainMenuLevelText->transform().parent()->sceneObject().GetComponent<engine::Image>());
  const PixelBox box = OnScreen(card);
  const auto brightness = [](Rgb c) { return c.r + c.g + c.b; };
  const Rgb shadow = At(pixels, box.cx(), box.y0 - 3);
  const Rgb backdrop = At(pixels, box.cx(), box.y0 - 40);
  EXPECT_LT(brightness(shadow) + 12, brightness(backdrop))
      << "under the card " << Describe(shadow) << ", the backdrop " << Describe(backdrop);

  // Held down, the Play button shows its pressed tint over its face, above its label.
  const engine::Button& play = *ui().playButton;
  const PixelBox face = OnScreen(play);
  const int faceY = face.cy() + (face.y1 - face.y0) * 3 / 10;
  EXPECT_LE(Distance(At(pixels, face.cx(), faceY), Bytes(colors.primaryButton)), 3)
      << Describe(At(pixels, face.cx(), faceY));
  engine.Module<engine::InputSystem>().PushPointerDown(button_press::ScreenPointOf(play));
  for (int i = 0; i < 15; ++i) engine.Tick(HeadlessGame::kFrame);
  const engine::Pixels pressed = Frame("main_menu_pressed.png");
  const Rgb tinted =
      Bytes(colors.primaryButton * session.content().interface().buttons.pressedTint);
  EXPECT_LE(Distance(At(pressed, face.cx(), faceY), tinted), 4)
      << Describe(At(pressed, face.cx(), faceY)) << " where the pressed tint gives "
      << Describe(tinted);
}

}  // namespace

namespace {

// The pause screen over a held match, then the settings it opens, at the normal and the largest
// text size, and the question before a reset.
TEST_F(GameInterfaceTest, ThePauseScreenAndTheSettingsShowOverTheHeldMatch) {
  TickUntilTheSelectionShows();
  ASSERT_TRUE(button_press::PressIfShown(ui().selectBoyButton));
  MatchBot bot;
  for (int i = 0; i < 6 * 60; ++i) {
    bot.Act();
    engine.Tick(HeadlessGame::kFrame);
  }
  const PauseMenu& pause = support::Must(ui().GetComponent<PauseMenu>());
  SettingsMenu& settings = support::Must(ui().GetComponent<SettingsMenu>());
  const InterfaceStyle& style = session.content().interface();
  auto settle = [&] {
    for (int i = 0; i < 60; ++i) engine.Tick(HeadlessGame::kFrame);
  };
  // Pixels of `colour` around the middle of the button's face.
  auto faceShows = [](const engine::Pixels& pixels, const engine::Ref<engine::Button>& button,
                      engine::Color colour) {
    return window_test::CountAround(pixels, button_press::ScreenPointOf(*button), 30, 3,
                                    Bytes(colour), 40);
  };

  engine::Inputs().PushKeyDown(engine::Key::Escape);
  engine::Inputs().PushKeyUp(engine::Key::Escape);
  settle();
  ASSERT_TRUE(pause.IsHeld());
  ASSERT_TRUE(button_press::CanPress(pause.resumeButton));
  const engine::Pixels paused = Frame("pause.png");
  EXPECT_TRUE(drawing->lastBlurred()) << "the held match shows frosted behind the card";
  EXPECT_GT(faceShows(paused, pause.resumeButton, style.colors.primaryButton), 20);

  ASSERT_TRUE(button_press::PressIfShown(pause.settingsButton));
  settle();
  ASSERT_TRUE(button_press::CanPress(settings.resetButton));
  const engine::Pixels normal = Frame("settings.png");
  EXPECT_GT(window_test::CountAround(
                normal,
                button_press::ScreenPointOf(*settings.sound.button) + engine::Vector2{60.0f, 0.0f},
                40, 6, Bytes(style.colors.switchOn), 40),
            20)
      << "sound shows on";
  EXPECT_GT(faceShows(normal, settings.resetButton, style.colors.danger), 20);

  ASSERT_TRUE(button_press::PressIfShown(settings.vibration.button));
  ASSERT_TRUE(button_press::PressIfShown(settings.textSizes[2].button));
  settle();
  Frame("settings_larger.png");
  EXPECT_FLOAT_EQ(ui().uiCanvas->textScale(), settings.textScales[2]);

  ASSERT_TRUE(button_press::PressIfShown(settings.resetButton));
  settle();
  ASSERT_TRUE(button_press::CanPress(settings.cancelResetButton));
  const engine::Pixels asking = Frame("reset_question.png");
  EXPECT_GT(faceShows(asking, settings.confirmResetButton, style.colors.danger), 20);
  settings.SetTextSize(SettingsMenu::TextSize::Normal);

  // From the main menu the settings frost the room's view.
  ASSERT_TRUE(button_press::PressIfShown(settings.cancelResetButton));
  settle();
  ASSERT_TRUE(button_press::PressIfShown(settings.closeButton));
  settle();
  ASSERT_TRUE(button_press::PressIfShown(pause.homeButton));
  for (int i = 0; i < 600 && !button_press::CanPress(settings.menuSettingsButton); ++i) {
    engine.Tick(HeadlessGame::kFrame);
  }
  ASSERT_TRUE(button_press::PressIfShown(settings.menuSettingsButton));
  settle();
  ASSERT_TRUE(button_press::CanPress(settings.closeButton));
  Frame("settings_menu.png");
  EXPECT_TRUE(drawing->lastBlurred());
}

}  // namespace
