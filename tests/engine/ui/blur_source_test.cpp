/*
 * Checks how a blur source turns raw settings into usable ones, sizes its copy of the screen, and
 * is referred to by a translucent image. The first two tests write settings on the fixture's blur
 * and read derived values back without a frame; the last builds its own camera and panel.
 */
#include "engine/ui/blur_source.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/translucent_image.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/must.h"

namespace {

using engine::BlurSource;

class BlurSourceTest : public support::EngineTest {
 protected:
  BlurSource& blur = engine::CreateObject("camera").AddComponent<BlurSource>();
};

TEST_F(BlurSourceTest, SettingsOutOfRangeGiveAPlausibleBlur) {
  struct Case {
    int downsample;
    float radius;
    int usedDownsample;
    float usedRadius;
  };
  const Case cases[] = {
      {4, 24.0f, 4, 24.0f},
      {0, -3.0f, 1, 0.0f},  // no downsample, no blur
      {-5, std::numeric_limits<float>::quiet_NaN(), 1, 0.0f},
      {1000, 1e9f, BlurSource::kMaxDownsample, BlurSource::kMaxRadius},
  };
  // NaN compares false with every number, so a clamp made of plain comparisons can let it through;
  // here it has to come out as 0.
  for (const Case& c : cases) {
    blur.downsample = c.downsample;
    blur.radius = c.radius;
    EXPECT_EQ(blur.clampedDownsample(), c.usedDownsample) << c.downsample;
    EXPECT_EQ(blur.clampedRadius(), c.usedRadius) << c.radius;
  }
}

TEST_F(BlurSourceTest, TheCopyIsTheScreenDividedAndTheRadiusKeepsItsLook) {
  blur.downsample = 4;
  blur.radius = 24.0f;
  EXPECT_EQ(blur.CopySizeFor(1080, 1920).width, 270);
  EXPECT_EQ(blur.CopySizeFor(1080, 1920).height, 480);
  // 2 / 4 and 0 / 4 are both 0 in whole numbers, so each side is raised to 1.
  EXPECT_EQ(blur.CopySizeFor(2, 0).width, 1);  // never empty
  EXPECT_EQ(blur.CopySizeFor(2, 0).height, 1);
  // The copy is a quarter of the size, so 24 / 4 = 6 covers the same part of the picture.
  EXPECT_FLOAT_EQ(blur.radiusInCopy(), 6.0f);
}

TEST_F(BlurSourceTest, ATranslucentImageNamesItsSourceAndACopyKeepsIt) {
  engine::SceneObject& cameraObject = engine::CreateObject("camera");
  cameraObject.AddComponent<engine::Camera>();
  BlurSource& source = cameraObject.AddComponent<BlurSource>();
  EXPECT_EQ(source.camera(), cameraObject.GetComponent<engine::Camera>());

  engine::SceneObject& panel = engine::CreateObject("panel");
  auto& frosted = panel.AddComponent<engine::TranslucentImage>();
  frosted.source = source;
  // It is an Image to everything that looks for one.
  EXPECT_EQ(panel.GetComponent<engine::Image>(), &frosted);
  const engine::SceneObject& copy = engine::Instantiate(panel);
  // The source lies outside the copied panel, so the copy points at the same one.
  EXPECT_EQ(support::Must(copy.GetComponent<engine::TranslucentImage>()).source.get(), &source);
  engine::Destroy(cameraObject);
  // The reference reads as empty right after Destroy, with no frame in between.
  EXPECT_FALSE(frosted.source);
}

}  // namespace
