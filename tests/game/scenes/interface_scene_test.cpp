// The first scene's interface as the game builds it, driven through taps as a player does.
#include <gtest/gtest.h>

#include <algorithm>

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/atlas/glyph_atlas.h"
#include "engine/atlas/ui_draw_list.h"
#include "engine/core/engine.h"
#include "engine/core/prefs.h"
#include "engine/core/transform.h"
#include "engine/input/input_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/blur_source.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/translucent_image.h"
#include "game/board/board.h"
#include "game/board/board_column.h"
#include "game/board/tile.h"
#include "game/levels/content_store.h"
#include "game/levels/level_manager.h"
#include "game/match/board_manager.h"
#include "game/match/game_manager.h"
#include "game/presentation/camera_controller.h"
#include "game/scenes/game_scenes.h"
#include "game/scenes/interface_canvas.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_panel.h"
#include "tests/game/analytics/memory_clients.h"
#include "tests/support/must.h"
#include "tools/sim/button_press.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

class InterfaceSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    running.emplace(engine::EngineConfig{});
    std::vector<std::string> errors;
    content = ContentStore::Load(TILETABLE_CONTENT_DIR, errors);
    ASSERT_TRUE(content) << errors.front();
    RegisterGameScenes(*content);
    running->scenes().LoadNow(kFirstScene);
    ui = UIManager::Instance.get();
    ASSERT_TRUE(ui);
  }
  void TearDown() override {
    running.reset();
    content.reset();
  }

  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) running->Tick(kFrame);
  }
  bool TickUntil(const std::function<bool()>& done, int frames) {
    for (int i = 0; i < frames && !done(); ++i) Tick();
    return done();
  }
  // Waits for the button to show, then taps it.
  void Tap(const engine::Ref<engine::Button>& button) {
    ASSERT_TRUE(TickUntil([&] { return button_press::CanPress(button); }, 600));
    button_press::PressIfShown(button);
    Tick();
  }
  static bool Open(const engine::Ref<UIPanel>& panel) {
    return panel && panel->isOpen && panel->sceneObject().activeInHierarchy();
  }
  static bool Shown(const engine::Ref<engine::SceneObject>& object) {
    return object && object->activeInHierarchy();
  }
  const LevelData& Level() { return *support::Must(BoardManager::Instance.get()).LevelData(); }

  analytics_test::UsingMemoryClients clients;
  std::unique_ptr<ContentStore> content;
  std::optional<engine::Engine> running;
  UIManager* ui = nullptr;
};

TEST_F(InterfaceSceneTest, TheGameOpensOnTheGenderChoiceWithBothCharacters) {
  ASSERT_TRUE(TickUntil([&] { return button_press::CanPress(ui->selectGirlButton); }, 600));
  EXPECT_TRUE(button_press::CanPress(ui->selectBoyButton));
  EXPECT_EQ(engine::ActiveScene().buildIndex, kLevelScene);
  EXPECT_TRUE(Open(ui->selectGenderPanel));
  for (const auto* closed :
       {&ui->mainMenuPanel, &ui->ingamePanel, &ui->highlightTilePanel, &ui->levelWinPanel}) {
    EXPECT_FALSE(Open(*closed)) << (*closed)->sceneObject().name();
  }
  EXPECT_EQ(ui->selectBoyImage->sprite, Level().maleCharacter->genderSelectionSprite);
  EXPECT_EQ(ui->selectGirlImage->sprite, Level().femaleCharacter->genderSelectionSprite);
  EXPECT_EQ(ui->levelWinBoyNameText->text(), Level().maleCharacter->name);
  // The frosted screens show the level scene's camera, blurred.
  const auto* blur = CameraController::Instance->sceneObject().GetComponent<engine::BlurSource>();
  ASSERT_TRUE(blur);
  EXPECT_EQ(ui->bgTranslucentImage->source.get(), blur);
  EXPECT_EQ(ui->levelWinBg->source.get(), blur);
}

