/*
 * Clamps the blur settings on each read and derives the copy's size and blur from them, so the
 * fields may hold out-of-range values.
 */
#include "engine/ui/blur_source.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/render/camera.h"

namespace engine {

int BlurSource::clampedDownsample() const {
  return std::clamp(downsample, 1, kMaxDownsample);
}

float BlurSource::clampedRadius() const {
  if (!(radius > 0.0f)) return 0.0f;  // NaN too
  return std::min(radius, kMaxRadius);
}

// With the defaults, 24 screen pixels at a downsample of 4 make 6 pixels of the copy.
float BlurSource::radiusInCopy() const {
  return clampedRadius() / static_cast<float>(clampedDownsample());
}

BlurSource::CopySize BlurSource::CopySizeFor(int width, int height) const {
  const int d = clampedDownsample();
  return {std::max(width / d, 1), std::max(height / d, 1)};
}

Camera* BlurSource::camera() const {
  return GetComponent<Camera>();
}

}  // namespace engine
