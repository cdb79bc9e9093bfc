#include "engine/ui/grid_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/must.h"
#include "tests/support/ui_canvas.h"

namespace {

using engine::GridLayout;
using engine::Rect;
using engine::RectTransform;
using engine::SceneObject;
using engine::Vector2;
using Corner = engine::GridLayout::Corner;

class GridLayoutTest : public support::EngineTest {
 protected:
  // A 1000 x 800 grid whose lower-left corner is at (40, 100) on the canvas.
  GridLayout& MakeGrid() {
    SceneObject& o = engine::CreateObject("grid", &support::MakeCanvas().transform());
    RectTransform& rect = o.AddComponent<RectTransform>();
    rect.SetAnchors({0, 0}, {0, 0});
    rect.SetPivot({0, 0});
    rect.SetAnchoredPosition({40, 100});
    rect.SetSizeDelta({1000, 800});
    GridLayout& grid = o.AddComponent<GridLayout>();
    grid.SetCellSize({100, 50});
    grid.SetSpacing({10, 5});
    grid.SetColumns(3);
    grid.SetPadding({1, 2, 3, 4});
    return grid;
  }
  static SceneObject& AddChild(GridLayout& grid, const std::string& name) {
    SceneObject& o = engine::CreateObject(name, &grid.transform());
    o.AddComponent<RectTransform>();
    return o;
  }
  static const Rect& RectOf(const SceneObject& o) {
    return support::Must(o.GetComponent<RectTransform>()).worldRect();
  }
  // The lower-left corner of each child on the canvas.
  static std::vector<Vector2> Corners(const std::vector<SceneObject*>& children) {
    std::vector<Vector2> out;
    for (const SceneObject* child : children) out.push_back(RectOf(*child).min);
    return out;
  }
  static void ExpectCorners(const std::vector<Vector2>& actual,
                            const std::vector<Vector2>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
      EXPECT_NEAR(actual[i].x, expected[i].x, 1e-3f) << "child " << i;
      EXPECT_NEAR(actual[i].y, expected[i].y, 1e-3f) << "child " << i;
    }
  }
};

TEST_F(GridLayoutTest, CellsRunFromTheStartCornerRowByRow) {
  struct Case {
    Corner corner;
    // Lower-left corners of children 0, 1, 2 and 3 (the first of the second row).
    std::vector<Vector2> expected;
  };
  // Grid x 40..1040, y 100..900; padding left 1, right 2, top 3, bottom 4; steps 110 and 55.
  const Case cases[] = {
      {Corner::UpperLeft, {{41, 847}, {151, 847}, {261, 847}, {41, 792}}},
      {Corner::UpperRight, {{938, 847}, {828, 847}, {718, 847}, {938, 792}}},
      {Corner::LowerLeft, {{41, 104}, {151, 104}, {261, 104}, {41, 159}}},
      {Corner::LowerRight, {{938, 104}, {828, 104}, {718, 104}, {938, 159}}},
  };
  for (const Case& c : cases) {
    GridLayout& grid = MakeGrid();
    std::vector<SceneObject*> children;
    for (int i = 0; i < 4; ++i) children.push_back(&AddChild(grid, "cell" + std::to_string(i)));
    // A pivot and anchors of the child's own are replaced.
    RectTransform& second = support::Must(children[1]->GetComponent<RectTransform>());
    second.SetPivot({0.2f, 0.9f});
    second.SetAnchors({0.3f, 0.3f}, {0.6f, 0.6f});
    grid.LayOut();
    grid.SetStartCorner(c.corner);
    ExpectCorners(Corners(children), c.expected);
    for (const SceneObject* child : children) {
      EXPECT_NEAR(RectOf(*child).size().x, 100.0f, 1e-3f);
      EXPECT_NEAR(RectOf(*child).size().y, 50.0f, 1e-3f);
    }
  }
}