// Who got the item, said in the caption the player reads, over the item's name as a picture of
// its text.
TEST_F(InterfaceSceneTest, TheHighlightSaysWhoGotTheItem) {
  Tap(ui->selectBoyButton);
  const TileData& item = *Level().playerSprites[0];
  struct Case {
    PlayerGender unlockedBy, user;
    const char* caption;
    bool claim;
  };
  const Case cases[] = {
      {PlayerGender::Male, PlayerGender::Male, "You got it!", true},
      {PlayerGender::Female, PlayerGender::Female, "You got it!", true},
      {PlayerGender::Male, PlayerGender::Female, "Your husband got it!", false},
      {PlayerGender::Female, PlayerGender::Male, "Your wife got it!", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    ui->ShowHighlightPanel(c.unlockedBy, c.user, item.tileNameSprite);
    Tick(60);
    std::vector<std::string> shown;
    for (const auto* caption :
         {&ui->youGotImage, &ui->yourHusbandGotImage, &ui->yourWifeGotImage}) {
      if (Shown(*caption)) shown.push_back((*caption)->GetComponent<engine::Text>()->text());
    }
    EXPECT_EQ(shown, std::vector<std::string>{c.caption});
    EXPECT_EQ(button_press::CanPress(ui->claimItemButton), c.claim);
    EXPECT_EQ(ui->tileNameImage->sprite, item.tileNameSprite);
    const auto* name = std::get_if<engine::TextImage>(&item.tileNameSprite->image());
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text, item.tileName);
    // The name picture shows its letters in their own proportions, not stretched to its box.
    const engine::Canvas& canvas = support::Must(
        support::Must(ui->tileNameImage->GetComponent<engine::RectTransform>()).canvas());
    engine::GlyphAtlas glyphs;
    engine::UIDrawList list(glyphs);
    engine::BuildUIDrawList(canvas, list);
    const auto drawn =
        std::find_if(list.quads().begin(), list.quads().end(),
                     [&](const engine::UIQuad& q) { return q.element == ui->tileNameImage.get(); });
    ASSERT_NE(drawn, list.quads().end());
    EXPECT_NEAR(drawn->rect.size().x / drawn->rect.size().y, item.tileNameSprite->aspect(), 0.01f);
    int reactions = 0;
    for (const auto& emoji : c.claim ? ui->happyEmojiImages : ui->sadEmojiImages) {
      reactions += Shown(emoji) ? 1 : 0;
    }
    EXPECT_EQ(reactions, 1);
    ui->HideHighlightPanel(true);
  }
}

TEST_F(InterfaceSceneTest, HomeShowsTheMainMenuAndPlayBringsBackTheLevel) {
  engine::Prefs::SetInt(LevelManager::kCoinsKey, 0);
  LevelManager::Instance->SetCoins(175);
  Tap(ui->selectGirlButton);
  Tap(ui->ingameHomeButton);
  ASSERT_TRUE(TickUntil([&] { return button_press::CanPress(ui->playButton); }, 600));
  EXPECT_EQ(engine::ActiveScene().buildIndex, kFirstScene);
  EXPECT_FALSE(GameManager::Instance);
  EXPECT_FALSE(Open(ui->ingamePanel));
  EXPECT_FALSE(Shown(ui->blackFadeImage->sceneObject()));
  EXPECT_EQ(ui->mainMenuLevelText->text(), "Level 1");
  EXPECT_EQ(ui->mainMenuCoinsText->text(), "175");
  EXPECT_EQ(UIManager::Instance.get(), ui) << "the one controller lasts";

  Tap(ui->playButton);
  ASSERT_TRUE(TickUntil([&] { return button_press::CanPress(ui->selectBoyButton); }, 600));
  EXPECT_EQ(engine::ActiveScene().buildIndex, kLevelScene);
  EXPECT_FALSE(Open(ui->mainMenuPanel));
  EXPECT_TRUE(GameManager::Instance);
}

// A column completed behind the black of the home fade, after the fade has closed the match's
// screens and before the main menu loads, opens the highlight and a hint; neither may stay over
// the main menu, or its Play button could never be tapped again.
TEST_F(InterfaceSceneTest, AHighlightOpenedJustBeforeHomeLoadsDoesNotCoverTheMainMenu) {
  Tap(ui->selectBoyButton);
  Tap(ui->ingameHomeButton);
  // The fade is over and the match's screens are closed; the level scene is still there.
  ASSERT_TRUE(TickUntil(
      [&] { return !Open(ui->ingamePanel) && ui->blackFadeImage->color.a >= 1.0f; }, 600));
  ASSERT_TRUE(GameManager::Instance);
  Tile& tile = *support::Must(BoardManager::Instance->PlayerBoard()).columns.at(0)->tiles.at(0);
  GameManager::Instance->HighlightTile(tile, PlayerGender::Male, PlayerGender::Male, [] {});
  ui->ShowTutorialText("a hint");
  ASSERT_TRUE(TickUntil([&] { return button_press::CanPress(ui->playButton); }, 600))
      << "the main menu's Play button stays covered";
  EXPECT_FALSE(Open(ui->highlightTilePanel));
  EXPECT_FALSE(Shown(ui->tutorialBgImage->sceneObject()));
}

