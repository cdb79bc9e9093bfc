#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/routine/routine.h"
#include "engine/routine/routine_runner.h"
#include "engine/tween/tween_service.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Routine;
using engine::Tweens;
using engine::WaitForTween;

class TweenWaitTest : public support::EngineTest {
 protected:
  engine::SceneObject& owner = engine::CreateObject("owner");
  support::Recorder& recorder = owner.AddComponent<support::Recorder>(&events, "c");
  engine::SceneObject& moved = engine::CreateObject("moved");
};

// A sequence of waits starts each step in the very frame a completion callback would: the two
// chains below keep step for step, to the frame and in the same tween order.
TEST_F(TweenWaitTest, AWaitResumesWhereTheCompletionCallbackWouldRun) {
  engine::Transform& a = moved.transform();
  engine::Transform& b = engine::CreateObject("chained").transform();
  std::vector<std::string> order;
  auto sequence = [&]() -> Routine {
    if (!co_await WaitForTween{Tweens().Move(a, {1, 0, 0}, 0.2f)}) co_return;
    order.push_back("routine lifted " + std::to_string(engine::Time::frameCount()));
    if (!co_await WaitForTween{Tweens().Move(a, {1, 1, 0}, 0.1f)}) co_return;
    order.push_back("routine placed " + std::to_string(engine::Time::frameCount()));
  };
  Tweens().Move(b, {1, 0, 0}, 0.2f).OnComplete([&] {
    order.push_back("callback lifted " + std::to_string(engine::Time::frameCount()));
    Tweens().Move(b, {1, 1, 0}, 0.1f).OnComplete([&] {
      order.push_back("callback placed " + std::to_string(engine::Time::frameCount()));
    });
  });
  engine::StartRoutine(recorder, sequence());
  for (int i = 0; i < 30; ++i) {
    Tick();
    EXPECT_EQ(a.position(), b.position()) << "frame " << i;
  }
  ASSERT_EQ(order.size(), 4u);
  EXPECT_EQ(order[0].substr(order[0].rfind(' ')), order[1].substr(order[1].rfind(' ')));
  EXPECT_EQ(order[2].substr(order[2].rfind(' ')), order[3].substr(order[3].rfind(' ')));
  EXPECT_EQ(a.position(), (engine::Vector3{1, 1, 0}));
}

// How the wait ends: finished, killed with completion, killed, its target gone, or over
// before the wait began.
TEST_F(TweenWaitTest, TheWaitSaysWhetherTheTweenFinished) {
  struct Case {
    const char* name;
    void (*end)(engine::Tween, engine::SceneObject&);  // null: let it run out
    bool finished;
    int framesAtMost;  // ticks until the routine has its answer
  };
  const Case cases[] = {
      {"runs out", nullptr, true, 12},
      {"killed with completion", [](engine::Tween t, engine::SceneObject&) { t.Kill(true); }, true,
       0},
      {"killed", [](engine::Tween t, engine::SceneObject&) { t.Kill(); }, false, 1},
      {"target destroyed",
       [](engine::Tween, engine::SceneObject& target) { engine::Destroy(target); }, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::SceneObject& target = engine::CreateObject("target");
    engine::Tween tween = Tweens().Move(target.transform(), {0, 2, 0}, 0.1f);
    int answers = 0;
    bool finished = false;
    auto wait = [&]() -> Routine {
      finished = co_await WaitForTween{tween};
      ++answers;
    };
    engine::StartRoutine(recorder, wait());
    EXPECT_EQ(answers, 0);
    if (c.end) c.end(tween, target);
    for (int i = 0; i < c.framesAtMost && answers == 0; ++i) Tick();
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(finished, c.finished);
    Tick(3);
    EXPECT_EQ(answers, 1);
  }
  // Over already: the answer comes at once, and it is no.
  engine::Tween over = Tweens().Move(moved.transform(), {0, 1, 0}, 0.05f);
  Tick(10);
  bool answered = false, finished = true;
  auto late = [&]() -> Routine {
    finished = co_await WaitForTween{over};
    answered = true;
  };
  engine::StartRoutine(recorder, late());
  EXPECT_TRUE(answered);
  EXPECT_FALSE(finished);
}

// A routine that stops, or whose owner goes, while it waits is never resumed by the tween.
TEST_F(TweenWaitTest, AStoppedRoutineOrAGoneOwnerIsNotResumedWhenTheTweenFinishes) {
  for (const bool destroyOwner : {false, true}) {
    SCOPED_TRACE(destroyOwner ? "owner destroyed" : "stopped");
    engine::SceneObject& holder = engine::CreateObject("holder");
    support::Recorder& own = holder.AddComponent<support::Recorder>(&events, "h");
    bool resumed = false;
    auto wait = [&]() -> Routine {
      co_await WaitForTween{Tweens().Move(moved.transform(), {0, 0, 3}, 0.1f)};
      resumed = true;
    };
    const engine::RoutineHandle handle = engine::StartRoutine(own, wait());
    if (destroyOwner) {
      engine::Destroy(holder);
    } else {
      engine::StopRoutine(handle);
    }
    Tick(20);
    EXPECT_FALSE(resumed);
    EXPECT_FALSE(engine::IsRunning(handle));
  }
}

}  // namespace
