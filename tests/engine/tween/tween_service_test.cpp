#include "engine/tween/tween_service.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/alloc_counter.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::Tween;
using engine::Tweens;
using engine::Vector3;

class TweenTest : public support::EngineTest {
 protected:
  // Ticks until `seconds` of game time have passed (rounded to whole frames).
  void TickFor(double seconds) { Tick(static_cast<int>(std::lround(seconds / kFrame))); }

  engine::SceneObject& Make(const char* name, Vector3 at = {0, 0, 0}) {
    auto& o = engine::CreateObject(name);
    o.transform().SetPosition(at);
    return o;
  }
};

TEST_F(TweenTest, StartValuesAreTakenWhenTheDelayRunsOut) {
  auto& o = Make("o");
  Tweens().Move(o.transform(), {10, 0, 0}, 1.0f).SetDelay(0.5f);
  TickFor(0.25);
  EXPECT_EQ(o.transform().position().x, 0.0f);  // waiting: nothing moves it
  o.transform().SetPosition({4, 0, 0});         // moved by someone else meanwhile
  TickFor(0.25 + 0.5);
  // Halfway from where it was at the start of the motion, not from where it was made.
  EXPECT_NEAR(o.transform().position().x, 7.0f, 6.0f / 60.0f + 1e-4f);
  TickFor(0.5 + kFrame);
  EXPECT_EQ(o.transform().position(), (Vector3{10, 0, 0}));
}

TEST_F(TweenTest, AZeroDurationTweenEndsAtItsFirstStep) {
  std::vector<float> values;
  int completions = 0;
  Tweens().Value(2.0f, 5.0f, 0.0f, [&](float v) { values.push_back(v); }).OnComplete([&] {
    ++completions;
  });
  EXPECT_TRUE(values.empty());
  Tick();
  EXPECT_EQ(values, std::vector<float>{5.0f});
  EXPECT_EQ(completions, 1);
  Tick();
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(Tweens().activeCount(), 0u);
}

TEST_F(TweenTest, TheLastStepSetsTheExactEndThenUpdateThenComplete) {
  std::vector<std::string> order;
  float last = 0.0f;
  Tweens()
      .Value(0.1f, 0.7f, 0.5f, [&](float v) { last = v; })
      .SetEase(Ease::InOutSine)
      .OnUpdate([&] { order.push_back("update"); })
      .OnComplete([&] {
        order.push_back("complete");
        EXPECT_EQ(last, 0.7f);
      });
  TickFor(0.5 + kFrame);
  EXPECT_EQ(last, 0.7f);
  ASSERT_GE(order.size(), 2u);
  EXPECT_EQ(order[order.size() - 2], "update");
  EXPECT_EQ(order.back(), "complete");
}

TEST_F(TweenTest, PingPongEndsWhereItBegan) {
  auto& o = Make("o", {1, 0, 0});
  int completions = 0;
  Tweens()
      .Move(o.transform(), {5, 0, 0}, 0.5f)
      .SetLoops(2, LoopType::PingPong)
      .SetEase(Ease::OutQuad)
      .OnComplete([&] { ++completions; });
  TickFor(0.5);
  EXPECT_NEAR(o.transform().position().x, 5.0f, 0.02f);
  TickFor(0.25);
  // Back at the halfway time of the return run: OutQuad played in reverse, 1 + 4 * 0.75.
  EXPECT_NEAR(o.transform().position().x, 4.0f, 0.1f);
  TickFor(0.25 + kFrame);
  EXPECT_EQ(o.transform().position().x, 1.0f);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, RestartLoopsJumpBackToTheStart) {
  float value = -1.0f;
  Tweens().Value(0.0f, 1.0f, 0.5f, [&](float v) { value = v; }).SetLoops(3);
  TickFor(0.75);  // halfway through the second run
  EXPECT_NEAR(value, 0.5f, 0.04f);
  TickFor(0.75 + kFrame);
  EXPECT_EQ(value, 1.0f);
  EXPECT_EQ(Tweens().activeCount(), 0u);
}

