// A screen's content kept on a size that fits it (FitFrame) and an element placed by the screen's
// shape (OrientationPlacement), through a turn of the screen from upright to wide and back.
#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/fit_frame.h"
#include "engine/ui/orientation_placement.h"
#include "engine/ui/rect_transform.h"
#include "tests/engine/ui/ui_fixture.h"
#include "tests/support/must.h"

namespace {

using engine::FitFrame;
using engine::OrientationPlacement;
using engine::Rect;
using engine::RectTransform;
using engine::Vector2;

// Builds on the shared UI fixture, adding a way to hang rects under a parent and to change the
// screen's shape partway through a test.
class ScreenShapeLayoutTest : public ui_test::UiTest {
 protected:
  RectTransform& Child(RectTransform& parent, const char* name) {
    engine::SceneObject& o = engine::CreateObject(name, &parent.transform());
    return o.AddComponent<RectTransform>();
  }
  // Setting the size and then ticking gives the canvas and the components one frame to take in the
  // new shape, so the checks that follow a turn read a settled layout.
  void Turn(int width, int height) {
    engine.SetScreenSize(width, height);
    Tick();
  }
};

TEST_F(ScreenShapeLayoutTest, AFrameFillsALargeEnoughScreenAndScalesDownWholeOnASmallerOne) {
  RectTransform& canvas = MakeCanvas();
  RectTransform& screen = Child(canvas, "Screen");
  screen.Stretch();
  RectTransform& frameRect = Child(screen, "Frame");
  FitFrame& frame = frameRect.sceneObject().AddComponent<FitFrame>();
  frame.minSize = {940.0f, 1660.0f};
  frame.maxWidth = 1080.0f;
  // The limits are set after the component was added and no frame has run since, so the fit is
  // asked for by hand before the first checks.
  frame.Fit();
  // Upright: the frame is the screen, unscaled.
  EXPECT_FLOAT_EQ(frame.scale(), 1.0f);
  EXPECT_EQ(frameRect.worldRect().min, (Vector2{0.0f, 0.0f}));
  EXPECT_EQ(frameRect.worldRect().max, canvas.size());
  struct Case {
    int width, height;
  };
  // On a canvas 1080 high the scale is 1080 / 1660, about 0.65. A frame laid out 1080 by 1660 is
  // then drawn about 703 wide and 1080 high, with the spare width split evenly on both sides.
  for (const Case& c : {Case{1920, 1080}, Case{2520, 1080}, Case{480, 320}}) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    Turn(c.width, c.height);
    const Vector2 screenSize = canvas.size();
    // Laid out 1660 high, drawn as high as the screen, no wider than its widest, centred.
    EXPECT_NEAR(frame.scale(), screenSize.y / 1660.0f, 1e-4f);
    EXPECT_NEAR(frameRect.size().y, 1660.0f, 0.01f);
    EXPECT_NEAR(frameRect.size().x, 1080.0f, 0.01f);
    const Rect& drawn = frameRect.worldRect();
    EXPECT_NEAR(drawn.min.y, 0.0f, 0.01f);
    EXPECT_NEAR(drawn.max.y, screenSize.y, 0.01f);
    EXPECT_NEAR(drawn.center().x, screenSize.x / 2.0f, 0.01f);
  }
  // Turning back shows that nothing of the scaled-down layout sticks: the frame must fill the
  // screen again at scale 1.
  Turn(1080, 1920);
  EXPECT_FLOAT_EQ(frame.scale(), 1.0f);
  EXPECT_EQ(frameRect.worldRect().max, canvas.size());
}

TEST_F(ScreenShapeLayoutTest, AnElementTakesTheWidePlacementWhileTheScreenIsWide) {
  RectTransform& canvas = MakeCanvas();
  RectTransform& rect = Child(canvas, "Level");
  OrientationPlacement& shaped = rect.sceneObject().AddComponent<OrientationPlacement>();
  // Upright, the element hangs from the middle of the top edge; wide, it hangs from the top right
  // corner. All four values differ in some part, so a placement applied by halves shows up.
  shaped.portrait = {.anchorMin = {0.5f, 1.0f},
                     .anchorMax = {0.5f, 1.0f},
                     .anchoredPosition = {0.0f, -100.0f},
                     .sizeDelta = {400.0f, 80.0f}};
  shaped.landscape = {.anchorMin = {1.0f, 1.0f},
                      .anchorMax = {1.0f, 1.0f},
                      .anchoredPosition = {-200.0f, -300.0f},
                      .sizeDelta = {300.0f, 80.0f}};
  shaped.Apply();
  EXPECT_FALSE(shaped.landscapeNow());
  EXPECT_EQ(rect.anchorMin(), (Vector2{0.5f, 1.0f}));
  Turn(1920, 1080);
  EXPECT_TRUE(shaped.landscapeNow());
  EXPECT_EQ(rect.anchorMin(), (Vector2{1.0f, 1.0f}));
  EXPECT_EQ(rect.sizeDelta(), (Vector2{300.0f, 80.0f}));
  // The anchor sits on the canvas's right edge and the pivot is left at the centre, so the offset
  // of -200 puts the element's centre 200 in from that edge: 1720 on a canvas 1920 wide.
  EXPECT_NEAR(rect.worldRect().center().x, canvas.size().x - 200.0f, 0.01f);
  Turn(1080, 1920);
  EXPECT_EQ(rect.anchoredPosition(), (Vector2{0.0f, -100.0f}));
}

// The canvas is kept between frames: an element moved out from under it, or under another,
// answers for where it is now.
TEST_F(ScreenShapeLayoutTest, AnElementMovedToAnotherParentAsksItsNewCanvas) {
  // The screen is made wide before any canvas exists, so a false answer below can come from the
  // missing canvas but not from an upright screen.
  Turn(1920, 1080);
  RectTransform& canvas = MakeCanvas();
  RectTransform& rect = Child(canvas, "Level");
  OrientationPlacement& shaped = rect.sceneObject().AddComponent<OrientationPlacement>();
  EXPECT_TRUE(shaped.landscapeNow());
  engine::SceneObject& bare = engine::CreateObject("no canvas");
  rect.transform().SetParent(&bare.transform(), false);
  // With no canvas above it the element does not count as wide, although its former canvas is
  // still alive and wide.
  EXPECT_FALSE(shaped.landscapeNow());
  RectTransform& other = MakeCanvas(1, "Other");
  rect.transform().SetParent(&other.transform(), false);
  EXPECT_TRUE(shaped.landscapeNow());
  // The first canvas is destroyed and a frame run to free it. The element must by then rely on its
  // second canvas, or the last check would read a dead object.
  engine::Destroy(canvas.sceneObject());
  Tick();
  EXPECT_TRUE(shaped.landscapeNow());
}

}  // namespace
