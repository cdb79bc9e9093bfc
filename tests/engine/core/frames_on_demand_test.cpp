// Engine::NeedsFrame and NextWake: what keeps the app drawing, and what only wakes it later.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/application.h"
#include "engine/core/prefs.h"
#include "engine/core/scene.h"
#include "engine/fx/particle_system.h"
#include "engine/input/input_system.h"
#include "engine/routine/routine.h"
#include "engine/routine/routine_runner.h"
#include "engine/tween/tween_service.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using engine::kNoWake;
using engine::SceneObject;

// Asks for the next frame in each of its first `frames` Updates.
class Mover : public engine::Component {
 public:
  explicit Mover(int frames) : left_(frames) {}

 protected:
  void Update() override {
    if (left_ > 0) {
      --left_;
      engine::Application::RequestFrame();
    }
  }

 private:
  int left_;
};

// Does nothing at all; a world of these is at rest once they have started.
class Still : public engine::Component {};

class FramesOnDemandTest : public support::EngineTest {
 protected:
  // Ticks while the engine needs a frame, at most `limit` times; how many it took.
  int TickWhileNeeded(int limit = 1000) {
    int frames = 0;
    while (engine.NeedsFrame() && frames < limit) {
      Tick();
      ++frames;
    }
    return frames;
  }

  // A world with something in it that has started and rests.
  SceneObject& RestingObject() {
    SceneObject& o = engine::CreateObject("thing");
    o.AddComponent<Still>();
    TickWhileNeeded();
    return o;
  }
};

TEST_F(FramesOnDemandTest, AnIdleWorldNeedsNoFrameOnceItsComponentsHaveStarted) {
  EXPECT_FALSE(engine.NeedsFrame());  // nothing at all
  EXPECT_EQ(engine.NextWake(), kNoWake);
  engine::CreateObject("thing").AddComponent<Still>();
  EXPECT_TRUE(engine.NeedsFrame());  // its Start waits
  // The frame that starts it, and the one after any frame that ran something.
  EXPECT_EQ(TickWhileNeeded(), 2);
  Tick(10);
  EXPECT_FALSE(engine.NeedsFrame());
  EXPECT_EQ(engine.NextWake(), kNoWake);
}

TEST_F(FramesOnDemandTest, AComponentSwitchedOffDoesNotKeepTheAppDrawingForItsStart) {
  SceneObject& o = engine::CreateObject("off");
  o.AddComponent<Still>();
  o.SetActive(false);
  EXPECT_FALSE(engine.NeedsFrame());
  o.SetActive(true);
  EXPECT_TRUE(engine.NeedsFrame());
}

TEST_F(FramesOnDemandTest, ALiveTweenNeedsEveryFrameUntilItEnds) {
  SceneObject& o = RestingObject();
  engine::Tweens().Move(o.transform(), {1, 0, 0}, 0.5f);
  EXPECT_TRUE(engine.NeedsFrame());
  // 0.5 s is 30 frames; then one more after the frame that finished it (one frame of slack).
  const int frames = TickWhileNeeded();
  EXPECT_GE(frames, 30);
  EXPECT_LE(frames, 32);
  EXPECT_EQ(engine::Tweens().activeCount(), 0u);
  EXPECT_EQ(engine.NextWake(), kNoWake);
}

TEST_F(FramesOnDemandTest, AnEndlessLoopNeverRestsUntilKilled) {
  SceneObject& o = RestingObject();
  engine::Tween pulse = engine::Tweens()
                            .Scale(o.transform(), {2, 2, 2}, 0.2f)
                            .SetLoops(-1, engine::LoopType::PingPong);
  EXPECT_EQ(TickWhileNeeded(600), 600);
  pulse.Kill(false);
  EXPECT_LE(TickWhileNeeded(), 2);
  EXPECT_FALSE(engine.NeedsFrame());
}

TEST_F(FramesOnDemandTest, ADelayedCallNeedsNoFrameButWakesTheAppWhenDue) {
  RestingObject();
  bool called = false;
  engine::Tweens().DelayedCall(2.0f, [&called] { called = true; });
  EXPECT_FALSE(engine.NeedsFrame());
  EXPECT_DOUBLE_EQ(engine.NextWake(), 2.0);
  // The app sleeps until the wake and then runs one long frame: nothing moved meanwhile.
  engine.Tick(0.5);
  EXPECT_FALSE(engine.NeedsFrame());
  EXPECT_DOUBLE_EQ(engine.NextWake(), 1.5);
  engine.Tick(engine.NextWake());
  EXPECT_TRUE(called);
  // Whatever the call changed is seen by the Updates of one more frame.
  EXPECT_TRUE(engine.NeedsFrame());
  Tick();
  EXPECT_FALSE(engine.NeedsFrame());
  EXPECT_EQ(engine.NextWake(), kNoWake);
}

