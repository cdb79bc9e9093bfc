/*
 * Compares the canvas's width and height each update and writes one of two stored placements into
 * the element's RectTransform when the answer differs from the one last applied. The rectangle and
 * canvas are looked up lazily and cached. Without a canvas, or on a square one, the portrait
 * placement is used.
 */
#include "engine/ui/orientation_placement.h"

#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

Placement Placement::Of(const RectTransform& rect) {
  return {rect.anchorMin(), rect.anchorMax(), rect.pivot(), rect.anchoredPosition(),
          rect.sizeDelta()};
}

void Placement::ApplyTo(RectTransform& rect) const {
  rect.SetAnchors(anchorMin, anchorMax);
  rect.SetPivot(pivot);
  rect.SetSizeDelta(sizeDelta);
  rect.SetAnchoredPosition(anchoredPosition);
}

RectTransform* OrientationPlacement::Rect() const {
  if (!rect_) rect_ = GetComponent<RectTransform>();
  return rect_.get();
}

const Canvas* OrientationPlacement::CanvasOf(const RectTransform& rect) const {
  const std::uint64_t mark = transform().placementMark();
  if (!canvas_ || mark != canvasMark_) {
    canvas_ = rect.canvas();
    canvasMark_ = mark;
  }
  return canvas_.get();
}

bool OrientationPlacement::landscapeNow() const {
  const RectTransform* rect = Rect();
  const Canvas* canvas = rect ? CanvasOf(*rect) : nullptr;
  return canvas && canvas->size().x > canvas->size().y;
}

void OrientationPlacement::Apply() {
  RectTransform* rect = Rect();
  // Returning before applied_ is set leaves the change pending, so the next Update tries again.
  if (!rect) return;
  const bool wide = landscapeNow();
  applied_ = wide ? 1 : 0;
  (wide ? landscape : portrait).ApplyTo(*rect);
}

void OrientationPlacement::Update() {
  // The initial -1 equals neither 0 nor 1, so the first call always goes on to Apply.
  if ((landscapeNow() ? 1 : 0) != applied_) Apply();
}

}  // namespace engine
