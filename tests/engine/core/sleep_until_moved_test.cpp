// A component asleep until it moves skips its frame hooks until a set on its transform or any
// parent's, a new parent or being switched on again wakes it, in time for that frame's hooks.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "engine/core/world.h"
#include "tests/support/engine_fixture.h"

namespace {

// Counts its LateUpdates and goes back to sleep after each.
class Sleeper : public engine::Component {
 public:
  int lateUpdates = 0;

 protected:
  void LateUpdate() override {
    ++lateUpdates;
    SleepUntilMoved();
  }
};

// Runs a change in its Update, as game code moving things does.
class Mover : public engine::Component {
 public:
  std::function<void()> change;

 protected:
  void Update() override {
    if (change) std::exchange(change, nullptr)();
  }
};

class SleepUntilMovedTest : public support::EngineTest {
 protected:
  SleepUntilMovedTest() {
    sleeper = &object.AddComponent<Sleeper>();
    Tick();  // wakes at its Start, then sleeps
  }

  engine::SceneObject& grandparent = engine::CreateObject("grandparent");
  engine::SceneObject& parent = engine::CreateObject("parent", &grandparent.transform());
  engine::SceneObject& object = engine::CreateObject("object", &parent.transform());
  engine::SceneObject& child = engine::CreateObject("child", &object.transform());
  engine::SceneObject& sibling = engine::CreateObject("sibling", &parent.transform());
  engine::SceneObject& elsewhere = engine::CreateObject("elsewhere");
  engine::SceneObject& unrelated = engine::CreateObject("unrelated");
  Sleeper* sleeper = nullptr;
};

TEST_F(SleepUntilMovedTest, SleepsUntilWhatPlacesItChanges) {
  struct Case {
    std::string what;
    std::function<void()> change;
    bool wakes;
  };
  const Case cases[] = {
      {"nothing", [] {}, false},
      {"its own position",
       [this] {
         object.transform().SetLocalPosition({1, 0, 0});
       },
       true},
      {"a grandparent's rotation",
       [this] {
         grandparent.transform().SetLocalRotation(engine::AngleAxis(10, {0, 1, 0}));
       },
       true},
      {"a parent set to what it was",
       [this] { parent.transform().SetLocalScale(parent.transform().localScale()); }, true},
      {"a new parent", [this] { object.transform().SetParent(&elsewhere.transform()); }, true},
      {"switched off and on",
       [this] {
         sleeper->SetEnabled(false);
         sleeper->SetEnabled(true);
       },
       true},
      {"a sibling",
       [this] {
         sibling.transform().SetLocalPosition({0, 2, 0});
       },
       false},
      {"a child",
       [this] {
         child.transform().SetLocalPosition({0, 2, 0});
       },
       false},
      {"an unrelated object",
       [this] {
         unrelated.transform().SetLocalPosition({3, 0, 0});
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Tick();
    ASSERT_TRUE(sleeper->asleep());
    const int before = sleeper->lateUpdates;
    c.change();
    Tick();
    EXPECT_EQ(sleeper->lateUpdates - before, c.wakes ? 1 : 0);
    Tick(2);
    EXPECT_EQ(sleeper->lateUpdates - before, c.wakes ? 1 : 0) << "sleeps again";
  }
}

TEST_F(SleepUntilMovedTest, AMoveInTheFramesUpdateWakesItForThatFramesLateUpdate) {
  auto& mover = unrelated.AddComponent<Mover>();
  Tick(2);
  const int before = sleeper->lateUpdates;
  mover.change = [this] { grandparent.transform().SetLocalPosition({0, 0, 1}); };
  Tick();
  EXPECT_EQ(sleeper->lateUpdates, before + 1);
}

TEST_F(SleepUntilMovedTest, ReadingWorldValuesWhileAsleepKeepsItWakeable) {
  // Reads refresh what a move marks stale; a move after them must still reach the sleeper.
  parent.transform().SetLocalPosition({0, 1, 0});
  Tick();
  (void)child.transform().position();
  (void)object.transform().rotation();
  const int before = sleeper->lateUpdates;
  grandparent.transform().SetLocalPosition({0, 0, 2});
  grandparent.transform().SetLocalPosition({0, 0, 3});
  Tick();
  EXPECT_EQ(sleeper->lateUpdates, before + 1);
}

TEST_F(SleepUntilMovedTest, ACopyStartsAwake) {
  Tick();
  ASSERT_TRUE(sleeper->asleep());
  auto& copy = engine::Instantiate(object);
  Sleeper* copied = copy.GetComponent<Sleeper>();
  ASSERT_NE(copied, nullptr);
  EXPECT_FALSE(copied->asleep());
  const int before = copied->lateUpdates;
  Tick();
  EXPECT_EQ(copied->lateUpdates, before + 1);
}

}  // namespace
