// A transform keeps its world values between reads and works them out again only when it or
// something above it was set. Every test here reads first, so the values are kept, then changes
// something and checks each transform against its placement worked out afresh from the local
// values: a value kept too long shows as a stale position, rotation or point.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/expect_near.h"

namespace {

using engine::AngleAxis;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

// Where a point of `t` lands in the world, from the local values alone.
Vector3 Fresh(const Transform& t, Vector3 local) {
  const Vector3 inParent = t.localPosition() + t.localRotation() * (t.localScale() * local);
  return t.parent() ? Fresh(*t.parent(), inParent) : inParent;
}

Quaternion FreshRotation(const Transform& t) {
  return t.parent() ? FreshRotation(*t.parent()) * t.localRotation() : t.localRotation();
}

void ExpectFresh(const Transform& t, const char* what) {
  SCOPED_TRACE(testing::Message() << what << ": " << t.sceneObject().name());
  support::ExpectNear(t.position(), Fresh(t, Vector3{0.0f}));
  support::ExpectNear(t.TransformPoint({0.5f, -1.0f, 2.0f}), Fresh(t, {0.5f, -1.0f, 2.0f}));
  EXPECT_NEAR(std::abs(engine::Dot(t.rotation(), FreshRotation(t))), 1.0f, 1e-5f);
  support::ExpectNear(t.forward(), FreshRotation(t) * Vector3{0.0f, 0.0f, 1.0f});
}

// grand -> parent -> {leaf -> tip, sibling}, and a separate root, all placed off the origin,
// turned and scaled (the grandparent non-uniformly), so each change moves what lies below it.
struct Tree {
  Transform& grand = engine::CreateObject("grand").transform();
  Transform& parent = engine::CreateObject("parent", &grand).transform();
  Transform& leaf = engine::CreateObject("leaf", &parent).transform();
  Transform& tip = engine::CreateObject("tip", &leaf).transform();
  Transform& sibling = engine::CreateObject("sibling", &parent).transform();
  Transform& other = engine::CreateObject("other").transform();

