#include "game/match/game_manager.h"
#include "game/presentation/turn_arrow.h"

#include <gtest/gtest.h>

#include "engine/core/vibration.h"
#include "game/analytics/ga_event_manager.h"
#include "game/ui/ui_manager.h"
#include "game/util/game_layers.h"
#include "tests/game/analytics/memory_clients.h"
#include "tests/game/match/match_fixture.h"

namespace {

using match_test::MatchTest;

// Keeps the interface's promises for the highlight: it records the panel calls, and a press of
// the claim button raises the event and then drops its listeners.
class FakeInterface : public UIManager {
 public:
  struct Calls {
    std::vector<double> shown, hidden;
    bool claimButton = false;
    std::vector<std::string> tutorial;  // texts shown, "hide" and "final", in order
  };
  std::shared_ptr<Calls> calls = std::make_shared<Calls>();

  void ShowHighlightPanel(PlayerGender unlockedBy, PlayerGender player,
                          const engine::Sprite*) override {
    calls->shown.push_back(engine::Time::timeAsDouble());
    calls->claimButton = unlockedBy == player;
  }
  void HideHighlightPanel(bool) override { calls->hidden.push_back(engine::Time::timeAsDouble()); }
  void ShowTutorialText(std::string text) override { calls->tutorial.push_back(text); }
  void HideTutorialText() override { calls->tutorial.emplace_back("hide"); }
  void ShowFinalTutorialText() override { calls->tutorial.emplace_back("final"); }
  void PressClaim() {
    OnItemClaimButtonClicked.Invoke();
    OnItemClaimButtonClicked.RemoveAllListeners();
  }
};

class GameFlowTest : public MatchTest {
 protected:
  void OpenWithFlow(int level, std::uint64_t seed = 0) {
    Open(level, seed, /*standIn=*/false);
    ui = &engine::CreateObject("Interface").AddComponent<FakeInterface>();
    GAEventManager::Init();
    Tick();
  }
  GameManager& Flow() { return *GameManager::Instance; }
  // The first-mover number the flow wrote to the log.
  int Drawn() const {
    for (const auto& line : log.lines()) {
      const auto at = line.text.find("first-mover draw: ");
      if (at != std::string::npos) return std::stoi(line.text.substr(at + 18));
    }
    return -1;
  }

  analytics_test::UsingMemoryClients clients;
  FakeInterface* ui = nullptr;
};

TEST_F(GameFlowTest, TheTutorialLevelAlwaysStartsWithTheUser) {
  for (std::uint64_t seed = 1; seed <= 8; ++seed) {
    OpenWithFlow(1, seed);
    EXPECT_TRUE(Flow().showTutorial);
    Flow().SelectGender(PlayerGender::Female);
    EXPECT_TRUE(Flow().startWithPlayer()) << "seed " << seed;
  }
}

TEST_F(GameFlowTest, ElsewhereTheDrawDecidesWhoMovesFirst) {
  int userFirst = 0;
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    OpenWithFlow(2, seed);
    log.Clear();
    Flow().SelectGender(PlayerGender::Male);
    const int r = Drawn();
    ASSERT_GE(r, 1);
    ASSERT_LE(r, 99);
    EXPECT_EQ(Flow().startWithPlayer(), r < 50) << r;
    userFirst += Flow().startWithPlayer() ? 1 : 0;
  }
  EXPECT_GT(userFirst, 0);
  EXPECT_LT(userFirst, 12);
}

TEST_F(GameFlowTest, AGenderChoiceReportsTheStartAndThePlayBeginsAboutFiveSecondsLater) {
  OpenWithFlow(3, 4);
  int started = 0;
  Flow().OnGameStart.AddListener([&] { ++started; });
  Flow().SelectGender(PlayerGender::Male);
  EXPECT_EQ(started, 1);
  ASSERT_EQ(clients.analytics.progressions.size(), 1u);
  EXPECT_EQ(clients.analytics.progressions[0].progression, "level_003");
  EXPECT_EQ(CameraController::Instance->target.get(), Flow().boardCamOffsetData.get());
  // 2 s of waiting, 3 s of arrow, then the empty tile lands 0.8 s later.
  Tick(5 * 60 - 2);
  EXPECT_FALSE(Match().currentTile);
  EXPECT_TRUE(TickUntil([this] { return Waiting(); }, 60));
  EXPECT_GE(engine::Time::timeAsDouble(), 5.7);
  EXPECT_FALSE(TurnArrow::Instance->sceneObject().activeSelf());  // slid away and switched off
}

