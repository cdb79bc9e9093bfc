#pragma once

// The screen shapes the interface is laid out on in tests: phones from 9:16 to 9:21 and tablets,
// upright, at their own densities; desktop windows, turned phones and tablets, wide; and the
// slivers of a split screen either way.
#include <algorithm>
#include <ostream>

namespace interface_test {

struct Screen {
  const char* name;
  int width, height;
  float pixelsPerDp;
};

inline const Screen kScreens[] = {
    {"Phone9x16", 1080, 1920, 3.0f},
    {"Phone9x19_5", 1080, 2340, 3.0f},
    {"Phone9x21", 1080, 2520, 3.0f},
    {"SmallPhone9x16", 720, 1280, 2.0f},
    {"Tablet3x4", 1536, 2048, 2.0f},
    {"SmallTablet3x4", 768, 1024, 1.0f},
    // Landscape: desktop windows at 1 px/dp and tablets turned at 2.
    {"Landscape16x9", 1920, 1080, 1.0f},
    {"Landscape16x9Dense", 1920, 1080, 2.0f},
    {"Landscape16x10", 1920, 1200, 1.0f},
    {"Landscape16x10Dense", 2560, 1600, 2.0f},
    {"Landscape21x9", 2520, 1080, 1.0f},
    {"Landscape21x9Dense", 2520, 1080, 2.0f},
    {"Landscape4x3", 1024, 768, 1.0f},
    {"Landscape4x3Dense", 2048, 1536, 2.0f},
    // Phones turned: a 9:16 and a 9:19.5 one at 3 px/dp, 360 dp high.
    {"LandscapePhone16x9", 1920, 1080, 3.0f},
    {"LandscapePhone19_5x9", 2340, 1080, 3.0f},
    {"Sliver320x480", 320, 480, 1.0f},
    {"Sliver480x320", 480, 320, 1.0f},
};

inline void PrintTo(const Screen& screen, std::ostream* out) {
  *out << screen.name << " " << screen.width << "x" << screen.height << " at " << screen.pixelsPerDp
       << " px/dp";
}

// A finger's 48 dp wherever the screen has room for the screens' rows at that size: on every
// screen at least 360 dp on its short side, a phone's. A split-screen sliver shorter than that
// scales its screens down to fit, never below 32 dp.
inline float MinTapDp(const Screen& screen) {
  const float shortSide =
      static_cast<float>(std::min(screen.width, screen.height)) / screen.pixelsPerDp;
  return shortSide >= 360.0f ? 48.0f : 32.0f;
}

// The screen is wider than it is tall.
inline bool Wide(const Screen& screen) {
  return screen.width > screen.height;
}

}  // namespace interface_test
