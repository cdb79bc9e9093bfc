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
  float s = 1.0f;
  if (minSize.x > 0.0f && parent.x > 0.0f) s = std::min(s, parent.x / minSize.x);
  if (minSize.y > 0.0f && parent.y > 0.0f) s = std::min(s, parent.y / minSize.y);
  s = std::max(s, std::min(smallestScale, 1.0f));
  scale_ = s;
  Vector2 size = parent / s;
  if (maxAspect > 0.0f) size.x = std::min(size.x, size.y * maxAspect);
  if (maxWidth > 0.0f) size.x = std::min(size.x, std::max(maxWidth, minSize.x));
  rect->Stretch();
  rect->SetPivot({0.5f, 0.5f});
  // Stretched, its size is the parent's plus the delta.
  rect->SetSizeDelta(size - parent);
  transform().SetLocalScale({s, s, 1.0f});
}

void FitFrame::Update() {
  const RectTransform* rect = GetComponent<RectTransform>();
  if (rect && ParentSize(*rect) != fittedTo_) Fit();
}

}  // namespace engine
