#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"

namespace engine {

class Canvas;
class RectTransform;

// Where an element sits in its parent: a RectTransform's settings, kept apart from it.
struct Placement {
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{0.0f, 0.0f};
  Vector2 sizeDelta{0.0f, 0.0f};

  static Placement Of(const RectTransform& rect);
  void ApplyTo(RectTransform& rect) const;
};

// Places its element one way on an upright screen and another on a wide one (a canvas wider
// than it is tall), and moves it when the screen turns or is resized across. Added to an object
// with a RectTransform under a canvas; it owns that rectangle's placement, set at Apply and at
// each crossing, and leaves it alone in between.
class OrientationPlacement : public Component {
 public:
  Placement portrait;
  Placement landscape;

  // The canvas is wider than tall: the landscape placement holds.
  bool landscapeNow() const;
  // Applies the placement of the screen's shape now.
  void Apply();

 protected:
  // Only when the shape has crossed over since: an element slid by its entrance keeps its slide.
  void OnEnable() override { Update(); }
  void Update() override;

 private:
  // Its rectangle and canvas, found again only when one is gone or the element or something
  // above it was placed or re-parented since: the search each frame costs more than the rest.
  RectTransform* Rect() const;
  const Canvas* CanvasOf(const RectTransform& rect) const;

  int applied_ = -1;  // 0 portrait, 1 landscape, -1 not yet
  mutable Ref<RectTransform> rect_;
  mutable Ref<Canvas> canvas_;
  mutable std::uint64_t canvasMark_ = 0;
};

}  // namespace engine
