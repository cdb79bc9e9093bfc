/*
 * Takes the interface controller through whole sessions, from the first launch to a match, its
 * result and the next level, and checks panels, pictures, coins and stored progress on the way. A
 * test calls Launch with a level number, then usually Choose to start a match and Flow().GameOver
 * to end it, and lets time pass with Tick or Wait. Effects due at once are checked before any
 * frame is ticked; slides, fades and scene loads are checked after. The controller and the level
 * manager live on through an ordinary reload of the level scene, so their values can be compared
 * across it.
 */
#include "game/ui/ui_manager.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/core/prefs.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/ui/blur_source.h"
#include "game/analytics/ga_event_manager.h"
#include "game/presentation/camera_controller.h"
#include "tests/game/ui/interface_fixture.h"

namespace {

using ui_test::CanvasOptions;
using ui_test::InterfaceBuilder;
using ui_test::InterfaceTest;

// The black fade behind a scene change takes equally long here, so one Wait(kSlide) covers either
// a slide or a fade.
constexpr double kSlide = 0.3;  // the panels' own transition time

// The closing of the other screens takes effect before Launch returns, while the gender choice is
// opened with a real slide. That is why its isOpen is already true although its anchors have yet
// to arrive.
TEST_F(InterfaceTest, TheFirstRunClosesEveryScreenAndSlidesInTheGenderChoice) {
  Launch(3);
  EXPECT_EQ(UIManager::Instance.get(), ui);
  EXPECT_TRUE(GAEventManager::IsInitialized());
  EXPECT_EQ(clients.analytics.initializeCalls, 1);
  EXPECT_EQ(UIManager::screen, ui->uiCanvas->size());
  EXPECT_FALSE(ui->levelWinPanel->isOpen);
  EXPECT_FALSE(ui->ingamePanel->isOpen);
  EXPECT_FALSE(ui->highlightTilePanel->isOpen);
  EXPECT_FALSE(Active(ui->highlightTilePanel));
  EXPECT_FALSE(Active(ui->blackFadeImage));
  EXPECT_FALSE(Active(ui->tutorialText));
  EXPECT_FALSE(Active(ui->tutorialBgImage));
  EXPECT_FALSE(Active(ui->finalTutorialText));
  EXPECT_EQ(log.Count(engine::LogLevel::Info, "Hiding"), 1u);
  EXPECT_TRUE(ui->selectGenderPanel->isOpen);
  // It slides in: not yet in place after one frame.
  EXPECT_NE(ui->selectGenderPanel->rt->anchorMin(), engine::Vector2(0.0f, 0.0f));
  // The comparison below is exact, so the slide has to finish on its end value and not merely
  // close to it.
  Wait(kSlide);
  EXPECT_EQ(ui->selectGenderPanel->rt->anchorMin(), engine::Vector2(0.0f, 0.0f));
}

TEST_F(InterfaceTest, EachLevelSceneLoadHooksTheNewGameFlowAndItsPictures) {
  Launch(3);
  ASSERT_TRUE(GameManager::Instance);
  // Exactly one listener, since a duplicate hook would answer the end of one level twice.
  EXPECT_EQ(Flow().OnLevelComplete.listenerCount(), 1u);
  const LevelData& level = *Match().LevelData();
  EXPECT_EQ(ui->selectBoyImage->sprite, level.maleCharacter->genderSelectionSprite);
  EXPECT_EQ(ui->selectGirlImage->sprite, level.femaleCharacter->genderSelectionSprite);
  EXPECT_EQ(ui->levelWinBoyNameText->text(), level.maleCharacter->name);
  EXPECT_EQ(ui->levelWinGirlNameText->text(), level.femaleCharacter->name);
  // Two empty strings would satisfy the name comparisons above, so a real name has to be present
  // in the level data.
  EXPECT_FALSE(level.maleCharacter->name.empty());
  EXPECT_EQ(ui->winnerBoyImage->sprite, ui->selectBoyImage->sprite);
  EXPECT_EQ(ui->winnerGirlImage->sprite, ui->selectGirlImage->sprite);
  EXPECT_FALSE(Active(ui->boyRays));
  EXPECT_FALSE(Active(ui->girlWinnerText));
}

TEST_F(InterfaceTest, VibrationIsNormalisedAtTheFirstRun) {
  struct Case {
    std::optional<int> stored;
    int after;
  };
  // Only a stored 1 stays on. A missing key counts as on and becomes 1, while 5 is treated like 0
  // and written back as 0.
  for (const Case& c : {Case{std::nullopt, 1}, Case{1, 1}, Case{5, 0}, Case{0, 0}}) {
    Launch(2, {}, [&] {
      // Deleting first makes the nullopt case truly missing, whatever an earlier launch has
      // written under the key.
      engine::Prefs::DeleteKey(UIManager::kVibrationKey);
      if (c.stored) engine::Prefs::SetInt(UIManager::kVibrationKey, *c.stored);
    });
    // The fallback of -1 keeps a key that was never written apart from a stored 0.
    EXPECT_EQ(engine::Prefs::GetInt(UIManager::kVibrationKey, -1), c.after)
        << (c.stored ? *c.stored : -1);
  }
}

TEST_F(InterfaceTest, ASecondControllerDestroysItsOwnObject) {
  Launch(2);
  engine::SceneObject& canvas = engine::CreateObject("SecondCanvas");
  canvas.AddComponent<UIManager>();
  // No frame is ticked between adding the component and this handle, so a handle that is already
  // empty shows that the duplicate removes its whole object while it is being added, not on a
  // later frame.
  const engine::Ref<engine::SceneObject> object(canvas);
  EXPECT_FALSE(object);
  EXPECT_EQ(UIManager::Instance.get(), ui);
}

// Leaving out the optional parts must not cut the setup short: the closing pass still reaches the
// panels that exist, and the claim button is still wired to pass its click on to
// OnItemClaimButtonClicked.
TEST_F(InterfaceTest, WithoutOptionalButtonsAndPanelsTheFirstRunStillClosesWhatItHas) {
  CanvasOptions bare;
  bare.withOptionalParts = false;
  Launch(2, bare);
  EXPECT_FALSE(Active(ui->blackFadeImage));
  EXPECT_FALSE(ui->highlightTilePanel->isOpen);
  bool claimed = false;
  ui->OnItemClaimButtonClicked.AddListener([&] { claimed = true; });
  ui->claimItemButton->onClick.Invoke();
  EXPECT_TRUE(claimed);
}

// Both gender buttons are locked as soon as the choice is made, so a second choice cannot arrive
// during the slide. They are unlocked once the panel has gone, ready for the next level.
TEST_F(InterfaceTest, ChoosingAGenderStartsTheMatchAndSwapsInTheInGamePanel) {
  Launch(2);
  Wait(kSlide);
  Choose(PlayerGender::Female);
  EXPECT_EQ(Match().OurPlayer(), PlayerGender::Female);
  EXPECT_FALSE(ui->selectBoyButton->interactable());
  EXPECT_FALSE(ui->selectGirlButton->interactable());
  // isOpen turns at the start of a slide, but the object of a closing panel is switched off only
  // at its end. Hence the gender panel is tested with isOpen here and with Active after the wait.
  EXPECT_TRUE(ui->ingamePanel->isOpen);
  EXPECT_FALSE(ui->selectGenderPanel->isOpen);
  EXPECT_EQ(ui->levelProgressFill->anchorMax().x, 0.0f);
  Wait(kSlide);
  EXPECT_FALSE(Active(ui->selectGenderPanel));
  EXPECT_TRUE(ui->selectBoyButton->interactable());
  EXPECT_TRUE(ui->selectGirlButton->interactable());
}

TEST_F(InterfaceTest, AfterAWinTheLevelIsStoredOneHigherBeforeTheResultPanelOpens) {
  Launch(4);
  Choose(PlayerGender::Male);
  Wait(kSlide);
  Flow().GameOver(true);
  // No frame has passed since GameOver, so the rise from 4 to 5 is already in the preferences as
  // well as in the level manager while the result panel is still closed.
  EXPECT_EQ(engine::Prefs::GetInt(LevelManager::kLevelKey), 5);
  EXPECT_EQ(LevelManager::Instance->CurrentLevel(), 5);
  EXPECT_FALSE(ui->ingamePanel->isOpen);
  EXPECT_FALSE(ui->levelWinPanel->isOpen);
  // ActiveSelf reads the element's own switch. The result panel around it is still closed, so what
  // is prepared inside can be told only this way.
  EXPECT_TRUE(ActiveSelf(ui->nextLevelButton));
  EXPECT_TRUE(ActiveSelf(ui->levelWinHeader));
  EXPECT_FALSE(ActiveSelf(ui->retryButton));
  EXPECT_FALSE(ActiveSelf(ui->levelLoseHeader));
}

TEST_F(InterfaceTest, TheResultPanelOpensOneSecondAfterGameOverAndTheEffectsWhenItHasOpened) {
  Launch(2);
  Choose(PlayerGender::Male);
  Wait(kSlide);
  Flow().GameOver(true);
  // At 60 frames a second the two steps straddle the one-second delay: after 59 frames the panel
  // must be closed, after 61 it must be open. The step of two leaves room for a call that lands
  // one frame late.
  Tick(static_cast<int>(1.0 / kFrame) - 1);
  EXPECT_FALSE(ui->levelWinPanel->isOpen);
  Tick(2);
  EXPECT_TRUE(ui->levelWinPanel->isOpen);
  EXPECT_FALSE(Active(ui->boyRays));
  EXPECT_FALSE(ui->boyWinPartilces->isPlaying());
  // Rays and particles hang on the end of the opening, so they need the length of the slide on top
  // of the delay.
  Wait(kSlide);
  EXPECT_TRUE(Active(ui->boyRays));
  EXPECT_TRUE(ui->boyWinPartilces->isPlaying());
}

TEST_F(InterfaceTest, TheWinnerGetsRaysAndParticlesAndTheUsersCharacterTheText) {
  struct Case {
    PlayerGender user;
    bool win;
    bool boyRays, girlRays, boyText, girlText, boyParticles, girlParticles;
  };
  const PlayerGender M = PlayerGender::Male, F = PlayerGender::Female;
  // Rays and particles go to the boy exactly when (user == M) equals win, whereas the text depends
  // on the user alone. A boy who loses therefore gives the girl's rays next to the boy's text.
  for (const Case& c : {
           Case{M, true, true, false, true, false, true, false},
           Case{M, false, false, true, true, false, false, true},
           Case{F, true, false, true, false, true, false, true},
           // The user plays the girl and loses: the boy's effects, the girl's text.
           Case{F, false, true, false, false, true, true, false},
       }) {
    Launch(2);
    Choose(c.user);
    // The in-game panel's opening is not waited out after the choice, so the match also has to end
    // properly when it is over that quickly.
    Flow().GameOver(c.win);
    Wait(1.0 + kSlide);
    const std::string at = std::string(c.user == M ? "boy" : "girl") + (c.win ? " wins" : " loses");
    EXPECT_EQ(Active(ui->boyRays), c.boyRays) << at;
    EXPECT_EQ(Active(ui->girlRays), c.girlRays) << at;
    EXPECT_EQ(Active(ui->boyWinnerText), c.boyText) << at;
    EXPECT_EQ(Active(ui->girlWinnerText), c.girlText) << at;
    EXPECT_EQ(ui->boyWinPartilces->isPlaying(), c.boyParticles) << at;
    EXPECT_EQ(ui->girlWinPartilces->isPlaying(), c.girlParticles) << at;
  }
}

TEST_F(InterfaceTest, AWinGivesTheLevelsCoinsAndTheRewardTextShowsThem) {
  struct Case {
    bool win;
    bool reward;
  };
  for (const Case& c : {Case{true, true}, Case{false, false}}) {
    Launch(2);
    // The balance is read and not taken to be zero, so the check holds whatever Launch finds in
    // the preferences.
    const std::int32_t before = ui->Coins();
    const std::int32_t reward = Match().LevelData()->coinReward;
    Choose(PlayerGender::Male);
    Flow().GameOver(c.win);
    // A loss leaves the balance alone but still writes the label, which then reads "+0" and not
    // the reward of an earlier win.
    const std::int32_t won = c.reward ? reward : 0;
    EXPECT_EQ(ui->Coins(), before + won);
    EXPECT_EQ(engine::Prefs::GetInt(LevelManager::kCoinsKey), before + won);
    EXPECT_EQ(ui->rewardCoinsText->text(), std::string("+").append(std::to_string(won)));
  }
}

// Controller, level manager and preferences share one balance: 5 set through the interface is seen
// by the level manager, and its default gift of 10000 comes back through the interface as 10005.
TEST_F(InterfaceTest, GiveMoneyGoesThroughTheControllersCoins) {
  Launch(2);
  ui->SetCoins(5);
  EXPECT_EQ(LevelManager::Instance->Coins(), 5);
  LevelManager::Instance->GiveMoney();
  EXPECT_EQ(ui->Coins(), 10005);
  EXPECT_EQ(engine::Prefs::GetInt(LevelManager::kCoinsKey), 10005);
  // Three below the limit plus 10 would pass the largest 32-bit value by 7. The sum has to stop at
  // the limit, because wrapping round would leave the player with a negative balance.
  ui->SetCoins(std::numeric_limits<std::int32_t>::max() - 3);
  LevelManager::Instance->GiveMoney(10);
  EXPECT_EQ(ui->Coins(), std::numeric_limits<std::int32_t>::max());
}

// Plays to the result panel and presses its next-level (win) or retry (loss) button.
class NextLevelTest : public InterfaceTest {
 protected:
  // Starts afresh at level 6 and returns with the result panel open and its slide finished. A loop
  // has to call it for each case, as the button press that follows leaves the level behind.
  void PlayTo(bool win) {
    Launch(6);
    // Each call makes a new counter, and the listener holds its own share of it. A listener from
    // an earlier case thus keeps a valid counter and cannot add to the current one. Subscribing
    // after Launch leaves the launch's own load out of the count.
    loads = std::make_shared<int>(0);
    LevelManager::Instance->OnLevelLoaded.AddListener([counter = loads] { ++*counter; });
    Choose(PlayerGender::Male);
    Flow().GameOver(win);
    Wait(1.0 + kSlide);
  }
  engine::Button& ButtonFor(bool win) { return win ? *ui->nextLevelButton : *ui->retryButton; }
  // Level loads counted since the last PlayTo; null until PlayTo has run.
  std::shared_ptr<int> loads;
};

TEST_F(NextLevelTest, NextLevelAfterAWinAndRetryAfterALossReloadTheLevelSceneBehindTheBlack) {
  struct Case {
    bool win;
    int level;
  };
  // The win has already stored 7 when the button is pressed, so both buttons just load the current
  // level: 7 after a win from 6, and 6 again after a loss.
  for (const Case& c : {Case{true, 7}, Case{false, 6}}) {
    PlayTo(c.win);
    const GameManager* before = GameManager::Instance.get();
    // The reference is used again after the reload, which works because the canvas stays while the
    // level scene is replaced.
    engine::Button& button = ButtonFor(c.win);
    button.onClick.Invoke();
    EXPECT_FALSE(button.interactable());
    EXPECT_TRUE(Active(ui->blackFadeImage));
    Wait(kSlide);
    EXPECT_EQ(ui->blackFadeImage->color.a, 1.0f);
    // The result panel must be gone by the time the image is fully opaque, so that the player
    // never sees it vanish.
    EXPECT_FALSE(ui->levelWinPanel->isOpen);
    // The number of frames a load takes is left open, but the limit of 30 turns a load that never
    // comes into a failure instead of an endless loop.
    ASSERT_TRUE(TickUntil([&] { return *loads == 1; }, 30));
    EXPECT_TRUE(button.interactable());
    EXPECT_NE(GameManager::Instance.get(), before);
    EXPECT_EQ(Flow().OnLevelComplete.listenerCount(), 1u);
    EXPECT_EQ(Match().LevelData(),
              content->levels()[LevelRecordIndex(c.level, content->levels().size())]);
    EXPECT_EQ(LevelManager::Instance->CurrentLevel(), c.level);
    EXPECT_TRUE(ui->selectGenderPanel->isOpen);
    Wait(kSlide);
    EXPECT_FALSE(Active(ui->blackFadeImage));
    EXPECT_EQ(ui->blackFadeImage->color.a, 0.0f);
  }
}

TEST_F(NextLevelTest, ASecondClickDuringTheFadeDoesNothing) {
  PlayTo(true);
  ui->nextLevelButton->onClick.Invoke();
  // Five frames fall well inside the 18 of the fade, so the second click arrives before the load
  // has begun.
  Tick(5);
  ui->nextLevelButton->onClick.Invoke();
  Wait(2 * kSlide);
  // Runs on long enough for a second load to show up in the counter, had the second click started
  // one.
  Tick(30);
  EXPECT_EQ(*loads, 1);
  EXPECT_EQ(LevelManager::Instance->CurrentLevel(), 7);
}

TEST_F(InterfaceTest, TheBlurredBackgroundsTakeTheCamerasBlurSourceAfterALoad) {
  Launch(2);
  // The level camera's object carries the blur source; each load hands the current one out.
  engine::SceneObject& camera = CameraController::Instance->sceneObject();
  const auto* first = camera.GetComponent<engine::BlurSource>();
  ASSERT_TRUE(first);
  EXPECT_EQ(ui->levelWinBg->source.get(), first);
  // The sources are emptied first, otherwise the checks below would pass on what the real load had
  // already handed out.
  for (auto* image : {&ui->levelWinBg, &ui->highlightPanelBg, &ui->bgTranslucentImage}) {
    (*image)->source.Reset();
  }
  // Raising the event by hand runs its listeners without changing the scene, so the camera and the
  // pointer in first stay valid.
  LevelManager::Instance->OnLevelLoaded.Invoke();
  EXPECT_EQ(ui->levelWinBg->source.get(), first);
  EXPECT_EQ(ui->highlightPanelBg->source.get(), first);
  EXPECT_EQ(ui->bgTranslucentImage->source.get(), first);
}

// The interface stays when the level scene and its game manager go. It must come out usable:
// in-game panel closed, home button unlocked and the black faded away again.
TEST_F(InterfaceTest, HomeButtonsGoBackToTheFirstSceneBehindTheBlack) {
  Launch(2);
  Choose(PlayerGender::Male);
  Wait(kSlide);
  const engine::Sprite* boyPicture = ui->selectBoyImage->sprite;
  ui->ingameHomeButton->onClick.Invoke();
  Wait(kSlide);
  ASSERT_TRUE(TickUntil([] { return engine::ActiveScene().buildIndex == kFirstScene; }, 30));
  Tick();
  EXPECT_FALSE(ui->ingamePanel->isOpen);
  EXPECT_EQ(UIManager::Instance.get(), ui);
  // The first scene has no game flow: the result panel keeps its pictures.
  EXPECT_FALSE(GameManager::Instance);
  EXPECT_EQ(ui->selectBoyImage->sprite, boyPicture);
  EXPECT_TRUE(ui->ingameHomeButton->interactable());
  Wait(kSlide);
  EXPECT_FALSE(Active(ui->blackFadeImage));
}

TEST_F(InterfaceTest, MoveToSlidesTheAnchoredPositionInAStraightLine) {
  Launch(2);
  engine::RectTransform& rt =
      *ui->tileNameImage->sceneObject().GetComponent<engine::RectTransform>();
  rt.SetAnchoredPosition({100.0f, -50.0f});
  ui->moveTo(rt, {300.0f, 150.0f}, 0.5f);
  // Fifteen frames are half of 0.5 s, so x is half way from 100 to 300 and y half way from -50 to
  // 150. One frame covers about 6.7 units, so the tolerance of 1 allows for rounding but not for a
  // frame of lag.
  Tick(15);
  EXPECT_NEAR(rt.anchoredPosition().x, 200.0f, 1.0f);
  EXPECT_NEAR(rt.anchoredPosition().y, 50.0f, 1.0f);
  Wait(0.25);
  EXPECT_EQ(rt.anchoredPosition(), engine::Vector2(300.0f, 150.0f));
}

TEST_F(InterfaceTest, FadeOpacityDecidesWhetherTheBlackImageIsShown) {
  Launch(2);
  // A duration of zero takes effect inside the call, so no Tick is needed before the checks.
  ui->ShowFadePanel(0.0f);
  EXPECT_TRUE(Active(ui->blackFadeImage));
  EXPECT_EQ(ui->blackFadeImage->color.a, 1.0f);
  ui->HideFadePanel(0.0f);
  EXPECT_FALSE(Active(ui->blackFadeImage));
  EXPECT_EQ(ui->blackFadeImage->color.a, 0.0f);
  bool done = false;
  ui->ShowFadePanel(0.3f, [&] { done = true; });
  Tick();
  EXPECT_TRUE(Active(ui->blackFadeImage));
  EXPECT_GT(ui->blackFadeImage->color.a, 0.0f);
  // One frame of the eighteen brings an even fade to about 0.06; a jump to full black would fail
  // here.
  EXPECT_LT(ui->blackFadeImage->color.a, 0.2f);
  EXPECT_FALSE(done);
  Wait(0.3);
  EXPECT_TRUE(done);
  EXPECT_EQ(ui->blackFadeImage->color.a, 1.0f);
  // Colour kept apart from alpha.
  EXPECT_EQ(ui->blackFadeImage->color.r, 0.0f);
}

TEST_F(InterfaceTest, HidingTheFadeFromHalfTransparentStartsFromFullyBlack) {
  Launch(2);
  ui->ShowFadePanel(0.0f);
  ui->blackFadeImage->color.a = 0.5f;
  bool done = false;
  ui->HideFadePanel(0.3f, [&] { done = true; });
  // From full black one frame leaves an even fade at about 0.94, whereas a fade that went on from
  // 0.5 could not be above 0.9.
  Tick();
  EXPECT_GT(ui->blackFadeImage->color.a, 0.9f);
  Wait(0.3);
  EXPECT_TRUE(done);
  EXPECT_FALSE(Active(ui->blackFadeImage));
}

TEST_F(InterfaceTest, KeyRDuringAMatchStartsOverWithNewManagersAndTheSameProgress) {
  Launch(5);
  ui->SetCoins(42);
  Choose(PlayerGender::Female);
  Tick(10);
  // By identity, not address: the new manager may well take the old one's freed memory.
  const engine::Ref<LevelManager> oldLevels = LevelManager::Instance;
  Input().PushKeyDown(engine::Key::R);
  // The key press is queued and takes effect in this frame, at the end of which the old controller
  // is already gone.
  Tick();
  EXPECT_FALSE(UIManager::Instance);
  ASSERT_TRUE(TickUntil(
      [&] {
        // The conditions must hold in one and the same frame, so the checks below read the new
        // manager, with the old one destroyed and the level scene active.
        return LevelManager::Instance && !oldLevels && LevelManager::Instance != oldLevels &&
               engine::ActiveScene().buildIndex == kLevelScene;
      },
      30));
  // The old managers are gone, so 5 and 42 can only have come back through what was stored.
  EXPECT_EQ(LevelManager::Instance->CurrentLevel(), 5);
  EXPECT_EQ(LevelManager::Instance->Coins(), 42);
  EXPECT_EQ(engine::Prefs::GetInt(LevelManager::kLevelKey), 5);
  EXPECT_EQ(engine::Prefs::GetInt(LevelManager::kCoinsKey), 42);
}

}  // namespace
