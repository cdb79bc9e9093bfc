#include "engine/core/transform.h"

#include <gtest/gtest.h>

#include "tests/support/expect_near.h"

#include "tests/support/engine_fixture.h"

namespace {

using engine::AngleAxis;
using engine::Quaternion;
using engine::Vector3;

using support::ExpectNear;

// Same rotation: q and -q turn alike.
void ExpectSameRotation(Quaternion a, Quaternion b) {
  EXPECT_NEAR(std::abs(engine::Dot(a, b)), 1.0f, 1e-5f);
}

struct Placement {
  Vector3 position;
  Quaternion rotation;
  Vector3 scale;
};

struct ChainCase {
  const char* name;
  Placement parent;
  Placement child;
  Vector3 childWorld;    // worked out by hand
  Vector3 pointInChild;  // a point in the child's own space...
  Vector3 pointWorld;    // ...and where it lands in the world
};

class TransformTest : public support::EngineTest {};

TEST_F(TransformTest, WorldPlacementGoesThroughEveryParent) {
  const Quaternion ry90 = AngleAxis(90.0f, {0, 1, 0});
  const Quaternion rx90 = AngleAxis(90.0f, {1, 0, 0});
  const Quaternion none{1, 0, 0, 0};
  const ChainCase cases[] = {
      // Ry90 turns +x to -z and +z to +x.
      {"moved only",
       {{1, 2, 3}, none, {1, 1, 1}},
       {{1, 0, 0}, none, {1, 1, 1}},
       {2, 2, 3},
       {0, 1, 0},
       {2, 3, 3}},
      // (1,2,3) + Ry90 * (2 * (1,0,0)) = (1,2,3) + (0,0,-2).
      {"turned and scaled",
       {{1, 2, 3}, ry90, {2, 2, 2}},
       {{1, 0, 0}, none, {1, 1, 1}},
       {1, 2, 1},
       {0, 0, 0},
       {1, 2, 1}},
      // The child point (0,1,0) goes through Rx90 to (0,0,1), plus the child's (1,0,0), so
      // (1,0,1) in the parent; times 2 and through Ry90: (2,0,-2); plus (1,2,3).
      {"two turns",
       {{1, 2, 3}, ry90, {2, 2, 2}},
       {{1, 0, 0}, rx90, {1, 1, 1}},
       {1, 2, 1},
       {0, 1, 0},
       {3, 2, 1}},
      // Non-uniform scale of the parent stretches the child's offset along the parent's x.
      {"stretched",
       {{0, 0, 0}, none, {3, 1, 1}},
       {{1, 1, 0}, none, {1, 2, 1}},
       {3, 1, 0},
       {0, 1, 0},
       {3, 3, 0}},
  };
  for (const ChainCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto& parent = engine::CreateObject("parent");
    auto& child = engine::CreateObject("child", &parent.transform());
    parent.transform().SetLocalPosition(c.parent.position);
    parent.transform().SetLocalRotation(c.parent.rotation);
    parent.transform().SetLocalScale(c.parent.scale);
    child.transform().SetLocalPosition(c.child.position);
    child.transform().SetLocalRotation(c.child.rotation);
    child.transform().SetLocalScale(c.child.scale);

    ExpectNear(child.transform().position(), c.childWorld);
    ExpectNear(child.transform().TransformPoint(c.pointInChild), c.pointWorld);
    ExpectNear(child.transform().InverseTransformPoint(c.pointWorld), c.pointInChild);
    ExpectSameRotation(child.transform().rotation(), c.parent.rotation * c.child.rotation);

    // Setting the world position back lands exactly there, whatever the parents do.
    child.transform().SetPosition({5, -1, 2});
    ExpectNear(child.transform().position(), {5, -1, 2});
  }
}

TEST_F(TransformTest, AxesFollowTheWorldRotation) {
  auto& parent = engine::CreateObject("parent");
  auto& child = engine::CreateObject("child", &parent.transform());
  parent.transform().SetLocalRotation(AngleAxis(90.0f, {0, 1, 0}));
  child.transform().SetLocalRotation(AngleAxis(90.0f, {1, 0, 0}));
  // Rx90 pitches forward down to -y; Ry90 leaves -y alone.
  ExpectNear(child.transform().forward(), {0, -1, 0});
  // Rx90 keeps right at +x, Ry90 turns it to -z.
  ExpectNear(child.transform().right(), {0, 0, -1});
  // Rx90 turns up to +z, Ry90 turns +z to +x.
  ExpectNear(child.transform().up(), {1, 0, 0});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPlacementOrTheLocalOne) {
  auto& a = engine::CreateObject("a");
  auto& b = engine::CreateObject("b");
  auto& child = engine::CreateObject("child", &a.transform());
  a.transform().SetLocalPosition({1, 0, 0});
  b.transform().SetLocalPosition({0, 5, 0});
  b.transform().SetLocalRotation(AngleAxis(90.0f, {0, 0, 1}));
  b.transform().SetLocalScale({2, 2, 2});
  child.transform().SetLocalPosition({0, 1, 0});
  child.transform().SetLocalRotation(AngleAxis(30.0f, {0, 1, 0}));

  const Vector3 position = child.transform().position();
  const Quaternion rotation = child.transform().rotation();
  child.transform().SetParent(&b.transform());
  EXPECT_EQ(child.transform().parent(), &b.transform());
  ExpectNear(child.transform().position(), position);
  ExpectSameRotation(child.transform().rotation(), rotation);
  ExpectNear(child.transform().lossyScale(), {1, 1, 1});

  const Vector3 local = child.transform().localPosition();
  child.transform().SetParent(&a.transform(), /*worldPositionStays=*/false);
  ExpectNear(child.transform().localPosition(), local);
  ExpectNear(child.transform().position(), local + Vector3{1, 0, 0});

  child.transform().SetParent(nullptr);
  EXPECT_EQ(child.transform().parent(), nullptr);
  ExpectNear(child.transform().position(), local + Vector3{1, 0, 0});
  EXPECT_EQ(a.transform().childCount(), 0u);
}

// Depth first in child order, itself first: the first "Hand" under the first arm wins over one
// under the second, and a name nobody has gives null.
TEST_F(TransformTest, FindInHierarchyTakesTheFirstOfThatNameDepthFirst) {
  engine::SceneObject& body = engine::CreateObject("Body");
  engine::SceneObject& left = engine::CreateObject("Arm", &body.transform());
  engine::SceneObject& right = engine::CreateObject("Arm", &body.transform());
  engine::SceneObject& leftHand = engine::CreateObject("Hand", &left.transform());
  engine::CreateObject("Hand", &right.transform());
  const engine::Transform& root = body.transform();
  EXPECT_EQ(root.FindInHierarchy("Body"), &body.transform());
  EXPECT_EQ(root.FindInHierarchy("Arm"), &left.transform());
  EXPECT_EQ(root.FindInHierarchy("Hand"), &leftHand.transform());
  EXPECT_EQ(right.transform().FindInHierarchy("Body"), nullptr);
  EXPECT_EQ(root.FindInHierarchy("Tail"), nullptr);
}

TEST_F(TransformTest, ParentingUnderItsOwnSubtreeIsRefused) {
  auto& a = engine::CreateObject("a");
  auto& b = engine::CreateObject("b", &a.transform());
  a.transform().SetParent(&b.transform());
  EXPECT_EQ(a.transform().parent(), nullptr);
  EXPECT_EQ(b.transform().parent(), &a.transform());
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "own subtree"), 1u);
}

