#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_tweens.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/must.h"
#include "tests/support/ui_canvas.h"

namespace {

using engine::Canvas;
using engine::Rect;
using engine::RectTransform;
using engine::SceneObject;
using engine::Vector2;

class RectTransformTest : public support::EngineTest {
 protected:
  static RectTransform& MakeCanvas() { return support::MakeCanvas(); }
  RectTransform& Child(RectTransform& parent, const char* name) {
    SceneObject& o = engine::CreateObject(name, &parent.transform());
    return o.AddComponent<RectTransform>();
  }
  static void ExpectRect(const Rect& r, Rect expected) {
    EXPECT_NEAR(r.min.x, expected.min.x, 1e-3f);
    EXPECT_NEAR(r.min.y, expected.min.y, 1e-3f);
    EXPECT_NEAR(r.max.x, expected.max.x, 1e-3f);
    EXPECT_NEAR(r.max.y, expected.max.y, 1e-3f);
  }
};

TEST_F(RectTransformTest, TheCanvasMatchesWidthAndHeightHalfway) {
  struct Case {
    int width, height;
    Vector2 size;
  };
  // The reference screen, one twice as big, a taller phone and a landscape screen: the scale is
  // sqrt(w / 1080 * h / 1920), so neither side is squeezed more than the other.
  const Case cases[] = {{1080, 1920, {1080, 1920}},
                        {2160, 3840, {1080, 1920}},
                        {1080, 2340, {978.287f, 2119.623f}},
                        {1920, 1080, {1920, 1080}}};
  for (const Case& c : cases) {
    engine.SetScreenSize(c.width, c.height);
    RectTransform& rect = MakeCanvas();
    ExpectRect(rect.worldRect(), {{0, 0}, c.size});
    EXPECT_NEAR(support::Must(rect.GetComponent<Canvas>()).scaleFactor() * c.size.x, c.width, 0.5f);
  }
}

TEST_F(RectTransformTest, AnchorsPivotOffsetAndScalePlaceTheRectangle) {
  RectTransform& canvas = MakeCanvas();
  RectTransform& panel = Child(canvas, "panel");
  panel.SetAnchors({0.0f, 0.5f}, {1.0f, 1.0f});  // the upper half
  panel.SetSizeDelta({-80.0f, -40.0f});          // 40 in from each side, 20 from top and bottom
  ExpectRect(panel.worldRect(), {{40, 980}, {1040, 1900}});

  RectTransform& button = Child(panel, "button");
  button.SetSizeDelta({200, 100});
  button.SetPivot({0, 0});
  button.SetAnchoredPosition({10, 20});
  ExpectRect(button.worldRect(), {{550, 1460}, {750, 1560}});

  // The panel's scale shrinks the button with it, about the panel's pivot.
  panel.transform().SetLocalScale({0.5f, 0.5f, 1.0f});
  ExpectRect(panel.worldRect(), {{290, 1210}, {790, 1670}});
  ExpectRect(button.worldRect(), {{545, 1450}, {645, 1500}});
}

TEST_F(RectTransformTest, NothingIsWorkedOutAgainUntilSomethingChanges) {
  RectTransform& canvas = MakeCanvas();
  RectTransform& panel = Child(canvas, "panel");
  RectTransform& a = Child(panel, "a");
  RectTransform& b = Child(panel, "b");
  RectTransform& other = Child(canvas, "other");
  auto readAll = [&] {
    for (RectTransform* r : {&canvas, &panel, &a, &b, &other}) (void)r->worldRect();
  };
  readAll();
  const auto settled = RectTransform::layoutCount();
  Tick(10);
  readAll();
  EXPECT_EQ(RectTransform::layoutCount(), settled) << "idle frames do no layout";

  // A change lays out the changed subtree once, however often it is read or changed again.
  panel.SetAnchoredPosition({5, 0});
  panel.SetAnchoredPosition({6, 0});
  readAll();
  readAll();
  EXPECT_EQ(RectTransform::layoutCount(), settled + 3) << "panel, a and b";

  // The transform's scale and a new parent count as changes too.
  a.transform().SetLocalScale({2, 2, 1});
  readAll();
  EXPECT_EQ(RectTransform::layoutCount(), settled + 4);
  b.transform().SetParent(&other.transform(), false);
  readAll();
  EXPECT_EQ(RectTransform::layoutCount(), settled + 5);
  EXPECT_EQ(b.parentRect(), &other);

  // A new screen size lays out every rectangle once.
  engine.SetScreenSize(1440, 2560);
  support::Must(canvas.GetComponent<Canvas>()).Refresh();
  readAll();
  EXPECT_EQ(RectTransform::layoutCount(), settled + 10);
}

TEST_F(RectTransformTest, AnchoredPositionTweensAreRegisteredOnTheElement) {
  RectTransform& canvas = MakeCanvas();
  RectTransform& panel = Child(canvas, "panel");
  engine::AnchorPosX(panel, 300.0f, 0.5f);
  engine::AnchorPosY(panel, -200.0f, 0.5f);
  Tick(15);
  EXPECT_GT(panel.anchoredPosition().x, 0.0f);
  engine::Tweens().Kill(panel.sceneObject(), /*complete=*/true);
  EXPECT_EQ(panel.anchoredPosition(), (Vector2{300.0f, -200.0f}));
}

}  // namespace