TEST_F(FramesOnDemandTest, ATweenInItsDelayWakesTheAppAndThenNeedsFramesWhileItMoves) {
  SceneObject& o = RestingObject();
  engine::Tweens().MoveX(o.transform(), 3.0f, 0.25f).SetDelay(1.0f);
  EXPECT_FALSE(engine.NeedsFrame());
  EXPECT_DOUBLE_EQ(engine.NextWake(), 1.0);
  engine.Tick(1.0);
  EXPECT_TRUE(engine.NeedsFrame());
  EXPECT_EQ(engine.NextWake(), kNoWake);
  const int frames = TickWhileNeeded();
  EXPECT_GE(frames, 15);  // 0.25 s, and the frame after it
  EXPECT_LE(frames, 17);
  EXPECT_FLOAT_EQ(o.transform().position().x, 3.0f);
}

TEST_F(FramesOnDemandTest, TheEarliestWakeWinsAcrossTweensAndRoutines) {
  SceneObject& o = RestingObject();
  engine::Tweens().DelayedCall(3.0f, [] {});
  auto waiter = []() -> engine::Routine { co_await engine::WaitForSeconds{1.25f}; };
  engine::StartRoutine(o.GetComponentAt(0), waiter());
  EXPECT_FALSE(engine.NeedsFrame());
  EXPECT_DOUBLE_EQ(engine.NextWake(), 1.25);
  engine.Tick(1.25);
  EXPECT_DOUBLE_EQ(engine.NextWake(), 1.75);
}

TEST_F(FramesOnDemandTest, ARoutineNeedsFramesWhileItWaitsForThemAndOnlyAWakeWhileItWaitsForTime) {
  SceneObject& o = RestingObject();
  auto routine = []() -> engine::Routine {
    for (int i = 0; i < 5; ++i) co_await engine::NextFrame{};
    co_await engine::WaitForSeconds{2.0f};
    co_await engine::NextFrame{};
  };
  const engine::RoutineHandle handle = engine::StartRoutine(o.GetComponentAt(0), routine());
  EXPECT_TRUE(engine.NeedsFrame());
  Tick(5);                           // the fifth frame resumes it into its timed wait
  EXPECT_TRUE(engine.NeedsFrame());  // the frame after one that ran it
  Tick();
  EXPECT_FALSE(engine.NeedsFrame());
  EXPECT_NEAR(engine.NextWake(), 2.0 - 1.0 / 60.0, 1e-9);
  engine.Tick(engine.NextWake());
  EXPECT_TRUE(engine.NeedsFrame());  // resumed, now waiting for the next frame
  EXPECT_TRUE(engine::IsRunning(handle));
  EXPECT_LE(TickWhileNeeded(), 3);
  EXPECT_FALSE(engine::IsRunning(handle));
}

TEST_F(FramesOnDemandTest, ARoutineOfADeactivatedObjectNoLongerCounts) {
  SceneObject& o = RestingObject();
  auto forever = []() -> engine::Routine {
    while (true) co_await engine::NextFrame{};
  };
  auto sleeper = []() -> engine::Routine { co_await engine::WaitForSeconds{5.0f}; };
  engine::StartRoutine(o.GetComponentAt(0), forever());
  engine::StartRoutine(o.GetComponentAt(0), sleeper());
  EXPECT_TRUE(engine.NeedsFrame());
  EXPECT_DOUBLE_EQ(engine.NextWake(), 5.0);
  o.SetActive(false);
  EXPECT_EQ(engine.NextWake(), kNoWake);
  EXPECT_LE(TickWhileNeeded(), 2);
}

TEST_F(FramesOnDemandTest, APlayingParticleSystemNeedsFramesUntilItsLastParticleDies) {
  RestingObject();
  SceneObject& fx = engine::CreateObject("fx");
  fx.SetActive(false);
  auto& system = fx.AddComponent<engine::ParticleSystem>();
  system.looping = false;
  system.duration = 0.25f;
  system.rateOverTime = 0.0f;
  system.bursts = {{0.0f, 4}};
  system.startLifetime = 0.5f;
  fx.SetActive(true);  // plays on waking
  EXPECT_TRUE(engine.NeedsFrame());
  Tick(20);  // emission is over at 0.25 s, the particles still live
  EXPECT_FALSE(system.isEmitting());
  EXPECT_GT(system.particleCount(), 0);
  EXPECT_TRUE(engine.NeedsFrame());
  // They die at 0.5 s (30 frames); then the frame after.
  const int frames = TickWhileNeeded();
  EXPECT_GE(frames, 10);
  EXPECT_LE(frames, 12);
  EXPECT_FALSE(system.isPlaying());
}

