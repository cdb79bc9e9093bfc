// The interface side of the geometry helpers: rectangles and the pointer.
#include <gtest/gtest.h>

#include "engine/input/input_system.h"
#include "game/util/geometry_helpers.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

using engine::Rect;
using engine::RectTransform;
using ExtensionMethods::IsPointerOverUIObject;
using ExtensionMethods::RectOverlaps;

class GeometryHelpersUiTest : public ui_test::UiTest {};

TEST_F(GeometryHelpersUiTest, RectOverlapsComparesWhereTheRectanglesAreOnTheCanvas) {
  struct Case {
    const char* name;
    Rect second;
    bool overlap;
  };
  // The first rectangle covers 100..300 on both axes.
  const Case cases[] = {
      {"overlapping corners", {{250, 250}, {400, 400}}, true},
      {"one inside the other", {{150, 150}, {200, 200}}, true},
      {"sharing the right edge", {{300, 100}, {500, 300}}, false},
      {"sharing the top edge", {{100, 300}, {300, 500}}, false},
      {"sharing a corner", {{300, 300}, {400, 400}}, false},
      {"apart", {{600, 600}, {700, 700}}, false},
      {"same column, apart in y", {{100, 400}, {300, 500}}, false},
  };
  RectTransform& canvas = MakeCanvas();
  RectTransform& first = RectOf(Box(canvas, "first", {{100, 100}, {300, 300}}));
  for (const Case& c : cases) {
    RectTransform& second = RectOf(Box(canvas, "second", c.second));
    EXPECT_EQ(RectOverlaps(first, second), c.overlap) << c.name;
    EXPECT_EQ(RectOverlaps(second, first), c.overlap) << c.name << ", the other way";
    engine::Destroy(second.sceneObject());
  }
}

TEST_F(GeometryHelpersUiTest, RectOverlapsSeesScalesAndParents) {
  // Two rectangles in different parents, apart by their settings alone: the second's parent is
  // placed and scaled so that it reaches into the first.
  RectTransform& canvas = MakeCanvas();
  RectTransform& left = RectOf(Box(canvas, "left", {{0, 0}, {200, 200}}));
  RectTransform& holder = RectOf(Box(canvas, "holder", {{150, 0}, {550, 200}}));
  RectTransform& right = RectOf(Box(holder, "right", {{100, 0}, {200, 200}}));  // 250..350
  EXPECT_FALSE(RectOverlaps(left, right));
  holder.transform().SetLocalScale({0.25f, 1.0f, 1.0f});  // about its corner at 150: 175..200
  EXPECT_TRUE(RectOverlaps(left, right));
}

TEST_F(GeometryHelpersUiTest, IsPointerOverUIObjectAsksTheEventSystem) {
  RectTransform& canvas = MakeCanvas();
  engine::Image& panel = Box(canvas, "panel", {{0, 960}, {1080, 1920}});
  Box(canvas, "glass", {{0, 0}, {1080, 960}}).raycastTarget = false;
  struct Case {
    engine::Vector2 at;
    bool over;
  };
  const Case cases[] = {{{540, 1500}, true}, {{540, 400}, false}, {{540, 960}, true}};
  for (const Case& c : cases) {
    Move(c.at);
    Tick();
    EXPECT_EQ(IsPointerOverUIObject(), c.over) << c.at.y;
  }
  // Hidden, the panel no longer counts, in the same frame.
  Move({540, 1500});
  Tick();
  panel.sceneObject().SetActive(false);
  EXPECT_FALSE(IsPointerOverUIObject());
}

}  // namespace
