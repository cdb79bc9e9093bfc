// The step walks the tweens in one loop per ease and takes tweens in mid-run a short way. These
// check that callbacks still see what stepping one tween after another gives.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/tween/tween_service.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Ease;
using engine::Tween;
using engine::Tweens;

class TweenStepTest : public support::EngineTest {};

// More than a chunk of the pool, with the eases interleaved so the step changes loops at every
// tween.
constexpr int kCrowd = 300;
constexpr std::array<Ease, 4> kMixed = {Ease::OutQuad, Ease::Linear, Ease::InOutSine,
                                        Ease::OutBack};
constexpr float kDelay = 0.095f;

TEST_F(TweenStepTest, InterleavedEasesEachKeepTheirCurveAndCallBackInCreationOrder) {
  std::vector<float> values(kCrowd, -1.0f);
  std::vector<int> calls;
  std::vector<int> completions;
  for (int i = 0; i < kCrowd; ++i) {
    const Ease ease = kMixed[static_cast<std::size_t>(i) % kMixed.size()];
    // Every seventh waits most of six frames first (the rest of the sixth counts as motion), so
    // short ways and long ways interleave too.
    Tweens()
        .Value(0.0f, 1.0f, 1.0f,
               [&, i](float v) {
                 values[static_cast<std::size_t>(i)] = v;
                 calls.push_back(i);
               })
        .SetEase(ease)
        .SetDelay(i % 7 == 0 ? kDelay : 0.0f)
        .OnComplete([&, i] { completions.push_back(i); });
  }
  Tick(30);
  for (int i = 0; i < kCrowd; ++i) {
    SCOPED_TRACE(i);
    const Ease ease = kMixed[static_cast<std::size_t>(i) % kMixed.size()];
    const double moved = 30 * kFrame - (i % 7 == 0 ? static_cast<double>(kDelay) : 0.0);
    EXPECT_NEAR(values[static_cast<std::size_t>(i)],
                engine::Evaluate(ease, static_cast<float>(moved)), 1e-4f);
  }
  // Within each step the callbacks ran in creation order.
  calls.clear();
  Tick();
  ASSERT_EQ(calls.size(), static_cast<std::size_t>(kCrowd));
  for (int i = 0; i < kCrowd; ++i) EXPECT_EQ(calls[static_cast<std::size_t>(i)], i);

  Tick(40);
  EXPECT_EQ(Tweens().activeCount(), 0u);
  for (int i = 0; i < kCrowd; ++i) EXPECT_EQ(values[static_cast<std::size_t>(i)], 1.0f);
  // The delayed ones end six frames later, each group in creation order.
  std::vector<int> expected;
  for (int i = 0; i < kCrowd; ++i) {
    if (i % 7 != 0) expected.push_back(i);
  }
  for (int i = 0; i < kCrowd; i += 7) expected.push_back(i);
  EXPECT_EQ(completions, expected);
}

TEST_F(TweenStepTest, ATweenStartedFromAMidRunCallbackWaitsAndTheRestOfTheRunStillMoves) {
  // A full chunk of the pool, so the start inside the callback grows it mid-step.
  constexpr int kFull = 256;
  std::vector<float> values(kFull, -1.0f);
  float late = -1.0f;
  bool started = false;
  for (int i = 0; i < kFull; ++i) {
    Tweens().Value(0.0f, 1.0f, 1.0f, [&, i](float v) {
      values[static_cast<std::size_t>(i)] = v;
      if (i == 5 && v > 0.11f && !started) {
        started = true;
        Tweens().Value(0.0f, 1.0f, 1.0f, [&](float x) { late = x; });
      }
    });
  }
  Tick(6);  // 0.1 of the way
  ASSERT_FALSE(started);
  Tick();
  ASSERT_TRUE(started);
  EXPECT_EQ(late, -1.0f);
  for (int i = 0; i < kFull; ++i) {
    EXPECT_NEAR(values[static_cast<std::size_t>(i)], 7.0 * kFrame, 1e-5) << i;
  }
  Tick();
  EXPECT_NEAR(late, kFrame, 1e-6);
  EXPECT_NEAR(values[kFull - 1], 8.0 * kFrame, 1e-5);
}

