/*
 * Works out where an element sits on its canvas, on demand. Setters and scale or parent changes
 * only mark the element, and MarkLayoutDirty spreads the mark to the rectangles inside it. The
 * first read of size, worldRect or worldScale then runs Layout, which reads the parent's worldRect
 * and so brings dirty ancestors up to date first. Changes among the children are passed on to the
 * layout group, if one is set.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"

namespace engine {

namespace {

// Marks the rectangles inside `t`, looking through objects that have none.
void MarkInside(const Transform& t) {
  for (Transform* child : t.children()) {
    if (RectTransform* rect = child->sceneObject().GetComponent<RectTransform>()) {
      rect->MarkLayoutDirty();
    } else {
      // parentRect skips such objects too, so a rectangle further down still depends on the one
      // being marked.
      MarkInside(*child);
    }
  }
}

}  // namespace

// Copies the settings alone: the copy starts dirty and without a layout group, since that pointer
// belongs to the other object.
RectTransform::RectTransform(const RectTransform& other)
    : Component(other),
      anchorMin_(other.anchorMin_),
      anchorMax_(other.anchorMax_),
      anchoredPosition_(other.anchoredPosition_),
      sizeDelta_(other.sizeDelta_),
      pivot_(other.pivot_) {}

void RectTransform::Awake() {
  transform().SetWatcher(this);
  // A new rectangle starts dirty, and MarkLayoutDirty returns at once on a dirty one. Clearing the
  // flag first lets the walk reach rectangles inside that were laid out before this one joined.
  dirty_ = false;
  MarkLayoutDirty();
  // A child that got its rectangle after it joined its parent only now counts for a layout.
  transform().NotifyParentOfChildChange();
}

void RectTransform::OnDestroy() {
  // A watcher set by someone else in the meantime is left in place.
  if (transform().watcher() == this) transform().SetWatcher(nullptr);
}

void RectTransform::SetAnchorMin(Vector2 v) {
  if (v == anchorMin_) return;
  anchorMin_ = v;
  MarkLayoutDirty();
}

void RectTransform::SetAnchorMax(Vector2 v) {
  if (v == anchorMax_) return;
  anchorMax_ = v;
  MarkLayoutDirty();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  SetAnchorMin(min);
  SetAnchorMax(max);
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
  if (v == anchoredPosition_) return;
  anchoredPosition_ = v;
  MarkLayoutDirty();
}

void RectTransform::SetSizeDelta(Vector2 v) {
  if (v == sizeDelta_) return;
  sizeDelta_ = v;
  MarkLayoutDirty();
}

void RectTransform::SetPivot(Vector2 v) {
  if (v == pivot_) return;
  pivot_ = v;
  MarkLayoutDirty();
}

void RectTransform::Stretch() {
  SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  SetAnchoredPosition({0.0f, 0.0f});
  SetSizeDelta({0.0f, 0.0f});
}

void RectTransform::MarkLayoutDirty() {
  // A clean rectangle has clean ones above it, so a dirty one has dirty ones inside it: the
  // walk stops at the first that is marked already.
  if (dirty_) return;
  dirty_ = true;
  MarkInside(transform());
}

void RectTransform::OnChildrenChanged() {
  if (layoutGroup_) layoutGroup_->OnChildrenChanged();
}

Vector2 RectTransform::size() const {
  if (dirty_) Layout();
  return size_;
}

const Rect& RectTransform::worldRect() const {
  if (dirty_) Layout();
  return worldRect_;
}

Vector2 RectTransform::worldScale() const {
  if (dirty_) Layout();
  return worldScale_;
}

RectTransform* RectTransform::parentRect() const {
  for (const Transform* t = transform().parent(); t; t = t->parent()) {
    if (RectTransform* rect = t->sceneObject().GetComponent<RectTransform>()) return rect;
  }
  return nullptr;
}

Canvas* RectTransform::canvas() const {
  return sceneObject().GetComponentInParent<Canvas>();
}

void RectTransform::Layout() const {
  ++layoutCount_;
  const RectTransform* parent = parentRect();
  const Canvas* own = GetComponent<Canvas>();
  if (own && !(parent && parent->canvas())) {
    // A root canvas is the screen.
    size_ = own->size();
    worldScale_ = {1.0f, 1.0f};
    worldRect_ = {{0.0f, 0.0f}, size_};
    dirty_ = false;
    return;
  }
  Vector2 parentSize{0.0f, 0.0f};
  Vector2 parentMin{0.0f, 0.0f};
  Vector2 parentScale{1.0f, 1.0f};
  if (parent) {
    // This call has to come first: it lays the parent out if needed, and only then are its size_
    // and worldScale_ current.
    parentMin = parent->worldRect().min;
    parentSize = parent->size_;
    parentScale = parent->worldScale_;
  }
  const Vector2 span = anchorMax_ - anchorMin_;
  // In a parent 1000 wide, anchors 0 to 1 with a sizeDelta of -40 give 960; equal anchors give a
  // span of 0, so the size is sizeDelta itself.
  size_ = parentSize * span + sizeDelta_;
  const Vector3 scale = transform().localScale();
  worldScale_ = parentScale * Vector2{scale.x, scale.y};
  // With pivot 0.5 and no offset, that element's pivot lands at 1000 * 0.5 = 500.
  const Vector2 pivotInParent = parentSize * (anchorMin_ + span * pivot_) + anchoredPosition_;
  const Vector2 pivotOnCanvas = parentMin + parentScale * pivotInParent;
  // At scale 1 its edges are then 500 - 480 = 20 and 20 + 960 = 980.
  const Vector2 a = pivotOnCanvas - worldScale_ * size_ * pivot_;
  const Vector2 b = a + worldScale_ * size_;
  // A negative scale swaps the two corners; Rect's tests rely on min being the lower one.
  worldRect_ = {glm::min(a, b), glm::max(a, b)};
  dirty_ = false;
}

}  // namespace engine
