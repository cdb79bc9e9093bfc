#pragma once

#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace engine {

class RectTransform;

// Keeps a screen's content laid out on at least `minSize` canvas units, on an element whose
// parent is the screen: on a parent smaller than that along either axis, the frame grows to
// it and is scaled down, whole, to fit, so what is inside keeps the layout it has on a screen
// that large; on a larger parent it fills the parent unscaled, up to `maxAspect`
// and `maxWidth`. Added to an object with a
// RectTransform; it owns that rectangle's anchors, size and the object's local scale.
class FitFrame : public Component {
 public:
  Vector2 minSize{0.0f, 0.0f};  // a zero axis never asks for a scale
  // In place of minSize on a parent wider than tall, for content that stands differently there
  // (zero: minSize holds).
  Vector2 wideMinSize{0.0f, 0.0f};
  float smallestScale = 0.5f;  // below this the content would be unreadable: it is cut instead
  // At most this much wider than tall (0: no limit), centred: a screen laid out across a wide
  // window keeps its parts together rather than strung out to the window's edges.
  float maxAspect = 0.0f;
  float maxWidth = 0.0f;  // and at most this wide, in its own units (0: no limit)

  // The scale the frame is drawn at now.
  float scale() const { return scale_; }
  // Fits the frame to its parent's size now.
  void Fit();

 protected:
  void OnEnable() override { Fit(); }
  // Follows a change of the parent's size (a resized or turned screen) in the same frame.
  void Update() override;

 private:
  Vector2 fittedTo_{-1.0f, -1.0f};
  float scale_ = 1.0f;
};

}  // namespace engine
