// The settings and the pause screen of the first scene's interface, driven through taps and keys
// as a player does, with the preferences in a real file read back from disk.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/atomic_file.h"
#include "engine/core/engine.h"
#include "engine/core/prefs.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/vibration.h"
#include "engine/input/input_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/board/tile.h"
#include "game/levels/content_store.h"
#include "game/levels/level_manager.h"
#include "game/match/board_manager.h"
#include "game/match/game_manager.h"
#include "game/match/match_record_file.h"
#include "game/scenes/game_scenes.h"
#include "game/ui/pause_menu.h"
#include "game/ui/save_warning.h"
#include "game/ui/settings_menu.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_panel.h"
#include "tests/game/analytics/memory_clients.h"
#include "tests/support/must.h"
#include "tests/support/shipped_game.h"
#include "tests/support/temp_folder.h"
#include "tools/sim/button_press.h"
#include "tools/sim/match_bot.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

class CountingVibration final : public engine::VibrationDevice {
 public:
  void Rumble(float, int) override { ++rumbles; }
  int rumbles = 0;
};

class SettingsPauseTest : public ::testing::Test {
 protected:
  void SetUp() override { Launch(); }
  void TearDown() override {
    running.reset();
    content.reset();
  }

  // Starts the game as the app does, on the preferences file of this test.
  void Launch() {
    running.reset();
    content.reset();
    engine::EngineConfig config;
    config.prefsFile = folder / "prefs";
    running.emplace(config);
    running->SetVibrationDevice(&vibration);
    content = support::StartShippedGame(*running);
    ASSERT_TRUE(content);
    ui = UIManager::Instance.get();
    ASSERT_TRUE(ui);
    settings = ui->GetComponent<SettingsMenu>();
    pause = ui->GetComponent<PauseMenu>();
    ASSERT_TRUE(settings && pause);
  }

  // What the file holds now, read by a store of its own.
  int OnDisk(const char* key, int missing) const {
    return engine::PrefsStore(folder / "prefs").GetInt(key, missing);
  }

  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) running->Tick(kFrame);
  }
  void Wait(double seconds) { Tick(static_cast<int>(seconds / kFrame + 0.5) + 1); }
  bool TickUntil(const std::function<bool()>& done, int frames) {
    for (int i = 0; i < frames && !done(); ++i) Tick();
    return done();
  }
  // Waits for the button to show, then taps it where it shows.
  void Tap(const engine::Ref<engine::Button>& button) {
    ASSERT_TRUE(TickUntil([&] { return button_press::CanPress(button); }, 600))
        << (button ? button->sceneObject().name() : std::string("a missing button"))
        << " never showed";
    button_press::PressIfShown(button);
    Tick();
  }
  void PressEscape() {
    engine::Inputs().PushKeyDown(engine::Key::Escape);
    engine::Inputs().PushKeyUp(engine::Key::Escape);
    Tick();
  }
  static bool Open(const engine::Ref<UIPanel>& panel) {
    return panel && panel->isOpen && panel->sceneObject().activeInHierarchy();
  }
  void StartMatch() {
    Tap(ui->selectBoyButton);
    ASSERT_TRUE(TickUntil(
        [] { return BoardManager::Instance->state == BoardManager::State::WaitingForPlayerInput; },
        900));
  }
  // Plays the user's moves until the match waits for the computer's.
  void PlayUntilTheComputersTurn() {
    MatchBot bot;
    const BoardManager& match = *BoardManager::Instance;
    ASSERT_TRUE(TickUntil(
        [&] {
          if (match.state == BoardManager::State::WaitingForPlayerInput && !match.IsPlayerTurn()) {
            return true;
          }
          bot.Act();
          return false;
        },
        60 * 120));
  }

  support::TempFolder folder;
  CountingVibration vibration;
  analytics_test::UsingMemoryClients clients;
  // The content outlives the engine: the scenes point into it.
  std::unique_ptr<ContentStore> content;
  std::optional<engine::Engine> running;
  UIManager* ui = nullptr;
  SettingsMenu* settings = nullptr;
  PauseMenu* pause = nullptr;
};