TEST_F(TransformTest, RotateAndRotateAround) {
  auto& o = engine::CreateObject("o");
  o.transform().SetLocalRotation(AngleAxis(90.0f, {0, 1, 0}));
  // About its own x (world -z after Ry90) versus about the world x.
  o.transform().Rotate({1, 0, 0}, 90.0f, engine::Space::Self);
  ExpectNear(o.transform().forward(), {0, -1, 0});
  o.transform().SetLocalRotation(AngleAxis(90.0f, {0, 1, 0}));
  o.transform().Rotate({1, 0, 0}, 90.0f, engine::Space::World);
  // forward is +x after Ry90; a world x turn leaves it.
  ExpectNear(o.transform().forward(), {1, 0, 0});

  // A quarter turn about the world y through (1,0,0): (2,0,0) swings to (1,0,-1).
  o.transform().SetLocalRotation({1, 0, 0, 0});
  o.transform().SetLocalPosition({2, 0, 0});
  o.transform().RotateAround({1, 0, 0}, {0, 1, 0}, 90.0f);
  ExpectNear(o.transform().position(), {1, 0, -1});
  ExpectNear(o.transform().forward(), {1, 0, 0});
}

TEST_F(TransformTest, SiblingOrderCanBeChanged) {
  auto& parent = engine::CreateObject("parent");
  auto& a = engine::CreateObject("a", &parent.transform());
  auto& b = engine::CreateObject("b", &parent.transform());
  auto& c = engine::CreateObject("c", &parent.transform());
  c.transform().SetSiblingIndex(0);
  EXPECT_EQ(&parent.transform().GetChild(0), &c.transform());
  EXPECT_EQ(&parent.transform().GetChild(1), &a.transform());
  EXPECT_EQ(b.transform().GetSiblingIndex(), 2u);
}

}  // namespace