// The result comes in piece by piece; once it is in, the winner's rays turn and the sparkle over
// them plays its frames.
TEST_F(InterfaceSceneTest, TheWinnersRaysTurnAndTheSparklePlays) {
  Tap(ui->selectBoyButton);
  ui->OnLevelCompleteHandler(true);
  ASSERT_TRUE(TickUntil([&] { return button_press::CanPress(ui->nextLevelButton); }, 600));
  EXPECT_FALSE(Shown(ui->retryButton->sceneObject()));
  EXPECT_EQ(ui->rewardCoinsText->text(), "+50");
  ASSERT_TRUE(TickUntil([&] { return Shown(ui->boyRays); }, 60));
  EXPECT_FALSE(Shown(ui->girlRays));
  EXPECT_TRUE(Shown(ui->boyWinnerText));

  const engine::Transform& rays = ui->boyRays->transform();
  const auto& sparkle =
      support::Must(ui->boyRays->GetComponentInChildren<engine::SpriteRenderer>());
  const auto& frames = content->interface().glyphs.sparkleFrames;
  std::vector<const engine::Sprite*> played;
  const engine::Transform& spin = support::Must(rays.children().front());
  const engine::Quaternion before = spin.rotation();
  for (int i = 0; i < 60; ++i) {
    Tick();
    if (played.empty() || played.back() != sparkle.sprite) played.push_back(sparkle.sprite);
  }
  EXPECT_NE(spin.rotation(), before);
  EXPECT_GE(played.size(), 3u) << "about 8 frames a second";
  for (const engine::Sprite* s : played) {
    EXPECT_NE(std::find(frames.begin(), frames.end(), s), frames.end());
  }
}

// A win's header bursts into glints as the entrance brings it in, and then the winner's paper
// flies from the winner's picture; a loss's header does not burst.
TEST_F(InterfaceSceneTest, TheWinsHeaderAndTheWinnerBurstAsTheyComeIn) {
  Tap(ui->selectBoyButton);
  const auto& header =
      support::Must(ui->levelWinHeader->GetComponentInChildren<engine::ParticleSystem>(true));
  const auto& paper = support::Must(ui->boyWinPartilces.get());
  ui->OnLevelCompleteHandler(true);
  int mostGlints = 0;
  int mostPaper = 0;
  for (int i = 0; i < 240; ++i) {
    Tick();
    mostGlints = std::max(mostGlints, header.particleCount());
    mostPaper = std::max(mostPaper, paper.particleCount());
  }
  EXPECT_GT(mostGlints, 0) << "the header came in without its glints";
  EXPECT_GT(mostPaper, 0) << "no paper from the winner's picture";
}

TEST_F(InterfaceSceneTest, ALostResultsHeaderComesInWithoutGlints) {
  Tap(ui->selectBoyButton);
  const auto& header =
      support::Must(ui->levelWinHeader->GetComponentInChildren<engine::ParticleSystem>(true));
  ui->OnLevelCompleteHandler(false);
  ASSERT_TRUE(TickUntil([&] { return button_press::CanPress(ui->retryButton); }, 600));
  EXPECT_EQ(header.particleCount(), 0);
  EXPECT_FALSE(header.isPlaying());
}

}  // namespace

namespace {

// The restart key mid-match: the game starts over as at launch, with a new controller and level
// manager, and the progress as it was saved.
TEST_F(InterfaceSceneTest, KeyRStartsOverFromLaunchWithTheSavedProgress) {
  LevelManager::Instance->SetCurrentLevel(3);
  LevelManager::Instance->SetCoins(40);
  Tap(ui->selectBoyButton);
  const engine::Ref<UIManager> before(ui);
  const engine::Ref<LevelManager> levels = LevelManager::Instance;
  engine::Inputs().PushKeyDown(engine::Key::R);
  Tick();
  engine::Inputs().PushKeyUp(engine::Key::R);
  ASSERT_TRUE(TickUntil(
      [&] {
        return UIManager::Instance && button_press::CanPress(UIManager::Instance->selectGirlButton);
      },
      600));
  EXPECT_FALSE(before);
  EXPECT_FALSE(levels);
  EXPECT_TRUE(LevelManager::Instance);
  EXPECT_EQ(LevelManager::Instance->CurrentLevel(), 3);
  EXPECT_EQ(LevelManager::Instance->Coins(), 40);
  EXPECT_EQ(engine::ActiveScene().buildIndex, kLevelScene);
}

}  // namespace
