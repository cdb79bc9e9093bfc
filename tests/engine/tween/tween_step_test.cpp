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
  toComplete = Tweens()
                   .Value(0.0f, 2.0f, 1.0f, [&](float v) { completed = v; })
                   .OnComplete([&] { ++completions; });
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

}  // namespace