TEST_F(GameFlowTest, AGenderChoiceWithoutAMatchControllerSaysSoAndStartsNothing) {
  OpenWithFlow(3);
  BoardManager::Instance.Reset();
  int started = 0;
  Flow().OnGameStart.AddListener([&] { ++started; });
  Flow().SelectGender(PlayerGender::Male);
  Tick(6 * 60);
  EXPECT_EQ(started, 0);
  EXPECT_TRUE(clients.analytics.progressions.empty());
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "no match controller"), 1u);
}

TEST_F(GameFlowTest, AComputerUnlockedHighlightReturnsAt2Point1AndCallsBackAt2Point4) {
  OpenWithFlow(2);
  Begin(PlayerGender::Male, true);
  Tile& tile = *Match().PlayerBoard()->columns[0]->tiles[0];
  const engine::Vector3 place = tile.transform().position();
  const engine::Quaternion turn = tile.transform().localRotation();
  const int layer = tile.sceneObject().layer();
  const double start = engine::Time::timeAsDouble();
  double calledBack = -1.0;
  Flow().HighlightTile(tile, PlayerGender::Female, PlayerGender::Male,
                       [&] { calledBack = engine::Time::timeAsDouble(); });
  EXPECT_TRUE(Flow().highlightCamera->sceneObject().activeInHierarchy());
  EXPECT_EQ(tile.model->sceneObject().layer(), kHighlightLayer);
  EXPECT_FALSE(ui->calls->claimButton);
  Tick(60);
  // In front of the highlight camera (which drifts a little with the camera rig).
  EXPECT_LT(engine::Distance(tile.transform().position(), Flow().highlightTransform->position()),
            0.01f);
  Tick(120);
  ASSERT_EQ(ui->calls->hidden.size(), 1u);
  EXPECT_NEAR(ui->calls->hidden[0] - start, 2.1, 1.0 / 60 + 1e-6);
  EXPECT_NEAR(calledBack - start, 2.4, 2.0 / 60 + 1e-6);
  EXPECT_LT(engine::Distance(tile.transform().position(), place), 1e-4f);
  EXPECT_NEAR(engine::Angle(tile.transform().localRotation(), turn), 0.0f, 0.01f);
  EXPECT_EQ(tile.sceneObject().layer(), layer);
  EXPECT_EQ(tile.model->sceneObject().layer(), layer);
  EXPECT_FALSE(Flow().highlightCamera->sceneObject().activeInHierarchy());
}

TEST_F(GameFlowTest, AUserUnlockedHighlightWaitsForTheClaim) {
  struct Case {
    const char* name;
    int claimAtFrame;  // after the call
  };
  // 0.8 s: while the tile still spins. 4 s: long after the spin.
  for (const Case& c : {Case{"during the spin", 48}, Case{"after the spin", 240}}) {
    SCOPED_TRACE(c.name);
    OpenWithFlow(2);
    Begin(PlayerGender::Male, true);
    Tile& tile = *Match().PlayerBoard()->columns[1]->tiles[0];
    const engine::Vector3 place = tile.transform().position();
    double calledBack = -1.0;
    Flow().HighlightTile(tile, PlayerGender::Male, PlayerGender::Male,
                         [&] { calledBack = engine::Time::timeAsDouble(); });
    EXPECT_TRUE(ui->calls->claimButton);
    Tick(c.claimAtFrame);
    EXPECT_LT(calledBack, 0.0);
    ui->PressClaim();
    const double pressedAt = engine::Time::timeAsDouble();
    Tick(30);
    // The routine sees the press in the next frame, and the return takes 0.3 s.
    EXPECT_NEAR(calledBack - pressedAt, 0.3 + 1.0 / 60, 1.0 / 60 + 1e-6);
    EXPECT_LT(engine::Distance(tile.transform().position(), place), 1e-4f);
    EXPECT_EQ(engine::Tweens().Kill(tile.sceneObject()), 0);  // nothing left spinning
  }
}

