// A transform's placement mark stays put while nothing that places it is set, and moves on
// whatever in its chain of parents is: work kept from an earlier frame relies on both.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/expect_near.h"

namespace {

using engine::Transform;

class PlacementMarkTest : public support::EngineTest {};

TEST_F(PlacementMarkTest, NothingSetLeavesTheMarkWhereItWas) {
  auto& root = engine::CreateObject("root");
  auto& leaf = engine::CreateObject("leaf", &root.transform());
  const std::uint64_t mark = leaf.transform().placementMark();
  (void)leaf.transform().position();
  (void)root.transform().rotation();
  Tick(3);
  EXPECT_EQ(leaf.transform().placementMark(), mark);
}

TEST_F(PlacementMarkTest, EachWayOfPlacingAnythingInTheChainMovesIt) {
  struct Case {
    const char* what;
    std::function<void(Transform& grand, Transform& parent, Transform& leaf, Transform& other)>
        change;
  };
  const Case cases[] = {
      {"leaf local position", [](auto&, auto&, Transform& l, auto&) { l.SetLocalPosition({}); }},
      {"leaf world rotation",
       [](auto&, auto&, Transform& l, auto&) { l.SetRotation(engine::Identity()); }},
      {"parent local scale",
       [](auto&, Transform& p, auto&, auto&) {
         p.SetLocalScale({1, 1, 1});
       }},
      {"grandparent rotation",
       [](Transform& g, auto&, auto&, auto&) { g.SetLocalRotation(engine::Identity()); }},
      {"grandparent turned about a point",
       [](Transform& g, auto&, auto&, auto&) {
         g.RotateAround({}, {0, 1, 0}, 0.0f);
       }},
      {"parent moved under another",
       [](auto&, Transform& p, auto&, Transform& o) { p.SetParent(&o, false); }},
      {"leaf made a root", [](auto&, auto&, Transform& l, auto&) { l.SetParent(nullptr); }},
  };
  for (const Case& c : cases) {
    auto& grand = engine::CreateObject("grand");
    auto& parent = engine::CreateObject("parent", &grand.transform());
    auto& leaf = engine::CreateObject("leaf", &parent.transform());
    auto& other = engine::CreateObject("other");
    const std::uint64_t before = leaf.transform().placementMark();
    c.change(grand.transform(), parent.transform(), leaf.transform(), other.transform());
    EXPECT_GT(leaf.transform().placementMark(), before) << c.what;
  }
}

TEST_F(PlacementMarkTest, SiblingsReadInTurnEachSeeTheirParentMove) {
  auto& parent = engine::CreateObject("parent");
  auto& first = engine::CreateObject("first", &parent.transform());
  auto& second = engine::CreateObject("second", &parent.transform());
  auto& elsewhere = engine::CreateObject("elsewhere");
  const std::uint64_t firstBefore = first.transform().placementMark();
  const std::uint64_t secondBefore = second.transform().placementMark();
  elsewhere.transform().SetLocalPosition({1, 0, 0});
  EXPECT_EQ(second.transform().placementMark(), secondBefore);
  EXPECT_EQ(first.transform().placementMark(), firstBefore);
  parent.transform().SetLocalPosition({0, 1, 0});
  const std::uint64_t secondAfter = second.transform().placementMark();
  EXPECT_GT(secondAfter, secondBefore);
  EXPECT_GT(first.transform().placementMark(), firstBefore);
  first.transform().SetLocalPosition({0, 0, 1});
  EXPECT_EQ(second.transform().placementMark(), secondAfter);
  EXPECT_GT(first.transform().placementMark(), secondAfter);
}

TEST_F(PlacementMarkTest, TheLocalMarkMovesOnlyWithTheTransformItself) {
  auto& parent = engine::CreateObject("parent");
  auto& leaf = engine::CreateObject("leaf", &parent.transform());
  const std::uint64_t own = leaf.transform().localMark();
  parent.transform().SetLocalPosition({1, 2, 3});
  EXPECT_EQ(leaf.transform().localMark(), own);
  EXPECT_GT(leaf.transform().placementMark(), own);
  leaf.transform().SetLocalScale({2, 2, 2});
  EXPECT_GT(leaf.transform().localMark(), own);
  // A copy is placed afresh.
  auto& copy = engine::Instantiate(leaf);
  EXPECT_GT(copy.transform().localMark(), leaf.transform().localMark());
}

TEST_F(PlacementMarkTest, WorldValuesReadAgainFollowEveryChangeAboveThem) {
  auto& grand = engine::CreateObject("grand");
  auto& parent = engine::CreateObject("parent", &grand.transform());
  auto& leaf = engine::CreateObject("leaf", &parent.transform());
  leaf.transform().SetLocalPosition({1.0f, 2.0f, 3.0f});
  parent.transform().SetLocalRotation(engine::AngleAxis(30.0f, {0, 1, 0}));
  const engine::Vector3 before = leaf.transform().position();
  const engine::Quaternion turnedBefore = leaf.transform().rotation();
  EXPECT_EQ(leaf.transform().position(), before);
  grand.transform().SetLocalPosition({10.0f, 0.0f, 0.0f});
  grand.transform().SetLocalScale({2.0f, 2.0f, 2.0f});
  support::ExpectNear(leaf.transform().position(),
                      grand.transform().TransformPoint(parent.transform().localPosition() +
                                                       parent.transform().localRotation() *
                                                           leaf.transform().localPosition()));
  EXPECT_EQ(leaf.transform().rotation(), turnedBefore);
  grand.transform().SetLocalRotation(engine::AngleAxis(90.0f, {1, 0, 0}));
  EXPECT_NE(leaf.transform().rotation(), turnedBefore);
  EXPECT_EQ(leaf.transform().rotation(),
            glm::normalize(glm::normalize(grand.transform().localRotation() *
                                          parent.transform().localRotation()) *
                           leaf.transform().localRotation()));
  // Moved to another parent, the leaf is placed from there.
  auto& other = engine::CreateObject("other");
  other.transform().SetLocalPosition({0.0f, -5.0f, 0.0f});
  leaf.transform().SetParent(&other.transform(), false);
  EXPECT_EQ(leaf.transform().position(), (engine::Vector3{1.0f, -3.0f, 3.0f}));
}

}  // namespace