TEST_F(TweenTest, KillEndsATargetsTweensInCreationOrderWithOrWithoutCompletion) {
  for (bool complete : {true, false}) {
    SCOPED_TRACE(complete ? "complete" : "silent");
    auto& a = Make("a");
    auto& b = Make("b");
    std::vector<std::string> done;
    Tweens().Move(a.transform(), {1, 0, 0}, 1.0f).OnComplete([&] { done.push_back("move"); });
    Tweens().Scale(b.transform(), {2, 2, 2}, 1.0f).OnComplete([&] { done.push_back("other"); });
    Tweens().Scale(a.transform(), {3, 3, 3}, 1.0f).OnComplete([&] { done.push_back("scale"); });
    float value = 0.0f;
    Tweens()
        .Value(0.0f, 9.0f, 1.0f, [&](float v) { value = v; })
        .SetTarget(a)
        .SetDelay(5.0f)  // not started yet: completing still lands on the end
        .OnComplete([&] { done.push_back("value"); });
    Tick();
    EXPECT_EQ(Tweens().Kill(a, complete), 3);
    if (complete) {
      EXPECT_EQ(done, (std::vector<std::string>{"move", "scale", "value"}));
      EXPECT_EQ(a.transform().position(), (Vector3{1, 0, 0}));
      EXPECT_EQ(a.transform().localScale(), (Vector3{3, 3, 3}));
      EXPECT_EQ(value, 9.0f);
    } else {
      EXPECT_TRUE(done.empty());
      EXPECT_LT(a.transform().position().x, 0.1f);
      EXPECT_EQ(value, 0.0f);
    }
    Tick();
    EXPECT_EQ(Tweens().activeCount(), 1u);  // b's scale goes on
    Tweens().Kill(b);
    engine::Destroy(a);
    engine::Destroy(b);
    Tick();
  }
}

TEST_F(TweenTest, ACallbackCanKillASiblingAndItRunsNoFurther) {
  float first = 0.0f, second = 0.0f;
  int secondDone = 0;
  Tween later;
  Tweens().Value(0.0f, 1.0f, 1.0f, [&](float v) {
    first = v;
    later.Kill();
  });
  later = Tweens().Value(0.0f, 1.0f, 1.0f, [&](float v) { second = v; }).OnComplete([&] {
    ++secondDone;
  });
  Tick(3);
  EXPECT_GT(first, 0.0f);
  EXPECT_EQ(second, 0.0f);
  EXPECT_EQ(secondDone, 0);
  EXPECT_FALSE(later.isActive());
}

TEST_F(TweenTest, ATweenStartedInsideTheStepWaitsForTheNextStep) {
  float value = -1.0f;
  Tweens().DelayedCall(0.0f,
                       [&] { Tweens().Value(0.0f, 1.0f, 1.0f, [&](float v) { value = v; }); });
  Tick();
  EXPECT_EQ(value, -1.0f);
  Tick();
  EXPECT_NEAR(value, 1.0f / 60.0f, 1e-6f);
}

class Starter : public engine::Component {
 public:
  float* value = nullptr;

 protected:
  void Update() override {
    if (started_) return;
    started_ = true;
    Tweens().Value(0.0f, 1.0f, 1.0f, [v = value](float x) { *v = x; });
  }

 private:
  bool started_ = false;
};

TEST_F(TweenTest, ATweenStartedInUpdateMovesInTheSameFrame) {
  float value = -1.0f;
  engine::CreateObject("starter").AddComponent<Starter>().value = &value;
  Tick();
  EXPECT_NEAR(value, 1.0f / 60.0f, 1e-6f);
}

TEST_F(TweenTest, ADestroyedTargetsTweenEndsSilently) {
  auto& o = Make("o");
  int calls = 0;
  Tween t =
      Tweens().Move(o.transform(), {1, 0, 0}, 1.0f).OnUpdate([&] { ++calls; }).OnComplete([&] {
        ++calls;
      });
  Tick();
  calls = 0;
  engine::Destroy(o);
  Tick();
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(t.isActive());
  EXPECT_EQ(Tweens().activeCount(), 0u);
}