TEST_F(GridLayoutTest, ACentredGridCentresItsRowsAndTheirBlockWhateverTheCorner) {
  // The padded grid's middle is (539.5, 500.5): two rows of 3 and 1 sit 27.5 above and below
  // it, each row centred across; a single cell sits on the middle itself.
  struct Case {
    int children;
    std::vector<Vector2> expected;
  };
  const Case cases[] = {
      {4, {{379.5f, 503}, {489.5f, 503}, {599.5f, 503}, {489.5f, 448}}},
      {2, {{434.5f, 475.5f}, {544.5f, 475.5f}}},
      {1, {{489.5f, 475.5f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.children);
    for (const Corner corner : {Corner::UpperLeft, Corner::LowerRight}) {
      GridLayout& grid = MakeGrid();
      grid.SetStartCorner(corner);
      grid.SetCentred(true);
      std::vector<SceneObject*> children;
      for (int i = 0; i < c.children; ++i) {
        children.push_back(&AddChild(grid, "cell" + std::to_string(i)));
      }
      // A hidden template cell keeps no place.
      AddChild(grid, "hidden").SetActive(false);
      ExpectCorners(Corners(children), c.expected);
    }
  }
}

TEST_F(GridLayoutTest, TheGridLaysOutAgainWhenItsChildrenChange) {
  GridLayout& grid = MakeGrid();
  SceneObject& a = AddChild(grid, "a");
  SceneObject& b = AddChild(grid, "b");
  SceneObject& c = AddChild(grid, "c");
  SceneObject& d = AddChild(grid, "d");
  const Vector2 cell0{41, 847}, cell1{151, 847}, cell2{261, 847}, cell3{41, 792};
  ExpectCorners(Corners({&a, &b, &c, &d}), {cell0, cell1, cell2, cell3});

  b.SetActive(false);  // the rest close up
  ExpectCorners(Corners({&a, &c, &d}), {cell0, cell1, cell2});
  b.SetActive(true);
  ExpectCorners(Corners({&a, &b, &c, &d}), {cell0, cell1, cell2, cell3});

  // Added: a new child takes the next cell, also when its rectangle comes after it joined.
  SceneObject& e = AddChild(grid, "e");
  EXPECT_NEAR(RectOf(e).min.x, 151, 1e-3f);
  EXPECT_NEAR(RectOf(e).min.y, 792, 1e-3f);

  // Removed: destroyed, or moved to another parent.
  engine::Destroy(a);
  ExpectCorners(Corners({&b, &c, &d, &e}), {cell0, cell1, cell2, cell3});
  e.transform().SetParent(nullptr);
  d.transform().SetSiblingIndex(0);  // reordered
  ExpectCorners(Corners({&d, &b, &c}), {cell0, cell1, cell2});

  // A child made inactive before it gets its rectangle takes a cell when it is switched on.
  SceneObject& f = engine::CreateObject("f", &grid.transform());
  f.SetActive(false);
  f.AddComponent<RectTransform>();
  f.SetActive(true);
  EXPECT_NEAR(RectOf(f).min.x, cell3.x, 1e-3f);
  EXPECT_NEAR(RectOf(f).min.y, cell3.y, 1e-3f);
}

TEST_F(GridLayoutTest, SettingsAndSwitchingTheGridOnLayOutOnlyWhenSomethingChanged) {
  GridLayout& grid = MakeGrid();
  SceneObject& a = AddChild(grid, "a");
  SceneObject& b = AddChild(grid, "b");
  const std::uint64_t layouts = grid.layoutCount();
  Tick(5);
  grid.SetColumns(3);  // as it was
  EXPECT_EQ(grid.layoutCount(), layouts);

  grid.SetColumns(1);
  EXPECT_NEAR(RectOf(b).min.x, 41, 1e-3f);
  EXPECT_NEAR(RectOf(b).min.y, 792, 1e-3f);
  grid.SetColumns(0);  // read as 1: still one column, no layout
  EXPECT_EQ(grid.columns(), 1);
  EXPECT_EQ(grid.layoutCount(), layouts + 1);

  // Changes while the grid is off wait for it to come back on.
  grid.sceneObject().SetActive(false);
  a.SetActive(false);
  grid.SetCellSize({200, 100});
  EXPECT_EQ(grid.layoutCount(), layouts + 1);
  grid.sceneObject().SetActive(true);
  EXPECT_NEAR(RectOf(b).min.x, 41, 1e-3f);
  EXPECT_NEAR(RectOf(b).min.y, 797, 1e-3f);
  EXPECT_NEAR(RectOf(b).size().x, 200, 1e-3f);
}

TEST_F(GridLayoutTest, ACopiedGridLaysOutItsOwnChildren) {
  GridLayout& grid = MakeGrid();
  AddChild(grid, "a");
  SceneObject& copy = engine::Instantiate(grid.sceneObject(), grid.transform().parent());
  GridLayout& copied = support::Must(copy.GetComponent<GridLayout>());
  SceneObject& added = AddChild(copied, "b");
  EXPECT_NEAR(RectOf(added).min.x, 151, 1e-3f);
  EXPECT_EQ(grid.transform().childCount(), 1u);

  // The source still lays out its own after the copy is gone.
  engine::Destroy(copy);
  Tick();
  SceneObject& more = AddChild(grid, "c");
  EXPECT_NEAR(RectOf(more).min.x, 151, 1e-3f);
}

}  // namespace
