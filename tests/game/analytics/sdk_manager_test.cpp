#include "game/analytics/sdk_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "tests/game/analytics/memory_clients.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::LogLevel;
using engine::Ref;
using engine::SceneObject;
using Outcome = analytics_test::MemorySocialSdk::Outcome;

constexpr const char* kFailureMessage = "Failed to Initialize the Facebook SDK";

// An engine whose scene 0 holds the SDK manager (with a recorder beside it on its object), and
// a scene 1 standing for a level.
class SdkManagerTest : public ::testing::Test {
 protected:
  ~SdkManagerTest() override { running.reset(); }

  void Start(bool editor = false) {
    engine::EngineConfig config;
    config.editor = editor;
    running.emplace(config);
    engine::RegisterScene(0, "First", [this] {
      SceneObject& object = engine::CreateObject("sdk");
      neighbours.emplace_back(object.AddComponent<support::Recorder>(&events, "sdk"));
      managers.emplace_back(object.AddComponent<SdkManager>());
    });
    engine::RegisterScene(1, "Level", [] {});
    running->scenes().LoadNow(0);
  }
  void Load(int scene) {
    engine::LoadSceneAsync(scene);
    for (int i = 0; i < 3; ++i) running->Tick(1.0 / 60.0);
  }
  std::vector<std::string> Lines(LogLevel level) const {
    std::vector<std::string> texts;
    for (const engine::LogLine& line : log.lines()) {
      if (line.level == level) texts.push_back(line.text);
    }
    return texts;
  }

  engine::LogCapture log;
  analytics_test::UsingMemoryClients clients;
  std::vector<std::string> events;
  std::vector<Ref<SdkManager>> managers;
  std::vector<Ref<support::Recorder>> neighbours;
  std::optional<engine::Engine> running;
};

TEST_F(SdkManagerTest, TheFirstManagerInitialisesTheSdkReportsTheActivationAndStays) {
  Start();
  EXPECT_EQ(clients.social.initCalls, 1);
  EXPECT_EQ(clients.social.activations, 1);
  EXPECT_EQ(SdkManager::Instance.get(), managers.at(0).get());
  Load(1);
  EXPECT_TRUE(managers[0]);
  EXPECT_EQ(SdkManager::Instance.get(), managers[0].get());
  EXPECT_TRUE(Lines(LogLevel::Error).empty());
}

TEST_F(SdkManagerTest, AnSdkThatIsAlreadyUpIsOnlyReportedAsActivated) {
  clients.social.initialized = true;
  Start();
  EXPECT_EQ(clients.social.initCalls, 0);
  EXPECT_EQ(clients.social.activations, 1);
}

TEST_F(SdkManagerTest, TheActivationFollowsTheSdksCompletionAndAFailureIsLogged) {
  struct Case {
    const char* name;
    Outcome outcome;
    std::function<void(analytics_test::MemorySocialSdk&)> later;
    int activations;
    std::vector<std::string> errors;
  };
  const std::vector<Case> cases = {
      {"at once", Outcome::Succeed, nullptr, 1, {}},
      {"failing at once", Outcome::Fail, nullptr, 0, {kFailureMessage}},
      {"later", Outcome::Wait, [](auto& sdk) { sdk.Complete(true); }, 1, {}},
      {"failing later",
       Outcome::Wait,
       [](auto& sdk) { sdk.Complete(false); },
       0,
       {kFailureMessage}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clients.social = {};
    clients.social.outcome = c.outcome;
    log.Clear();
    Start();
    if (c.later) {
      // Nothing is reported while the SDK is still busy, and its screens do not bother the game.
      EXPECT_EQ(clients.social.activations, 0);
      EXPECT_TRUE(log.lines().empty());
      ASSERT_TRUE(clients.social.onHideGame);
      clients.social.onHideGame(true);
      clients.social.onHideGame(false);
      c.later(clients.social);
    }
    EXPECT_EQ(clients.social.initCalls, 1);
    EXPECT_EQ(clients.social.activations, c.activations);
    EXPECT_EQ(Lines(LogLevel::Error), c.errors);
    running.reset();
  }
}

TEST_F(SdkManagerTest, AManagerFromALaterLoadDestroysItsObjectAndInitialisesNothing) {
  Start();
  Load(1);
  Load(0);
  ASSERT_EQ(managers.size(), 2u);
  EXPECT_TRUE(managers[0]);
  EXPECT_FALSE(managers[1]);
  EXPECT_FALSE(neighbours[1]);  // the whole object went, not just the manager
  EXPECT_EQ(SdkManager::Instance.get(), managers[0].get());
  EXPECT_EQ(clients.social.initCalls, 1);
  EXPECT_EQ(clients.social.activations, 1);
}

TEST_F(SdkManagerTest, AManagerMadeAfterTheFirstIsGoneTakesOverWithoutInitialisingAgain) {
  Start();
  engine::Destroy(managers.at(0)->sceneObject());
  Load(0);
  ASSERT_EQ(managers.size(), 2u);
  EXPECT_TRUE(managers[1]);
  EXPECT_EQ(SdkManager::Instance.get(), managers[1].get());
  EXPECT_EQ(clients.social.initCalls, 1);
  EXPECT_EQ(clients.social.activations, 2);
}

TEST_F(SdkManagerTest, LevelEventsWriteTheirLinesSomeOnlyInADevelopmentRun) {
  struct Case {
    std::function<void(SdkManager&)> report;
    const char* line;
    bool developmentOnly;
  };
  const std::vector<Case> cases = {
      {[](SdkManager& m) { m.LevelSuccessEvent(12, 3400); }, "Success : Level_12 Score_3400", true},
      {[](SdkManager& m) { m.LevelFailEvent(3, 120); }, "Fail : Level_3 Score_120", false},
      {[](SdkManager& m) { m.LevelStartEvent(7); }, "Start : Level_7", true},
      {[](SdkManager& m) { m.ShopOpenedEvent(105); }, "Shop Opened : Level_105", true},
  };
#ifdef TILETABLE_EDITOR
  const bool editorBuild = true;
#else
  const bool editorBuild = false;
#endif
  for (bool editor : {false, true}) {
    SCOPED_TRACE(editor ? "editor" : "player");
    Start(editor);
    log.Clear();
    std::vector<std::string> expected;
    for (const Case& c : cases) {
      c.report(*SdkManager::Instance);
      if (!c.developmentOnly || (editor && editorBuild)) expected.push_back(c.line);
    }
    EXPECT_EQ(Lines(LogLevel::Info), expected);
    EXPECT_TRUE(Lines(LogLevel::Error).empty());
    running.reset();
  }
}

}  // namespace