TEST_F(TweenTest, ADelayedCallOutlivesASceneLoad) {
  engine::RegisterScene(1, "Level", [] { engine::CreateObject("level thing"); });
  int calls = 0;
  Tweens().DelayedCall(0.5f, [&] { ++calls; });
  engine::LoadSceneAsync(1);
  TickFor(0.5 - kFrame);
  EXPECT_EQ(calls, 0);
  TickFor(2 * kFrame);
  EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, ARotationAddsItsAngleSo1260DegreesIsThreeAndAHalfTurns) {
  auto& o = Make("arrow");
  Tweens().Rotate(o.transform(), {0, 1, 0}, 1260.0f, 3.5f);
  // After one second, 360 degrees have been added: a full turn, back to the start. A tween that
  // slerped towards the end rotation would be a fraction of a half turn on instead.
  TickFor(1.0);
  EXPECT_NEAR(o.transform().forward().z, 1.0f, 0.02f);
  TickFor(0.25);  // 450 degrees: a quarter turn on, facing +x
  EXPECT_NEAR(o.transform().forward().x, 1.0f, 0.02f);
  TickFor(2.25 + kFrame);
  EXPECT_NEAR(o.transform().forward().z, -1.0f, 1e-5f);  // half a turn from the start
}

TEST_F(TweenTest, RotateAroundSwingsThePositionAboutThePoint) {
  auto& o = Make("o", {2, 0, 0});
  Tweens().RotateAround(o.transform(), {1, 0, 0}, {0, 1, 0}, 90.0f, 0.5f);
  TickFor(0.5 + kFrame);
  const Vector3 p = o.transform().position();
  EXPECT_NEAR(p.x, 1.0f, 1e-5f);
  EXPECT_NEAR(p.z, -1.0f, 1e-5f);
  EXPECT_NEAR(o.transform().forward().x, 1.0f, 1e-5f);
}

TEST_F(TweenTest, AxisMovesLeaveTheOtherAxesToOthers) {
  auto& o = Make("o", {0, 0, 0});
  Tweens().MoveX(o.transform(), 4.0f, 1.0f);
  Tweens().MoveY(o.transform(), -2.0f, 1.0f);
  TickFor(1.0 + kFrame);
  EXPECT_EQ(o.transform().position(), (Vector3{4, -2, 0}));
}

TEST_F(TweenTest, APropertyIsReadWhenItsTweenStarts) {
  auto& image = Make("image");
  float alpha = 1.0f;
  Tweens()
      .Property(
          image, [&] { return alpha; }, [&](float a) { alpha = a; }, 0.0f, 0.5f)
      .SetDelay(0.5f);
  TickFor(0.25);
  alpha = 0.5f;  // set by someone else before the fade starts
  TickFor(0.25 + 0.25);
  EXPECT_NEAR(alpha, 0.25f, 0.02f);
  TickFor(0.25 + kFrame);
  EXPECT_EQ(alpha, 0.0f);
}

TEST_F(TweenTest, AStaleHandleDoesNothing) {
  float value = 0.0f;
  Tween t = Tweens().Value(0.0f, 1.0f, 0.0f, [&](float v) { value = v; });
  Tick();
  ASSERT_FALSE(t.isActive());
  // The record is reused by the next tween; the old handle must not reach it.
  int completions = 0;
  Tween next = Tweens().Value(0.0f, 1.0f, 1.0f, [](float) {});
  t.OnComplete([&] { ++completions; }).SetEase(Ease::OutBounce);
  t.Kill(true);
  EXPECT_TRUE(next.isActive());
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(Tween().isActive());
}

TEST_F(TweenTest, AThrowingCallbackIsLoggedAndTheTweenGoesOn) {
  int completions = 0;
  Tweens()
      .Value(0.0f, 1.0f, 0.1f, [](float) { throw std::runtime_error("bad setter"); })
      .OnComplete([&] { ++completions; });
  TickFor(0.1 + kFrame);
  EXPECT_EQ(completions, 1);
  EXPECT_GE(log.Count(engine::LogLevel::Error, "bad setter"), 1u);
}

TEST_F(TweenTest, StartingTweensInASteadyStateAllocatesNothing) {
  auto& o = Make("o");
  int completed = 0;
  // The game's callbacks capture `const Ref`s, which are copied, not moved, with the callback.
  const engine::Ref<engine::SceneObject> self(o);
  auto burst = [&] {
    for (int i = 0; i < 300; ++i) {
      Tweens().Move(o.transform(), {1, 0, 0}, 0.1f).SetEase(Ease::OutQuad).OnComplete([&completed] {
        ++completed;
      });
      Tweens().DelayedCall(0.05f, [self] { EXPECT_TRUE(self); });
    }
    TickFor(0.2);
  };
  burst();  // grows the pool to the peak
  const std::uint64_t before = support::AllocationCount();
  burst();
  EXPECT_EQ(support::AllocationCount() - before, 0u);
  EXPECT_EQ(completed, 600);
}

}  // namespace
