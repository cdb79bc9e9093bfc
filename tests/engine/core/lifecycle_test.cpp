#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/ref.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/must.h"

namespace {

using support::Recorder;
using Events = std::vector<std::string>;

class LifecycleTest : public support::EngineTest {
 protected:
  Recorder& Add(engine::SceneObject& o, const std::string& label) {
    return o.AddComponent<Recorder>(&events, label);
  }
  Events Take() { return std::exchange(events, {}); }
};

TEST_F(LifecycleTest, HooksRunInFrameOrder) {
  auto& o = engine::CreateObject("o");
  Add(o, "a");
  Add(o, "b");
  EXPECT_EQ(Take(), (Events{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
  Tick();
  EXPECT_EQ(Take(),
            (Events{"a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
  Tick();
  EXPECT_EQ(Take(), (Events{"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, AnObjectMadeDuringUpdateStartsBeforeItsFirstUpdate) {
  auto& spawner = engine::CreateObject("spawner");
  auto& s = Add(spawner, "spawner");
  Tick();
  s.onUpdate = [this] { Add(engine::CreateObject("late"), "late"); };
  Take();
  Tick();
  s.onUpdate = nullptr;
  // Awake at once; no Update, LateUpdate or Start in the frame that made it.
  EXPECT_EQ(Take(),
            (Events{"spawner.Update", "late.Awake", "late.OnEnable", "spawner.LateUpdate"}));
  Tick();
  EXPECT_EQ(Take(), (Events{"late.Start", "spawner.Update", "late.Update", "spawner.LateUpdate",
                            "late.LateUpdate"}));
}

TEST_F(LifecycleTest, ParentActivationReachesEveryDescendant) {
  auto& parent = engine::CreateObject("parent");
  auto& child = engine::CreateObject("child", &parent.transform());
  auto& grandchild = engine::CreateObject("grandchild", &child.transform());
  auto& off = engine::CreateObject("off", &parent.transform());
  off.SetActive(false);
  Add(parent, "p");
  Add(grandchild, "g");
  Add(off, "off");  // inactive: no Awake yet
  Tick();
  Take();

  parent.SetActive(false);
  EXPECT_EQ(Take(), (Events{"p.OnDisable", "g.OnDisable"}));
  EXPECT_FALSE(grandchild.activeInHierarchy());
  EXPECT_TRUE(grandchild.activeSelf());
  Tick();
  EXPECT_EQ(Take(), Events{});

  parent.SetActive(true);
  EXPECT_EQ(Take(), (Events{"p.OnEnable", "g.OnEnable"}));
  off.SetActive(true);
  EXPECT_EQ(Take(), (Events{"off.Awake", "off.OnEnable"}));
  Tick();
  EXPECT_EQ(Take(), (Events{"off.Start", "p.Update", "g.Update", "off.Update", "p.LateUpdate",
                            "g.LateUpdate", "off.LateUpdate"}));
}

TEST_F(LifecycleTest, ADisabledComponentWaitsToStartAndSkipsUpdates) {
  auto& o = engine::CreateObject("o");
  auto& r = Add(o, "r");
  r.SetEnabled(false);
  Take();
  Tick(2);
  EXPECT_EQ(Take(), Events{});
  r.SetEnabled(true);
  Tick();
  EXPECT_EQ(Take(), (Events{"r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

TEST_F(LifecycleTest, AnObjectDestroyedHalfwayThroughAFrameStopsAtOnce) {
  auto& killer = engine::CreateObject("killer");
  auto& victim = engine::CreateObject("victim");
  auto& child = engine::CreateObject("child", &victim.transform());
  auto& k = Add(killer, "k");
  Add(victim, "v");
  Add(child, "c");
  engine::Ref<engine::SceneObject> victimRef(victim);
  engine::Ref<engine::Transform> childTransform(child.transform());
  Tick();
  Take();
  const std::size_t before = engine.objectCount();

  k.onUpdate = [&] {
    engine::Destroy(victim);
    EXPECT_FALSE(victimRef);
    EXPECT_FALSE(childTransform);
    // Still in memory, so late callers holding a pointer do not crash.
    EXPECT_EQ(engine.objectCount(), before);
  };
  Tick();
  // The victim updated no more in the frame it died, and the destroyed child's hooks ran too.
  EXPECT_EQ(Take(), (Events{"k.Update", "v.OnDisable", "v.OnDestroy", "c.OnDisable", "c.OnDestroy",
                            "k.LateUpdate"}));
  EXPECT_EQ(engine.objectCount(), before - 2);
  k.onUpdate = nullptr;
  Tick();
  EXPECT_EQ(Take(), (Events{"k.Update", "k.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyingItselfInUpdateEndsItsOwnFrame) {
  auto& o = engine::CreateObject("o");
  auto& r = Add(o, "r");
  r.onUpdate = [&o] { engine::Destroy(o); };
  Tick();
  EXPECT_EQ(Take(),
            (Events{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.OnDisable", "r.OnDestroy"}));
}

TEST_F(LifecycleTest, ARefToADestroyedObjectReadsEmpty) {
  auto& o = engine::CreateObject("o");
  auto& r = Add(o, "r");
  engine::Ref<engine::SceneObject> object(o);
  engine::Ref<Recorder> component(r);
  engine::Ref<engine::Component> base = component;
  ASSERT_TRUE(object && component && base);
  EXPECT_EQ(component.get(), &r);

  engine::Destroy(o);
  EXPECT_FALSE(object);
  EXPECT_FALSE(component);
  EXPECT_FALSE(base);
  EXPECT_EQ(component, nullptr);
  EXPECT_THROW(component->SetEnabled(false), engine::MissingReferenceError);
  Tick();
  // The freed slot goes to a new object; the old refs must not find it.
  auto& newcomer = engine::CreateObject("newcomer");
  Add(newcomer, "n");
  EXPECT_FALSE(object);
  EXPECT_FALSE(component);
}

TEST_F(LifecycleTest, AnExceptionInOneUpdateIsLoggedAndTheOthersStillUpdate) {
  auto& o = engine::CreateObject("thrower");
  auto& a = Add(o, "a");
  Add(o, "b");
  a.onUpdate = [] { throw std::runtime_error("boom"); };
  Tick();
  EXPECT_EQ(Take(), (Events{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start", "b.Start",
                            "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
  ASSERT_EQ(log.Count(engine::LogLevel::Error), 1u);
  EXPECT_EQ(log.lines()[0].text, "exception in Update of support::Recorder on 'thrower': boom");
  Tick();
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "boom"), 2u);
}

TEST_F(LifecycleTest, AHookThatDeactivatesItsObjectIsRespected) {
  auto& o = engine::CreateObject("o");
  o.SetActive(false);
  auto& a = Add(o, "a");
  Add(o, "b");
  a.onEnable = [&o] { o.SetActive(false); };
  o.SetActive(true);
  // a's OnEnable switched the object off again: b never saw it on, so b is not even awake.
  EXPECT_EQ(Take(), (Events{"a.Awake", "a.OnEnable", "a.OnDisable"}));
  EXPECT_FALSE(o.activeInHierarchy());
}

// Looks for a recorder among its active children when it wakes.
class ChildFinder : public engine::Component {
 public:
  bool found = false;

 protected:
  void Awake() override { found = sceneObject().GetComponentInChildren<Recorder>() != nullptr; }
};

TEST_F(LifecycleTest, AwakeFindsTheComponentsOfActiveChildren) {
  // The finder is on the parent, so it wakes before the child: the child must count as active.
  auto& root = engine::CreateTemplate("Rig");
  root.AddComponent<ChildFinder>();
  Add(engine::CreateObject("lens", &root.transform()), "child");
  EXPECT_TRUE(support::Must(engine::Instantiate(root).GetComponent<ChildFinder>()).found);

  auto& parent = engine::CreateObject("parent");
  parent.SetActive(false);
  auto& finder = parent.AddComponent<ChildFinder>();
  Add(engine::CreateObject("child", &parent.transform()), "late child");
  parent.SetActive(true);
  EXPECT_TRUE(finder.found);
}

TEST_F(LifecycleTest, PauseAndQuitReachActiveComponents) {
  auto& on = engine::CreateObject("on");
  auto& off = engine::CreateObject("off");
  Add(on, "on");
  Add(off, "off");
  off.SetActive(false);
  Take();
  engine.NotifyPause(true);
  engine.NotifyPause(false);
  engine.NotifyQuit();
  EXPECT_EQ(Take(), (Events{"on.Pause", "on.Resume", "on.Quit"}));
}

}  // namespace
