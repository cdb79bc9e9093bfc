/*
 * Checks the window the picture tests share, the portrait sizing arithmetic, and the error given
 * when no window can open. Only the first test needs that shared window; the other two call the
 * app's functions directly.
 */
#include "app/gl_window.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/window/shared_window.h"

namespace {

TEST(GlWindow, OpensTheSizeAskedWithAContextOfAKnownKind) {
  const app::GlWindow& window = *window_test::Shared().window;
  int width = 0;
  int height = 0;
  window.DrawableSize(width, height);
  EXPECT_EQ(width, window_test::kWidth);
  EXPECT_EQ(height, window_test::kHeight);
  const std::string& kind = window.contextKind();
  ::testing::Test::RecordProperty("contextKind", kind);
  ::testing::Test::RecordProperty("multisamples", window.multisamples());
  // Either kind of context passes here, as long as the name agrees with isEs().
  EXPECT_EQ(kind, window.isEs() ? "OpenGL ES 3.0" : "OpenGL 3.3 core");
  if (window_test::DesktopGlOnly()) {
    EXPECT_FALSE(window.isEs()) << kind;
  }
}

TEST(GlWindow, APortraitWindowFitsTheDisplayAtNineBySixteen) {
  const struct {
    int usableWidth, usableHeight, width, height;
  } cases[] = {
      {1920, 1050, 531, 945},  // a landscape desktop: the height decides
      {800, 2000, 800, 1422},  // a narrow one: the width does
      {1080, 1920, 972, 1728},
  };
  // Sizes round down: nine tenths of 1050 is 945, and 945 * 9 / 16 = 531.56 gives 531. At 800x2000
  // that height would need 1012 across, so width stays 800 and height is 1422.
  for (const auto& c : cases) {
    int width = 0;
    int height = 0;
    app::FitPortrait(c.usableWidth, c.usableHeight, width, height);
    EXPECT_EQ(width, c.width) << c.usableWidth << "x" << c.usableHeight;
    EXPECT_EQ(height, c.height) << c.usableWidth << "x" << c.usableHeight;
  }
}

// Run on its own with no DISPLAY (see CMakeLists.txt).
TEST(NoDisplay, OpenSaysInOneLineThatThereIsNoDisplay) {
  std::string error;
  EXPECT_EQ(app::GlWindow::Open({360, 640, "no display"}, error), nullptr);
  // Searching back from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(error.rfind("no display", 0), 0u) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

}  // namespace
