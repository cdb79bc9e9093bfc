#pragma once

// A blurred copy of a camera's view, for translucent interface images (TranslucentImage), on
// the camera's object.
//
// After its camera has drawn, the renderer copies the view at 1 / downsample of the screen's
// size and blurs the copy by radius. The radius is in screen pixels, so changing the downsample
// changes the cost, not the look. Both are data here; the renderer reads them through the
// clamped accessors, so a bad value in content gives a plausible blur instead of a broken one.
#include "engine/core/component.h"

namespace engine {

class Camera;

class BlurSource : public Component {
 public:
  static constexpr int kMaxDownsample = 16;
  static constexpr float kMaxRadius = 128.0f;

  int downsample = 4;    // 1 to kMaxDownsample
  float radius = 24.0f;  // screen pixels, 0 (a sharp copy) to kMaxRadius

  // The settings as the renderer uses them: clamped to the ranges above, NaN radius as 0.
  int clampedDownsample() const;
  float clampedRadius() const;
  // The blur in pixels of the copy.
  float radiusInCopy() const;

  struct CopySize {
    int width;
    int height;
  };
  // The copy's size for a screen of width x height pixels, at least 1 x 1.
  CopySize CopySizeFor(int width, int height) const;

  // The camera whose view it blurs: the one on its object, or null.
  Camera* camera() const;
};

}  // namespace engine
