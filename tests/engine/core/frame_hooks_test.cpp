// A frame leaves out the hooks a component's type does not have and looks for components to
// start only after something was switched on: what runs, and in what order, stays the same.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/world.h"
#include "tests/support/engine_fixture.h"

namespace {

using support::Recorder;
using Events = std::vector<std::string>;

// No frame hooks of its own.
class Still : public engine::Component {};

// Only a LateUpdate.
class LateOnly : public engine::Component {
 public:
  explicit LateOnly(Events* events) : events_(events) {}

 protected:
  void Start() override { events_->push_back("late-only.Start"); }
  void LateUpdate() override { events_->push_back("late-only.LateUpdate"); }

 private:
  Events* events_;
};

class FrameHooksTest : public support::EngineTest {
 protected:
  Recorder& Add(engine::SceneObject& o, const std::string& label) {
    return o.AddComponent<Recorder>(&events, label);
  }
  Events Take() { return std::exchange(events, {}); }
};

TEST_F(FrameHooksTest, ComponentsWithoutFrameHooksLeaveTheOthersInTheirOrder) {
  auto& first = engine::CreateObject("first");
  first.AddComponent<Still>();
  Add(first, "a");
  first.AddComponent<LateOnly>(&events);
  auto& second = engine::CreateObject("second");
  second.AddComponent<Still>();
  Add(second, "b");
  Tick();
  Take();
  // Made after their types were found to have nothing to do in a frame, and a copy of them.
  auto& third = engine::CreateObject("third");
  third.AddComponent<Still>();
  Add(third, "c");
  engine::Instantiate(first);
  Take();
  Tick();
  EXPECT_EQ(Take(), (Events{"c.Start", "a.Start", "late-only.Start", "a.Update", "b.Update",
                            "c.Update", "a.Update", "a.LateUpdate", "late-only.LateUpdate",
                            "b.LateUpdate", "c.LateUpdate", "a.LateUpdate",
                            "late-only.LateUpdate"}));
}

TEST_F(FrameHooksTest, ALateComponentRunsAfterTheOthersWhateverItsNeighboursLack) {
  auto& first = engine::CreateObject("first");
  first.AddComponent<Still>();
  first.AddComponent<LateOnly>(&events);
  Add(first, "a");
  Tick(3);
  auto& later = engine::CreateObject("later");
  later.AddComponent<Still>();
  Add(later, "b");
  Tick();
  Take();
  Tick();
  EXPECT_EQ(Take(), (Events{"a.Update", "b.Update", "late-only.LateUpdate", "a.LateUpdate",
                            "b.LateUpdate"}));
}

TEST_F(FrameHooksTest, AComponentWaitingSwitchedOffStartsOnceSwitchedOnAfterQuietFrames) {
  auto& idle = engine::CreateObject("idle");
  Add(idle, "idle");
  auto& waiting = engine::CreateObject("waiting");
  waiting.SetActive(false);
  Add(waiting, "w");
  auto& off = engine::CreateObject("off");
  Recorder& disabled = Add(off, "d");
  disabled.SetEnabled(false);
  Tick(10);  // many frames with nothing to start
  Take();
  waiting.SetActive(true);
  Tick();
  EXPECT_EQ(Take(), (Events{"w.Awake", "w.OnEnable", "w.Start", "idle.Update", "w.Update",
                            "idle.LateUpdate", "w.LateUpdate"}));
  Tick(5);
  Take();
  disabled.SetEnabled(true);
  EXPECT_TRUE(engine.NeedsFrame()) << "a component waits for its Start";
  Tick();
  EXPECT_EQ(Take(), (Events{"d.OnEnable", "d.Start", "idle.Update", "w.Update", "d.Update",
                            "idle.LateUpdate", "w.LateUpdate", "d.LateUpdate"}));
}

TEST_F(FrameHooksTest, AComponentSwitchedOnByAStartEarlierInTheQueueStartsTheFrameAfter) {
  auto& late = engine::CreateObject("late");
  late.SetActive(false);
  Add(late, "late");
  Tick(3);
  auto& opener = engine::CreateObject("opener");
  Recorder& o = Add(opener, "o");
  o.onStart = [&late] { late.SetActive(true); };
  Take();
  Tick();
  // `late` waits before `opener` in the queue: the pass has gone by it when it is switched on.
  EXPECT_EQ(Take(), (Events{"o.Start", "late.Awake", "late.OnEnable", "o.Update",
                            "o.LateUpdate"}));
  Tick();
  EXPECT_EQ(Take(), (Events{"late.Start", "late.Update", "o.Update", "late.LateUpdate",
                            "o.LateUpdate"}));
}

}  // namespace
