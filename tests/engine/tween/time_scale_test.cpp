// Game time at a scale of real time: what holds, what runs on, and when the app must wake.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/application.h"
#include "engine/core/time.h"
#include "engine/routine/routine.h"
#include "engine/routine/routine_runner.h"
#include "engine/tween/tween_service.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Time;
using engine::Tweens;

class TimeScaleTest : public support::EngineTest {
 protected:
  void TickFor(double seconds) { Tick(static_cast<int>(std::lround(seconds / kFrame))); }
};

TEST_F(TimeScaleTest, TheClockRunsAtTheScaleFromTheNextFrame) {
  Tick();
  Time::SetTimeScale(0.5f);
  // The frame under way keeps the step it began with.
  EXPECT_FLOAT_EQ(Time::deltaTime(), static_cast<float>(kFrame));
  Tick();
  EXPECT_FLOAT_EQ(Time::deltaTime(), static_cast<float>(kFrame / 2));
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), static_cast<float>(kFrame));
  EXPECT_NEAR(Time::timeAsDouble(), 1.5 * kFrame, 1e-12);
  EXPECT_NEAR(Time::unscaledTime(), 2 * kFrame, 1e-12);
  for (const float bad : {-1.0f, std::numeric_limits<float>::quiet_NaN()}) {
    Time::SetTimeScale(bad);
    EXPECT_EQ(Time::timeScale(), 0.0f) << bad;
  }
}

// Held: the game's tweens and timers wait where they are, the real-time ones run on, and both
// end at their own time once the game runs again.
TEST_F(TimeScaleTest, AHeldGameKeepsItsTweensAndTimersWhileRealTimeOnesRun) {
  float game = 0.0f;
  float real = 0.0f;
  int timer = 0;
  int realTimer = 0;
  Tweens().Value(0.0f, 1.0f, 1.0f, [&](float v) { game = v; });
  Tweens().Value(0.0f, 1.0f, 1.0f, [&](float v) { real = v; }).SetUnscaledTime();
  Tweens().DelayedCall(0.5f, [&] { ++timer; });
  Tweens().DelayedCall(0.5f, [&] { ++realTimer; }).SetUnscaledTime();
  TickFor(0.25);
  Time::SetTimeScale(0.0f);
  Tick();  // the last frame at the old scale
  const float heldAt = game;
  TickFor(2.0);
  EXPECT_EQ(game, heldAt);
  EXPECT_EQ(timer, 0);
  EXPECT_EQ(real, 1.0f);
  EXPECT_EQ(realTimer, 1);

  Time::SetTimeScale(1.0f);
  TickFor(0.2);
  EXPECT_EQ(timer, 0);
  TickFor(0.1);
  EXPECT_EQ(timer, 1);
  EXPECT_LT(game, 1.0f);
  TickFor(0.5);
  EXPECT_EQ(game, 1.0f);
}

TEST_F(TimeScaleTest, AtHalfSpeedATweenTakesTwiceTheRealTime) {
  float value = 0.0f;
  Time::SetTimeScale(0.5f);
  Tick();
  Tweens().Value(0.0f, 1.0f, 1.0f, [&](float v) { value = v; });
  TickFor(1.0);
  EXPECT_NEAR(value, 0.5f, 1e-4f);
  TickFor(1.0);
  Tick();  // a frame of slack for the float clock
  EXPECT_EQ(value, 1.0f);
}

engine::Routine WaitThenCount(float seconds, int& count) {
  co_await engine::WaitForSeconds{seconds};
  ++count;
}

TEST_F(TimeScaleTest, ARoutineWaitsGameSecondsAndAHeldGameNeverWakesTheApp) {
  auto& owner = engine::CreateObject("owner").AddComponent<support::Recorder>(&events, "r");
  int resumed = 0;
  engine::StartRoutine(owner, WaitThenCount(1.0f, resumed));
  Time::SetTimeScale(0.5f);
  Tick();
  // Real seconds until the app must tick again: the game time left, at half speed.
  EXPECT_NEAR(engine.NextWake(), 2.0 * (1.0 - kFrame / 2.0), 1e-6);
  Time::SetTimeScale(0.0f);
  Tick();
  EXPECT_EQ(engine.NextWake(), engine::kNoWake);
  TickFor(5.0);
  EXPECT_EQ(resumed, 0);
  Time::SetTimeScale(1.0f);
  TickFor(1.0);
  EXPECT_EQ(resumed, 1);
}

TEST_F(TimeScaleTest, OnlyRealTimeTweensAskForFramesWhileTheGameIsHeld) {
  Tweens().Value(0.0f, 1.0f, 1.0f, [](float) {});
  Tweens().DelayedCall(1.0f, [] {}).SetUnscaledTime();
  Time::SetTimeScale(0.0f);
  Tick(3);
  EXPECT_FALSE(engine.NeedsFrame()) << "a held tween moves nothing";
  EXPECT_NEAR(engine.NextWake(), 1.0 - 3 * kFrame, 1e-6) << "the real-time timer still wakes";
  Tweens().Value(0.0f, 1.0f, 1.0f, [](float) {}).SetUnscaledTime();
  Tick(2);
  EXPECT_TRUE(engine.NeedsFrame());
}

// Something that moves by game time in its own Update asks for frames; held, it stands still
// and the app may sleep.
TEST_F(TimeScaleTest, AHeldGameAsksForNoFramesForWhatMovesByGameTime) {
  auto& mover = engine::CreateObject("mover").AddComponent<support::Recorder>(&events, "m");
  mover.onUpdate = [] { engine::Application::RequestFrame(); };
  Tick(3);
  EXPECT_TRUE(engine.NeedsFrame());
  Time::SetTimeScale(0.0f);
  Tick(3);
  EXPECT_FALSE(engine.NeedsFrame());
  Time::SetTimeScale(1.0f);
  Tick();
  EXPECT_TRUE(engine.NeedsFrame());
}

}  // namespace