  Tree() {
    grand.SetLocalPosition({1.0f, 2.0f, 3.0f});
    grand.SetLocalRotation(AngleAxis(30.0f, {0, 1, 0}));
    grand.SetLocalScale({2.0f, 1.0f, 0.5f});
    parent.SetLocalPosition({0.0f, 1.0f, 0.0f});
    parent.SetLocalRotation(AngleAxis(45.0f, {1, 0, 0}));
    leaf.SetLocalPosition({0.5f, 0.0f, -1.0f});
    leaf.SetLocalRotation(AngleAxis(-20.0f, {0, 0, 1}));
    tip.SetLocalPosition({0.0f, 0.0f, 1.0f});
    sibling.SetLocalPosition({-1.0f, 0.0f, 0.0f});
    other.SetLocalPosition({0.0f, -4.0f, 0.0f});
    other.SetLocalRotation(AngleAxis(90.0f, {0, 0, 1}));
  }
  std::array<const Transform*, 6> all() const {
    return {&grand, &parent, &leaf, &tip, &sibling, &other};
  }
  void ReadAll() const {
    for (const Transform* t : all()) {
      (void)t->position();
      (void)t->rotation();
      (void)t->placementMark();
    }
  }
};

class KeptWorldValuesTest : public support::EngineTest {};

TEST_F(KeptWorldValuesTest, EveryChangeReachesWhatLiesBelowIt) {
  struct Case {
    const char* what;
    std::function<void(Tree&)> change;
  };
  const Case cases[] = {
      {"grandparent moved",
       [](Tree& t) {
         t.grand.SetLocalPosition({-3.0f, 0.0f, 1.0f});
       }},
      {"grandparent turned",
       [](Tree& t) {
         t.grand.SetLocalRotation(AngleAxis(70.0f, {0, 0, 1}));
       }},
      {"grandparent scaled",
       [](Tree& t) {
         t.grand.SetLocalScale({0.5f, 3.0f, 1.0f});
       }},
      {"parent set in world terms",
       [](Tree& t) {
         t.parent.SetPositionAndRotation({4.0f, 4.0f, 4.0f}, AngleAxis(10.0f, {0, 1, 0}));
       }},
      {"parent turned about a point",
       [](Tree& t) {
         t.parent.RotateAround({}, {0, 1, 0}, 35.0f);
       }},
      {"leaf turned in world axes",
       [](Tree& t) {
         t.leaf.Rotate({1, 0, 0}, 25.0f, engine::Space::World);
       }},
      {"sibling moved",
       [](Tree& t) {
         t.sibling.SetLocalPosition({9.0f, 9.0f, 9.0f});
       }},
      {"leaf moved under the other root", [](Tree& t) { t.leaf.SetParent(&t.other, false); }},
      {"leaf moved under the other root, staying put", [](Tree& t) { t.leaf.SetParent(&t.other); }},
      {"parent made a root", [](Tree& t) { t.parent.SetParent(nullptr, false); }},
      {"other root put above the grandparent", [](Tree& t) { t.grand.SetParent(&t.other, false); }},
  };
  for (const Case& c : cases) {
    Tree tree;
    tree.ReadAll();
    c.change(tree);
    for (const Transform* t : tree.all()) ExpectFresh(*t, c.what);
  }
}

TEST_F(KeptWorldValuesTest, ReparentingThatKeepsTheWorldPlacementKeepsItBelow) {
  Tree tree;
  // A uniform scale, which a re-parented transform can keep whole (a non-uniform one under a
  // turn shears what lies below, which no local scale can hold).
  tree.grand.SetLocalScale({2.0f, 2.0f, 2.0f});
  const Vector3 before = tree.tip.position();
  tree.leaf.SetParent(&tree.other);
  support::ExpectNear(tree.tip.position(), before);
  ExpectFresh(tree.tip, "after the move");
}

// Joints set and read in turn, as a pose and an arm solve do: every read must see every set
// made before it, wherever in the tree the set was.
TEST_F(KeptWorldValuesTest, ReadsBetweenWritesSeeEveryWriteBeforeThem) {
  Tree tree;
  std::array<Transform*, 6> all = {&tree.grand, &tree.parent,  &tree.leaf,
                                   &tree.tip,   &tree.sibling, &tree.other};
  std::uint32_t state = 12345u;
  const auto next = [&state](std::uint32_t n) {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) % n;
  };
  for (int step = 0; step < 400; ++step) {
    Transform& t = *all[next(6)];
    const float amount = static_cast<float>(next(200)) / 50.0f - 2.0f;
    switch (next(4)) {
      case 0:
        t.SetLocalPosition({amount, -amount, 0.5f});
        break;
      case 1:
        t.SetLocalRotation(AngleAxis(amount * 40.0f, {0.3f, 1.0f, -0.2f}));
        break;
      case 2:
        t.SetRotation(AngleAxis(amount * 25.0f, {1.0f, 0.0f, 0.0f}));
        break;
      default:
        t.SetPosition({amount, 1.0f, -amount});
        break;
    }
    ExpectFresh(*all[next(6)], "read after a write");
    if (HasFailure()) return;
  }
  for (const Transform* t : all) ExpectFresh(*t, "at the end");
}

TEST_F(KeptWorldValuesTest, ACopyIsPlacedFromItsOwnValues) {
  Tree tree;
  tree.ReadAll();
  engine::SceneObject& copy = engine::Instantiate(tree.parent.sceneObject(), &tree.other);
  const Transform& copiedTip = *copy.transform().FindInHierarchy("tip");
  ExpectFresh(copiedTip, "copy");
  tree.other.SetLocalPosition({5.0f, 5.0f, 5.0f});
  ExpectFresh(copiedTip, "copy after its new parent moved");
  ExpectFresh(tree.tip, "the original");
}

}  // namespace