// Each switch flips its setting in the file at once, so a kill right after loses nothing, and
// shows the new state on its track and knob.
TEST_F(SettingsPauseTest, EachSwitchIsStoredOnDiskAtOnceAndShowsItsState) {
  struct Case {
    const char* key;
    SettingsMenu::Switch SettingsMenu::*row;
    bool (UIManager::*read)() const;
  };
  const Case cases[] = {
      {UIManager::kSoundKey, &SettingsMenu::sound, &UIManager::Sound},
      {UIManager::kVibrationKey, &SettingsMenu::vibration, &UIManager::Vibration}};
  StartMatch();
  Tap(pause->ingameSettingsButton);
  ASSERT_TRUE(TickUntil([&] { return Open(settings->settingsPanel); }, 120));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const SettingsMenu::Switch& row = settings->*c.row;
    EXPECT_TRUE((ui->*c.read)());
    EXPECT_GT(row.knob->anchoredPosition().x, 0.0f) << "on shows the knob at the right";
    Tap(row.button);
    EXPECT_FALSE((ui->*c.read)());
    EXPECT_EQ(OnDisk(c.key, -1), 0);
    EXPECT_EQ(row.track->color, settings->switchOffColor);
    EXPECT_LT(row.knob->anchoredPosition().x, 0.0f);
    Tap(row.button);
    EXPECT_TRUE((ui->*c.read)());
    EXPECT_EQ(OnDisk(c.key, -1), 1);
    EXPECT_EQ(row.track->color, settings->switchOnColor);
  }
}

// Turned off, the match's vibrations stop at once; turned on, they come back.
TEST_F(SettingsPauseTest, VibrationOffStopsTheShakesAtOnce) {
  StartMatch();
  ASSERT_TRUE(HasMatchRecord());
  Tap(pause->ingameSettingsButton);
  Tap(settings->vibration.button);
  Tap(settings->closeButton);
  Wait(1.0);  // past the game flow's interval between shakes
  GameManager::Instance->Vibrate();
  EXPECT_EQ(vibration.rumbles, 0);
  Tap(pause->ingameSettingsButton);
  Tap(settings->vibration.button);
  Tap(settings->closeButton);
  Wait(1.0);
  GameManager::Instance->Vibrate();
  EXPECT_EQ(vibration.rumbles, 1);
}

// The text size scales every text of the interface at once, is stored at once and comes back at
// the next start.
TEST_F(SettingsPauseTest, TheTextSizeScalesEveryTextAndLastsAcrossARestart) {
  StartMatch();
  const engine::Text& title = support::Must(ui->mainMenuLevelText.get());
  const int normal = title.usedFontSize();
  Tap(pause->ingameSettingsButton);
  Tap(settings->textSizes[2].button);
  EXPECT_EQ(OnDisk(SettingsMenu::kTextSizeKey, -1), 2);
  const float larger = settings->textScales[2];
  EXPECT_GT(larger, 1.0f);
  EXPECT_FLOAT_EQ(ui->uiCanvas->textScale(), larger);
  // A text on a screen that is not even showing is set larger too.
  EXPECT_GT(title.usedFontSize(), normal);
  EXPECT_EQ(settings->textSizes[2].button->GetComponent<engine::Image>()->color,
            settings->switchOnColor);
  EXPECT_EQ(settings->textSizes[0].button->GetComponent<engine::Image>()->color,
            settings->switchOffColor);
  EXPECT_EQ(support::Must(settings->textSizes[2].label.get()).color, settings->chosenTextColor);
  EXPECT_EQ(support::Must(settings->textSizes[0].label.get()).color, settings->otherTextColor);

  Launch();
  Tick(2);
  EXPECT_FLOAT_EQ(ui->uiCanvas->textScale(), larger);
  EXPECT_GT(support::Must(ui->mainMenuLevelText.get()).usedFontSize(), normal);
  EXPECT_EQ(settings->textSizes[2].button->GetComponent<engine::Image>()->color,
            settings->switchOnColor);

  // The match left unfinished comes back, and its gear leads to the same settings.
  Tap(ui->continueButton);
  Tap(pause->ingameSettingsButton);
  Tap(settings->textSizes[0].button);
  EXPECT_EQ(ui->mainMenuLevelText->usedFontSize(), normal);
  EXPECT_EQ(OnDisk(SettingsMenu::kTextSizeKey, -1), 0);
}