TEST_F(TweenStepTest, AHandleChangedByAnEarlierCallbackHoldsInTheSameStep) {
  float eased = -1.0f;
  float paused = -1.0f;
  float killed = -1.0f;
  float completed = -1.0f;
  int completions = 0;
  Tween toEase;
  Tween toPause;
  Tween toKill;
  Tween toComplete;
  bool act = false;
  Tweens().Value(0.0f, 1.0f, 1.0f, [&](float) {
    if (!act) return;
    act = false;
    toEase.SetEase(Ease::InQuad);
    toPause.SetDelay(10.0f);
    toKill.Kill();
    toComplete.Kill(true);
  });
  toEase = Tweens().Value(0.0f, 1.0f, 1.0f, [&](float v) { eased = v; }).SetEase(Ease::OutQuad);
  toPause = Tweens().Value(0.0f, 1.0f, 1.0f, [&](float v) { paused = v; });
  toKill = Tweens().Value(0.0f, 1.0f, 1.0f, [&](float v) { killed = v; });
  toComplete = Tweens().Value(0.0f, 2.0f, 1.0f, [&](float v) { completed = v; }).OnComplete([&] {
    ++completions;
  });
  Tick(10);
  const float pausedAt = paused;
  const float killedAt = killed;
  act = true;
  Tick();
  EXPECT_NEAR(eased, engine::Evaluate(Ease::InQuad, static_cast<float>(11 * kFrame)), 1e-5f);
  EXPECT_EQ(paused, pausedAt);
  EXPECT_EQ(killed, killedAt);
  EXPECT_FALSE(toKill.isActive());
  EXPECT_EQ(completed, 2.0f);
  EXPECT_EQ(completions, 1);
  Tick();
  EXPECT_EQ(paused, pausedAt);
  EXPECT_EQ(completed, 2.0f);
  EXPECT_EQ(completions, 1);
}

// The step picks its loop by the ease; a value outside the enum has none and eases linearly, as
// Evaluate does, between tweens that have loops.
TEST_F(TweenStepTest, AnEaseOutsideTheEnumStepsLinearlyAmongOthers) {
  std::array<float, 3> values{};
  const std::array<Ease, 3> eases = {Ease::OutQuad, static_cast<Ease>(200), Ease::OutQuad};
  for (std::size_t i = 0; i < eases.size(); ++i) {
    Tweens().Value(0.0f, 1.0f, 1.0f, [&, i](float v) { values[i] = v; }).SetEase(eases[i]);
  }
  Tick(30);
  const auto t = static_cast<float>(30 * kFrame);
  EXPECT_NEAR(values[0], engine::Evaluate(Ease::OutQuad, t), 1e-5f);
  EXPECT_NEAR(values[1], t, 1e-5f);
  EXPECT_NEAR(values[2], engine::Evaluate(Ease::OutQuad, t), 1e-5f);
}

// A tween on its single run takes the short way with the curve compiled in; the first run of a
// two-run tween goes the long way through Evaluate. Side by side they give the same bits at
// every step, for every ease, a value tween and a watched one alike.
TEST_F(TweenStepTest, TheShortWayAndTheLongWayEaseToTheSameBits) {
  auto& mover = engine::CreateObject("mover");
  auto& twin = engine::CreateObject("twin");
  for (int e = 0; e < engine::kEaseCount; ++e) {
    const auto ease = static_cast<Ease>(e);
    SCOPED_TRACE(engine::EaseName(ease));
    float shortWay = 0.0f;
    float longWay = 0.0f;
    Tweens().Value(0.0f, 1.0f, 1.0f, [&](float v) { shortWay = v; }).SetEase(ease);
    Tweens().Value(0.0f, 1.0f, 1.0f, [&](float v) { longWay = v; }).SetEase(ease).SetLoops(2);
    mover.transform().SetPosition({0.0f, 0.0f, 0.0f});
    twin.transform().SetPosition({0.0f, 0.0f, 0.0f});
    Tweens().MoveX(mover.transform(), 3.0f, 1.0f).SetEase(ease);
    Tweens().MoveX(twin.transform(), 3.0f, 1.0f).SetEase(ease).SetLoops(2);
    for (int frame = 1; frame < 60; ++frame) {  // the whole first run but its end
      Tick();
      ASSERT_EQ(shortWay, longWay) << "frame " << frame;
      ASSERT_EQ(mover.transform().position().x, twin.transform().position().x) << "frame " << frame;
    }
    engine::Tweens().Kill(mover, false);
    engine::Tweens().Kill(twin, false);
    Tick(130);  // the value tweens end
  }
}

// A transform tween checks only its transform while it stays registered on the transform's own
// object; registered elsewhere, the other object's end must still end it.
TEST_F(TweenStepTest, AMoveRegisteredOnAnotherObjectEndsWithThatObject) {
  auto& mover = engine::CreateObject("mover");
  auto& owner = engine::CreateObject("owner");
  int calls = 0;
  Tween t = Tweens()
                .Move(mover.transform(), {1, 0, 0}, 1.0f)
                .SetTarget(owner)
                .OnUpdate([&] { ++calls; })
                .OnComplete([&] { ++calls; });
  Tick(2);
  ASSERT_GT(calls, 0);
  const float x = mover.transform().position().x;
  calls = 0;
  engine::Destroy(owner);
  Tick(2);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(t.isActive());
  EXPECT_EQ(mover.transform().position().x, x);
}

