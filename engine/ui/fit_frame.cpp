/*
 * Derives one scale from the parent's size, then sizes the rectangle in unscaled units, so that
 * size times scale fills the parent again unless a width cap narrows it.
 */
#include "engine/ui/fit_frame.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

Vector2 ParentSize(const RectTransform& rect) {
  const RectTransform* parent = rect.parentRect();
  return parent ? parent->size() : Vector2{0.0f, 0.0f};
}

}  // namespace

void FitFrame::Fit() {
  RectTransform* rect = GetComponent<RectTransform>();
  if (!rect) return;
  const Vector2 parent = ParentSize(*rect);
  fittedTo_ = parent;
  const bool wide = parent.x > parent.y && (wideMinSize.x > 0.0f || wideMinSize.y > 0.0f);
  const Vector2 least = wide ? wideMinSize : minSize;
  float s = 1.0f;
  if (least.x > 0.0f && parent.x > 0.0f) s = std::min(s, parent.x / least.x);
  if (least.y > 0.0f && parent.y > 0.0f) s = std::min(s, parent.y / least.y);
  // The floor wins over the fit, and capping it at 1 keeps it from enlarging the frame.
  s = std::max(s, std::min(smallestScale, 1.0f));
  scale_ = s;
  // With a minimum of 1080 x 1920, a 1080 x 1440 parent gives s = 0.75 and a size of 1440 x 1920.
  Vector2 size = parent / s;
  // Neither cap narrows the frame below the minimum width.
  if (maxAspect > 0.0f) size.x = std::min(size.x, std::max(size.y * maxAspect, least.x));
  if (maxWidth > 0.0f) size.x = std::min(size.x, std::max(maxWidth, least.x));
  rect->Stretch();
  rect->SetPivot({0.5f, 0.5f});
  // Stretched, its size is the parent's plus the delta.
  rect->SetSizeDelta(size - parent);
  transform().SetLocalScale({s, s, 1.0f});
}

void FitFrame::Update() {
  const RectTransform* rect = GetComponent<RectTransform>();
  // Changed settings alone do not refit here; call Fit after setting them.
  if (rect && ParentSize(*rect) != fittedTo_) Fit();
}

}  // namespace engine