// The reset asks first: cancelling changes nothing. Confirmed, it starts the progress over (level
// 1, no coins, on disk at once), keeps the settings and shows the main menu at level 1.
TEST_F(SettingsPauseTest, ResetProgressAsksFirstThenStartsOverAndKeepsTheSettings) {
  LevelManager::Instance->SetCurrentLevel(4);
  LevelManager::Instance->SetCoins(320);
  StartMatch();
  ASSERT_TRUE(HasMatchRecord());
  Tap(pause->ingameSettingsButton);
  Tap(settings->vibration.button);
  Tap(settings->textSizes[1].button);

  Tap(settings->resetButton);
  ASSERT_TRUE(TickUntil([&] { return Open(settings->confirmPanel); }, 120));
  Tap(settings->cancelResetButton);
  EXPECT_TRUE(TickUntil([&] { return !Open(settings->confirmPanel); }, 120));
  EXPECT_EQ(LevelManager::Instance->CurrentLevel(), 4);
  EXPECT_EQ(OnDisk(LevelManager::kLevelKey, -1), 4);
  EXPECT_EQ(OnDisk(LevelManager::kCoinsKey, -1), 320);
  EXPECT_TRUE(Open(settings->settingsPanel));

  Tap(settings->resetButton);
  Tap(settings->confirmResetButton);
  EXPECT_EQ(LevelManager::Instance->CurrentLevel(), 1);
  EXPECT_EQ(LevelManager::Instance->Coins(), 0);
  EXPECT_EQ(OnDisk(LevelManager::kLevelKey, -1), 1);
  EXPECT_EQ(OnDisk(LevelManager::kCoinsKey, -1), 0);
  EXPECT_EQ(OnDisk(UIManager::kVibrationKey, -1), 0);
  EXPECT_EQ(OnDisk(SettingsMenu::kTextSizeKey, -1), 1);

  ASSERT_TRUE(TickUntil([&] { return button_press::CanPress(ui->playButton); }, 600));
  EXPECT_EQ(engine::ActiveScene().buildIndex, kFirstScene);
  EXPECT_EQ(ui->mainMenuLevelText->text(), "Level 1");
  EXPECT_EQ(ui->mainMenuCoinsText->text(), "0");
  EXPECT_FALSE(HasMatchRecord());
  EXPECT_FALSE(ui->continueButton->sceneObject().activeSelf()) << "nothing left to continue";
  EXPECT_FALSE(Open(settings->settingsPanel));
  EXPECT_FALSE(pause->IsHeld());
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

// Escape holds a running match: the computer's move waits for as long as the pause screen
// shows, and comes once it is put away with Escape again.
TEST_F(SettingsPauseTest, EscapeHoldsTheComputersMoveUntilEscapeAgain) {
  StartMatch();
  PlayUntilTheComputersTurn();
  const BoardManager& match = *BoardManager::Instance;
  const engine::Ref<Tile> inHand = match.currentTile;
  ASSERT_TRUE(inHand);
  const engine::Vector3 centre = inHand->transform().position();
  PressEscape();
  EXPECT_TRUE(pause->IsHeld());
  ASSERT_TRUE(TickUntil([&] { return button_press::CanPress(pause->resumeButton); }, 120))
      << "the pause screen slides in while the match stands still";
  Wait(5.0);
  EXPECT_EQ(match.currentTile, inHand) << "the computer moved while the match was held";
  EXPECT_EQ(inHand->transform().position(), centre);

  PressEscape();
  EXPECT_FALSE(pause->IsHeld());
  EXPECT_TRUE(TickUntil([&] { return match.currentTile != inHand; }, 180))
      << "the computer's move never came after the pause";
  EXPECT_TRUE(TickUntil([&] { return !pause->pausePanel->sceneObject().activeSelf(); }, 60));
}

// On the user's turn a tap on the board while the pause screen shows moves nothing; the resume
// button lets the match go on, and the same tap then plays.
TEST_F(SettingsPauseTest, TheBoardTakesNoTapWhileHeldAndResumeLetsItPlay) {
  StartMatch();
  const BoardManager& match = *BoardManager::Instance;
  ASSERT_TRUE(match.IsPlayerTurn());
  const engine::Ref<Tile> inHand = match.currentTile;
  const BoardColumn& column = *match.PlayerBoard()->columns.front();
  PressEscape();
  ASSERT_TRUE(TickUntil([&] { return button_press::CanPress(pause->resumeButton); }, 120));
  engine::Click(engine::Inputs(), MatchBot::ScreenPointOf(column));
  Wait(2.0);
  EXPECT_EQ(match.state, BoardManager::State::WaitingForPlayerInput);
  EXPECT_EQ(match.currentTile, inHand);

  Tap(pause->resumeButton);
  EXPECT_FALSE(pause->IsHeld());
  ASSERT_TRUE(TickUntil([&] { return !Open(pause->pausePanel); }, 60));
  Wait(0.5);
  engine::Click(engine::Inputs(), MatchBot::ScreenPointOf(column));
  EXPECT_TRUE(TickUntil([&] { return match.currentTile != inHand; }, 180));
}

// From the frame the match is held, before the pause screen has slid over the board, a tap on
// any column of the user's board plays nothing.
TEST_F(SettingsPauseTest, NoColumnTakesATapWhileThePauseScreenSlidesIn) {
  StartMatch();
  const BoardManager& match = *BoardManager::Instance;
  const engine::Ref<Tile> inHand = match.currentTile;
  PressEscape();
  ASSERT_TRUE(pause->IsHeld());
  for (const auto& column : match.PlayerBoard()->columns) {
    engine::Click(engine::Inputs(), MatchBot::ScreenPointOf(*column));
    Tick();
  }
  Wait(1.0);
  EXPECT_EQ(match.state, BoardManager::State::WaitingForPlayerInput);
  EXPECT_EQ(match.currentTile, inHand);
}

// Home on the pause screen leaves the match for the main menu, with game time running again.
TEST_F(SettingsPauseTest, HomeOnThePauseScreenGoesToTheMainMenu) {
  StartMatch();
  PressEscape();
  Tap(pause->homeButton);
  ASSERT_TRUE(TickUntil([&] { return button_press::CanPress(ui->playButton); }, 600));
  EXPECT_EQ(engine::ActiveScene().buildIndex, kFirstScene);
  EXPECT_FALSE(GameManager::Instance);
  EXPECT_FALSE(Open(pause->pausePanel));
  EXPECT_FALSE(Open(ui->ingamePanel));
  EXPECT_FALSE(pause->IsHeld());
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  // On the main menu the back key has no match to hold.
  PressEscape();
  EXPECT_FALSE(pause->IsHeld());
}

// Escape on the settings goes back to where they were opened from: the pause screen, the match
// (running again), or the main menu.
TEST_F(SettingsPauseTest, EscapeOnTheSettingsGoesBack) {
  StartMatch();
  PressEscape();
  Tap(pause->settingsButton);
  ASSERT_TRUE(TickUntil([&] { return Open(settings->settingsPanel); }, 120));
  PressEscape();
  EXPECT_TRUE(TickUntil([&] { return !settings->settingsPanel->sceneObject().activeSelf(); }, 60));
  EXPECT_TRUE(Open(pause->pausePanel));
  EXPECT_TRUE(pause->IsHeld());
  PressEscape();
  EXPECT_FALSE(pause->IsHeld());

  // From the match's gear the settings hold the match, and going back lets it run.
  Tap(pause->ingameSettingsButton);
  EXPECT_TRUE(pause->IsHeld());
  Tap(settings->resetButton);
  ASSERT_TRUE(TickUntil([&] { return Open(settings->confirmPanel); }, 120));
  PressEscape();
  EXPECT_FALSE(settings->IsAsking()) << "back puts the question away first";
  EXPECT_TRUE(settings->IsOpen());
  PressEscape();
  EXPECT_FALSE(settings->IsOpen());
  EXPECT_FALSE(pause->IsHeld());
  EXPECT_FALSE(Open(pause->pausePanel));

  Tap(ui->ingameHomeButton);
  Tap(settings->menuSettingsButton);
  EXPECT_FALSE(pause->IsHeld()) << "no match to hold on the main menu";
  PressEscape();
  EXPECT_FALSE(settings->IsOpen());
  EXPECT_TRUE(Open(ui->mainMenuPanel));
}

// While progress cannot reach the disk the player is told so on every screen, and plays on;
// once a save goes through again the warning goes.
TEST_F(SettingsPauseTest, AProgressThatCannotBeSavedIsToldUntilASaveGoesThrough) {
  const engine::SceneObject& warning =
      support::Must(support::Must(ui->GetComponent<SaveWarning>()).banner.get());
  EXPECT_FALSE(warning.activeSelf());
  // A folder where the save's temporary file should go makes every save fail.
  std::filesystem::create_directories(engine::TempPathFor(folder / "prefs"));
  StartMatch();
  Tap(pause->ingameSettingsButton);
  Tap(settings->sound.button);
  Tick();
  EXPECT_TRUE(warning.activeInHierarchy());
  EXPECT_EQ(OnDisk(UIManager::kSoundKey, -1), -1) << "nothing reached the disk";
  std::filesystem::remove(engine::TempPathFor(folder / "prefs"));
  Tap(settings->sound.button);
  Tick();
  EXPECT_FALSE(warning.activeSelf());
  EXPECT_EQ(OnDisk(UIManager::kSoundKey, -1), 1);
}

}  // namespace