// The step eases a whole run of one ease before it writes the first of them, so a change that a
// callback makes to a tween further on in the same run must still count for that tween in the
// same step.
TEST_F(TweenStepTest, ACallbackChangesTweensFurtherOnInItsOwnRun) {
  auto& doomed = engine::CreateObject("doomed");
  auto& finished = engine::CreateObject("finished");
  std::array<float, 4> values{-1.0f, -1.0f, -1.0f, -1.0f};
  int completions = 0;
  std::array<Tween, 4> later;
  bool act = false;
  // Every tween here is linear: one run.
  Tweens().Value(0.0f, 1.0f, 1.0f, [&](float) {
    if (!act) return;
    act = false;
    later[0].SetEase(Ease::InQuad);
    later[1].SetLoops(2, engine::LoopType::PingPong);
    later[2].Kill();
    later[3].SetDelay(10.0f);
    engine::Destroy(doomed);
    Tweens().Kill(finished, /*complete=*/true);
  });
  for (std::size_t i = 0; i < later.size(); ++i) {
    later[i] = Tweens().Value(0.0f, 1.0f, 1.0f, [&, i](float v) { values[i] = v; });
  }
  Tween move = Tweens().MoveX(doomed.transform(), 5.0f, 1.0f);
  Tweens().MoveX(finished.transform(), 5.0f, 1.0f).OnComplete([&] { ++completions; });
  Tick(10);
  const std::array<float, 4> before = values;
  act = true;
  Tick();
  const auto t = static_cast<float>(11 * kFrame);
  EXPECT_NEAR(values[0], engine::Evaluate(Ease::InQuad, t), 1e-5f);
  // Two loops now: no longer a single run, but the first run moves on the same way.
  EXPECT_NEAR(values[1], t, 1e-5f);
  EXPECT_EQ(values[2], before[2]);
  EXPECT_EQ(values[3], before[3]);
  EXPECT_FALSE(later[2].isActive());
  EXPECT_FALSE(move.isActive());
  EXPECT_EQ(finished.transform().position().x, 5.0f);
  EXPECT_EQ(completions, 1);
}

// A run is found eight eases at a time and stepped at most a block at a time: runs of every
// length around those sizes must each keep their own curve.
TEST_F(TweenStepTest, RunsOfEveryLengthKeepTheirCurve) {
  constexpr std::array<int, 13> kLengths = {1, 2, 7, 8, 9, 15, 16, 17, 255, 256, 257, 300, 3};
  std::vector<float> values;
  std::vector<Ease> eases;
  for (std::size_t run = 0; run < kLengths.size(); ++run) {
    const Ease ease = run % 2 == 0 ? Ease::OutQuad : Ease::InCubic;
    for (int i = 0; i < kLengths[run]; ++i) eases.push_back(ease);
  }
  values.assign(eases.size(), -1.0f);
  for (std::size_t i = 0; i < eases.size(); ++i) {
    Tweens().Value(0.0f, 1.0f, 1.0f, [&, i](float v) { values[i] = v; }).SetEase(eases[i]);
  }
  Tick(20);
  const auto t = static_cast<float>(20 * kFrame);
  for (std::size_t i = 0; i < eases.size(); ++i) {
    ASSERT_NEAR(values[i], engine::Evaluate(eases[i], t), 1e-5f) << i;
  }
}

// Ended tweens leave gaps that the step closes after it runs, moving the others up; a handle
// kept from before must still change its own tween and no other.
TEST_F(TweenStepTest, HandlesReachTheirOwnTweensAfterOthersEnd) {
  constexpr int kCount = 40;
  std::vector<float> values(kCount, -1.0f);
  std::vector<Tween> handles;
  for (int i = 0; i < kCount; ++i) {
    // Every other one ends after two frames.
    const float duration = i % 2 == 0 ? 2.0f * static_cast<float>(kFrame) : 1.0f;
    handles.push_back(Tweens().Value(
        0.0f, 1.0f, duration, [&values, i](float v) { values[static_cast<std::size_t>(i)] = v; }));
  }
  Tick(3);
  ASSERT_EQ(Tweens().activeCount(), static_cast<std::size_t>(kCount / 2));
  for (int i = 1; i < kCount; i += 2) {
    handles[static_cast<std::size_t>(i)].SetEase(static_cast<Ease>(i % engine::kEaseCount));
  }
  handles[5].Kill();
  const float killedAt = values[5];
  Tick();
  const auto t = static_cast<float>(4 * kFrame);
  for (int i = 1; i < kCount; i += 2) {
    if (i == 5) continue;
    const auto ease = static_cast<Ease>(i % engine::kEaseCount);
    EXPECT_NEAR(values[static_cast<std::size_t>(i)], engine::Evaluate(ease, t), 1e-5f) << i;
  }
  EXPECT_EQ(values[5], killedAt);
  EXPECT_EQ(Tweens().activeCount(), static_cast<std::size_t>(kCount / 2 - 1));
}

}  // namespace