TEST_F(GameFlowTest, VibrationsAreRateLimited) {
  OpenWithFlow(2);
  Tick(20);  // the counter has passed 0.2 s
  Flow().Vibrate();
  EXPECT_EQ(Flow().currentVibrationsInterval(), 0.0f);
  Tick(6);
  const float counted = Flow().currentVibrationsInterval();
  Flow().Vibrate();  // dropped: within 0.2 s
  EXPECT_EQ(Flow().currentVibrationsInterval(), counted);
  Tick(7);
  Flow().Vibrate();  // accepted again
  EXPECT_EQ(Flow().currentVibrationsInterval(), 0.0f);
}

// What the device would do: each pulse asked of it.
struct RecordingVibration : engine::VibrationDevice {
  std::vector<int> pulses;  // milliseconds
  void Rumble(float strength, int milliseconds) override {
    EXPECT_GT(strength, 0.0f);
    EXPECT_LE(strength, 1.0f);
    pulses.push_back(milliseconds);
  }
};

// An accepted vibration reaches the device while the player has vibration on; a dropped one
// and one with vibration off do not.
TEST_F(GameFlowTest, AnAcceptedVibrationShakesTheDeviceWhenVibrationIsOn) {
  OpenWithFlow(2);
  RecordingVibration device;
  engine::Engine::current().SetVibrationDevice(&device);
  Tick(20);
  ui->SetVibration(true);
  Flow().Vibrate();
  Flow().Vibrate();  // dropped: within the rate limit
  EXPECT_EQ(device.pulses, std::vector<int>{Flow().vibrationMilliseconds});
  Tick(20);
  ui->SetVibration(false);
  Flow().Vibrate();  // accepted, but the player has turned vibration off
  EXPECT_EQ(device.pulses.size(), 1u);
  EXPECT_EQ(Flow().currentVibrationsInterval(), 0.0f);
  engine::Engine::current().SetVibrationDevice(nullptr);
  Tick(20);
  ui->SetVibration(true);
  Flow().Vibrate();  // no device: quietly nothing
  EXPECT_EQ(device.pulses.size(), 1u);
}

// The moments the player feels: a completed column and the end of the match.
TEST_F(GameFlowTest, ACompletedColumnAndTheEndOfTheMatchVibrate) {
  OpenWithFlow(2);
  Begin(PlayerGender::Male, true);
  RecordingVibration device;
  engine::Engine::current().SetVibrationDevice(&device);
  ui->SetVibration(true);
  Tick(20);
  Flow().HighlightTile(*Match().PlayerBoard()->columns[0]->tiles[0], PlayerGender::Female,
                       PlayerGender::Male, [] {});
  EXPECT_EQ(device.pulses.size(), 1u);
  Tick(20);
  Flow().GameOver(true);
  EXPECT_EQ(device.pulses.size(), 2u);
  engine::Engine::current().SetVibrationDevice(nullptr);
}

TEST_F(GameFlowTest, GameOverReportsTheResultAndRaisesIt) {
  for (bool win : {true, false}) {
    OpenWithFlow(25);
    clients.analytics.progressions.clear();
    std::vector<bool> raised;
    Flow().OnLevelComplete.AddListener([&](bool w) { raised.push_back(w); });
    Flow().GameOver(win);
    EXPECT_EQ(raised, std::vector<bool>{win});
    ASSERT_EQ(clients.analytics.progressions.size(), 1u);
    EXPECT_EQ(clients.analytics.progressions[0],
              (analytics_test::Progression{
                  win ? ProgressionStatus::Complete : ProgressionStatus::Fail, "level_025"}));
  }
}

}  // namespace
