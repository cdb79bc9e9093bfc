#include "app/frame_pacing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/app_options.h"
#include "engine/core/engine.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/tween/tween_service.h"

namespace {

constexpr double kNever = FramePacer::kNever;

TEST(FramePacerTest, TheFirstFrameIsDueAtOnce) {
  const FramePacer pacer;
  EXPECT_TRUE(pacer.FrameDue(0.0, false));
  EXPECT_EQ(pacer.WaitMilliseconds(0.0), 0);
}

struct PaceCase {
  const char* name;
  bool needsFrame;
  double nextWake;
  double since;  // real seconds since the last frame
  bool woken;
  bool due;
  int waitMs;
  double delta;  // what the frame would cover if it ran now
};

class FramePacerCaseTest : public ::testing::TestWithParam<PaceCase> {};

TEST_P(FramePacerCaseTest, DecidesTheWaitAndTheFrame) {
  const PaceCase& c = GetParam();
  FramePacer pacer;
  pacer.FrameDone(c.needsFrame, c.nextWake);
  EXPECT_EQ(pacer.FrameDue(c.since, c.woken), c.due);
  EXPECT_EQ(pacer.WaitMilliseconds(c.since), c.waitMs);
  EXPECT_DOUBLE_EQ(pacer.FrameDelta(c.since), c.delta);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FramePacerCaseTest,
    ::testing::Values(
        // Drawing: no wait, real time, a stall capped.
        PaceCase{"DrawingFollowsRealTime", true, kNever, 0.016, false, true, 0, 0.016},
        PaceCase{"DrawingCapsAStall", true, kNever, 0.75, false, true, 0, 0.1},
        PaceCase{"DrawingIgnoresAWake", true, 3.0, 2.0, false, true, 0, 0.1},
        // Resting without a wake: wait the longest, draw only when an event asks.
        PaceCase{"RestingWaitsTheLongest", false, kNever, 0.0, false, false, 1000, 0.0},
        PaceCase{"RestingStaysAtRest", false, kNever, 5.0, false, false, 1000, 0.1},
        PaceCase{"RestingWokenByInput", false, kNever, 30.0, true, true, 1000, 0.1},
        // Resting towards a wake: wait for it (capped), then cover the whole rest.
        PaceCase{"AFarWakeIsWaitedForInSteps", false, 2.0, 0.0, false, false, 1000, 0.0},
        PaceCase{"ANearWakeIsWaitedForExactly", false, 2.0, 1.75, false, false, 250, 1.75},
        PaceCase{"AWakeIsNeverWaitedPast", false, 2.0, 1.9996, false, false, 1, 1.9996},
        PaceCase{"AWakeThatHasComeIsDue", false, 2.0, 2.0, false, true, 0, 2.0},
        PaceCase{"ALateWakeCoversOnlyTheRestToIt", false, 2.0, 2.3, false, true, 0, 2.0},
        PaceCase{"InputBeforeTheWakeCoversTheRestSoFar", false, 2.0, 0.5, true, true, 1000, 0.5},
        PaceCase{"AShortWakeStillAllowsAWholeFrame", false, 0.02, 0.05, false, true, 0, 0.05},
        PaceCase{"AWakeAtOnceIsDue", false, 0.0, 0.0, false, true, 0, 0.0},
        // A clock that makes no sense never gives a frame of negative time.
        PaceCase{"ABackwardsClockGivesNoTime", true, kNever, -1.0, false, true, 0, 0.0},
        PaceCase{"ANotANumberClockGivesNoTime", true, kNever,
                 std::numeric_limits<double>::quiet_NaN(), false, true, 0, 0.0},
        PaceCase{"ANotANumberWakeIsNoWake", false, std::numeric_limits<double>::quiet_NaN(), 5.0,
                 false, false, 1000, 0.1}),
    [](const auto& p) { return std::string(p.param.name); });

// Where the swap does not wait for the display, frames are held to its refresh: a frame that
// is wanted early waits out the rest of the shortest frame, an input included, and a resting
// app rests as before.
TEST(FramePacerTest, AShortestFrameHoldsBackFramesThatComeTooSoon) {
  const struct {
    const char* name;
    bool needsFrame;
    double nextWake;
    double since;
    bool woken;
    bool due;
    int waitMs;
  } cases[] = {
      {"drawing, too soon", true, kNever, 0.005, false, false, 12},
      {"drawing, on time", true, kNever, 0.017, false, true, 0},
      {"resting, an input too soon", false, kNever, 0.005, true, false, 12},
      {"resting, an input on time", false, kNever, 0.02, true, true, 0},
      {"resting, nothing asked", false, kNever, 0.005, false, false, 1000},
      {"a wake sooner than the shortest frame", false, 0.01, 0.005, false, false, 12},
      {"a wake later than it", false, 0.5, 0.005, false, false, 495},
  };
  for (const auto& c : cases) {
    FramePacer pacer;
    pacer.SetShortestFrame(1.0 / 60.0);
    pacer.FrameDone(c.needsFrame, c.nextWake);
    EXPECT_EQ(pacer.FrameDue(c.since, c.woken), c.due) << c.name;
    EXPECT_EQ(pacer.WaitMilliseconds(c.since, c.woken), c.waitMs) << c.name;
  }
}

TEST(FramePacerTest, InTheBackgroundNothingIsDrawnAndEventsAreLookedAtNowAndThen) {
  FramePacer pacer;
  pacer.FrameDone(true, 0.0);
  pacer.SetInBackground(true);
  EXPECT_FALSE(pacer.FrameDue(10.0, true));
  EXPECT_EQ(pacer.WaitMilliseconds(10.0), 1000);
  pacer.SetInBackground(false);
  EXPECT_TRUE(pacer.FrameDue(10.0, false));
  EXPECT_EQ(pacer.WaitMilliseconds(10.0), 0);
}

// The main loop on a made-up clock: it waits as the pacer says (no events come), and ticks a real
// engine when a frame is due. Returns the real seconds at which `done` turned true.
template <class Done>
double RunLoop(engine::Engine& engine, FramePacer& pacer, Done done, int& frames,
               double limit = 60.0) {
  double now = 0.0;
  double lastFrame = 0.0;
  frames = 0;
  while (now < limit && !done()) {
    now += pacer.WaitMilliseconds(now - lastFrame) / 1000.0;
    if (!pacer.FrameDue(now - lastFrame, false)) continue;
    // A frame drawn with vsync takes a sixtieth of a second.
    engine.Tick(pacer.FrameDelta(now - lastFrame));
    lastFrame = now;
    now += 1.0 / 60.0;
    ++frames;
    pacer.FrameDone(engine.NeedsFrame(), engine.NextWake());
  }
  return now;
}

TEST(FramePacerTest, ADelayedCallComesOnTimeAfterAFewFramesOfRest) {
  engine::Engine engine;
  FramePacer pacer;
  bool called = false;
  double calledAt = 0.0;
  engine::Tweens().DelayedCall(2.0f, [&] {
    called = true;
    calledAt = engine.clock().time;
  });
  int frames = 0;
  const double realTime = RunLoop(
      engine, pacer, [&] { return called; }, frames);
  ASSERT_TRUE(called);
  EXPECT_NEAR(calledAt, 2.0, 1.0 / 60.0);  // game time
  EXPECT_NEAR(realTime, 2.0, 2.0 / 60.0);
  EXPECT_LE(frames, 4);  // not the 120 of drawing all the while
}

TEST(FramePacerTest, ATweenIsDrawnInEveryFrameAndThenTheLoopRests) {
  engine::Engine engine;
  engine::SceneObject& o = engine::CreateObject("o");
  engine::Tweens().MoveX(o.transform(), 1.0f, 0.5f);
  FramePacer pacer;
  int frames = 0;
  RunLoop(
      engine, pacer, [] { return false; }, frames, 10.0);
  EXPECT_GE(frames, 30);
  EXPECT_LE(frames, 33);
  EXPECT_FLOAT_EQ(o.transform().position().x, 1.0f);
}

TEST(RunScheduleTest, AScreenshotOfTheFirstFrameEndsTheRunWithIt) {
  AppOptions options;
  options.screenshot = "first.png";
  RunSchedule schedule(options);
  EXPECT_EQ(schedule.NextWake(0.0), 0.0);
  EXPECT_TRUE(schedule.ScreenshotDue(1.0 / 60.0));
  schedule.ScreenshotTaken();
  EXPECT_FALSE(schedule.ScreenshotDue(1.0));
  EXPECT_TRUE(schedule.QuitDue(1.0 / 60.0));
}

TEST(RunScheduleTest, ALaterScreenshotAndALaterEndAreWakes) {
  AppOptions options;
  options.screenshot = "later.png";
  options.screenshotAt = 2.0;
  options.quitAfter = 5.0;
  RunSchedule schedule(options);
  EXPECT_DOUBLE_EQ(schedule.NextWake(0.5), 1.5);
  EXPECT_FALSE(schedule.ScreenshotDue(1.99));
  EXPECT_TRUE(schedule.ScreenshotDue(2.0));
  schedule.ScreenshotTaken();
  EXPECT_DOUBLE_EQ(schedule.NextWake(2.0), 3.0);
  EXPECT_FALSE(schedule.QuitDue(4.9));
  EXPECT_TRUE(schedule.QuitDue(5.0));
  EXPECT_DOUBLE_EQ(schedule.NextWake(6.0), 0.0);
}

TEST(RunScheduleTest, WithoutEitherTheRunHasNoTimers) {
  const RunSchedule schedule{AppOptions{}};
  EXPECT_EQ(schedule.NextWake(0.0), kNever);
  EXPECT_FALSE(schedule.ScreenshotDue(1e9));
  EXPECT_FALSE(schedule.QuitDue(1e9));
}

TEST(FramePacerTest, AScreenshotLaterInARestingGameIsTakenOnTime) {
  engine::Engine engine;
  AppOptions options;
  options.screenshot = "rest.png";
  options.screenshotAt = 3.0;
  RunSchedule schedule(options);
  FramePacer pacer;
  double now = 0.0;
  double lastFrame = 0.0;
  double shotAt = -1.0;
  int frames = 0;
  while (now < 30.0 && shotAt < 0.0) {
    now += pacer.WaitMilliseconds(now - lastFrame) / 1000.0;
    if (!pacer.FrameDue(now - lastFrame, false)) continue;
    engine.Tick(pacer.FrameDelta(now - lastFrame));
    lastFrame = now;
    ++frames;
    const double time = engine.clock().time;
    if (schedule.ScreenshotDue(time)) shotAt = time;
    pacer.FrameDone(engine.NeedsFrame(), std::min(engine.NextWake(), schedule.NextWake(time)));
  }
  EXPECT_NEAR(shotAt, 3.0, 1e-3);
  EXPECT_LE(frames, 4);
}

}  // namespace