TEST_F(FramesOnDemandTest, ALoopingSystemKeepsTheAppDrawingUntilStoppedOrSwitchedOff) {
  RestingObject();
  SceneObject& fx = engine::CreateObject("fx");
  auto& system = fx.AddComponent<engine::ParticleSystem>();
  EXPECT_EQ(TickWhileNeeded(300), 300);
  fx.SetActive(false);  // frozen where it is: nothing moves
  EXPECT_LE(TickWhileNeeded(), 2);
  fx.SetActive(true);
  EXPECT_TRUE(engine.NeedsFrame());
  EXPECT_EQ(TickWhileNeeded(100), 100);
  system.Stop();
  EXPECT_LE(TickWhileNeeded(), 2);
}

TEST_F(FramesOnDemandTest, PlayingASystemBetweenFramesAsksForTheNext) {
  RestingObject();
  SceneObject& fx = engine::CreateObject("fx");
  fx.SetActive(false);
  auto& system = fx.AddComponent<engine::ParticleSystem>();
  system.playOnAwake = false;
  fx.SetActive(true);
  TickWhileNeeded();
  ASSERT_FALSE(engine.NeedsFrame());
  system.Play();
  EXPECT_TRUE(engine.NeedsFrame());
  Tick();
  EXPECT_TRUE(engine.NeedsFrame());
}

TEST_F(FramesOnDemandTest, AHeldPointerNeedsFramesUntilItIsReleased) {
  RestingObject();
  auto& input = engine.Module<engine::InputSystem>();
  input.PushPointerMove({10, 10});
  EXPECT_TRUE(engine.NeedsFrame());  // queued
  EXPECT_EQ(TickWhileNeeded(), 2);   // the frame that reads it, and the one after
  input.PushPointerDown({10, 10});
  EXPECT_EQ(TickWhileNeeded(120), 120);
  input.PushPointerUp({10, 10});
  EXPECT_EQ(TickWhileNeeded(), 2);
  // A held key alone is not motion.
  input.PushKeyDown(engine::Key::Space);
  EXPECT_EQ(TickWhileNeeded(), 2);
}

TEST_F(FramesOnDemandTest, AFrameRequestedInUpdateIsDrawnAndTheWorldRestsAfter) {
  RestingObject();
  engine::CreateObject("mover").AddComponent<Mover>(10);
  // Ten frames of asking (the first also starts it) and the frame the last one asked for.
  EXPECT_EQ(TickWhileNeeded(), 11);
}

TEST_F(FramesOnDemandTest, ARequestBetweenFramesCountsForTheNextOnly) {
  RestingObject();
  engine::Application::RequestFrame();
  EXPECT_TRUE(engine.NeedsFrame());
  // The frame it asked for is the one whose Updates react: no second one follows.
  EXPECT_EQ(TickWhileNeeded(), 1);
}

TEST_F(FramesOnDemandTest, AWaitingSceneLoadNeedsItsFrame) {
  engine::RegisterScene(0, "empty", [] {});
  RestingObject();
  const engine::SceneLoad load = engine::LoadSceneAsync(0);
  EXPECT_TRUE(engine.NeedsFrame());
  TickWhileNeeded();
  EXPECT_TRUE(load.isDone());
}

TEST_F(FramesOnDemandTest, AReactionClipKeepsTheAppDrawingButTheIdleLoopDoesNot) {
  SceneObject& body = engine::CreateObject("body");
  auto& animator = body.AddComponent<engine::Animator>();
  animator.clips = {{"idle", 2.0f}, {"happy0", 0.5f}};
  EXPECT_LE(TickWhileNeeded(), 2);
  EXPECT_FALSE(engine.NeedsFrame());
  animator.SetTrigger("happy0");
  EXPECT_TRUE(engine.NeedsFrame());
  const int frames = TickWhileNeeded();
  EXPECT_GE(frames, 30);  // 0.5 s of reaction
  EXPECT_LE(frames, 32);
  EXPECT_EQ(animator.currentClip(), "idle");
}

TEST(EnginePauseTest, APauseSavesThePreferences) {
  support::TempFolder folder;
  const auto file = folder / "prefs.txt";
  engine::EngineConfig config;
  config.prefsFile = file;
  engine::Engine engine(config);
  engine::Prefs::SetInt("coins", 40);
  engine.NotifyPause(true);
  ASSERT_TRUE(std::filesystem::exists(file));
  engine::PrefsStore stored(file);
  EXPECT_EQ(stored.GetInt("coins", 0), 40);
}

}  // namespace
