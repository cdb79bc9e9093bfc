#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/math/vector.h"
#include "engine/ui/rect.h"

namespace engine {

class Canvas;

// A component that arranges its object's children: told when the list of children changes (a
// child added, removed, reordered, switched on or off). GridLayout is one.
class LayoutGroup {
 public:
  virtual void OnChildrenChanged() = 0;

 protected:
  ~LayoutGroup() = default;
};

// The rectangle of an interface element, placed in its parent's rectangle.
//
// Units are canvas units (the canvas's reference size is 1080 x 1920 of them), y up, origin at
// the canvas's lower-left corner. The corners of the element are anchored to fractions of the
// parent rectangle: anchorMin (lower left) and anchorMax (upper right), (0, 0) the parent's
// lower-left corner and (1, 1) its upper-right. Its size is the anchored span plus sizeDelta;
// its pivot (fractions of its own size) sits at the pivot point of the anchored span moved by
// anchoredPosition. The local scale of the object's Transform (x and y) scales the element and
// everything inside it about the pivot.
//
// The world rectangle is worked out on demand and kept: a change of any setting, of the local
// scale or of the parent marks this element and the elements inside it for layout once, and
// nothing is worked out again until the next change.
class RectTransform : public Component, public TransformWatcher {
 public:
  RectTransform() = default;
  RectTransform(const RectTransform& other);

  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  Vector2 anchoredPosition() const { return anchoredPosition_; }
  Vector2 sizeDelta() const { return sizeDelta_; }
  Vector2 pivot() const { return pivot_; }
  void SetAnchorMin(Vector2 v);
  void SetAnchorMax(Vector2 v);
  void SetAnchors(Vector2 min, Vector2 max);
  void SetAnchoredPosition(Vector2 v);
  void SetAnchoredPositionX(float x) { SetAnchoredPosition({x, anchoredPosition_.y}); }
  void SetAnchoredPositionY(float y) { SetAnchoredPosition({anchoredPosition_.x, y}); }
  void SetSizeDelta(Vector2 v);
  void SetPivot(Vector2 v);
  // Anchors (0, 0)-(1, 1), no offset: the element fills its parent.
  void Stretch();

  // The element's own size, before any scale: the anchored span of the parent's size plus
  // sizeDelta.
  Vector2 size() const;
  // Where the element is on the canvas, scales applied.
  const Rect& worldRect() const;
  // The product of the local scales from the canvas down to this element.
  Vector2 worldScale() const;
  // The nearest rectangle above this one, and the canvas at the top of the tree (none for an
  // element outside a canvas, whose parent rectangle counts as empty).
  RectTransform* parentRect() const;
  Canvas* canvas() const;

  void MarkLayoutDirty();
  bool layoutDirty() const { return dirty_; }
  void SetLayoutGroup(LayoutGroup* group) { layoutGroup_ = group; }

  // How many times any element's rectangle has been worked out: tests and benchmarks check that
  // a frame where nothing changed does no layout work.
  static std::uint64_t layoutCount() { return layoutCount_; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnScaleOrParentChanged() override { MarkLayoutDirty(); }
  void OnChildrenChanged() override;
  void Layout() const;

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 anchoredPosition_{0.0f, 0.0f};
  Vector2 sizeDelta_{100.0f, 100.0f};
  Vector2 pivot_{0.5f, 0.5f};
  LayoutGroup* layoutGroup_ = nullptr;  // a component of this object; it clears it when it goes

  mutable bool dirty_ = true;
  mutable Rect worldRect_;
  mutable Vector2 size_{0.0f, 0.0f};
  mutable Vector2 worldScale_{1.0f, 1.0f};
  static inline std::uint64_t layoutCount_ = 0;
};

}  // namespace engine
