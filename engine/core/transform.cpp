#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace engine {
namespace {

// Undoing a zero scale has no answer; zero keeps the numbers finite.
Vector3 DivideByScale(Vector3 v, Vector3 scale) {
  for (int i = 0; i < 3; ++i) v[i] = scale[i] == 0.0f ? 0.0f : v[i] / scale[i];
  return v;
}

}  // namespace

void Transform::SetLocalRotation(Quaternion q) {
  localRotation_ = glm::normalize(q);
  Touch();
}

void Transform::MarkStale() {
  staleMark_ = staleRotation_ = staleMatrix_ = true;
  if (sleepers_) WakeSleepers();
  for (Transform* child : children_) {
    if (!child->AllStale()) child->MarkStale();
  }
}

void Transform::WakeSleepers() {
  sleepers_ = false;
  for (const auto& c : owner_->components_) c->asleep_ = false;
}

void Transform::RefreshMark() const {
  mark_ = parent_ ? std::max(changedAt_, parent_->placementMark()) : changedAt_;
  staleMark_ = false;
}

void Transform::RefreshRotation() const {
  worldRotation_ = parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
  staleRotation_ = false;
}

void Transform::RefreshMatrix() const {
  glm::mat3 local = glm::mat3_cast(localRotation_);
  // Most transforms are not scaled, and a column times one is itself.
  if (localScale_ != Vector3{1.0f}) {
    for (int i = 0; i < 3; ++i) local[i] *= localScale_[i];
  }
  if (parent_) {
    if (parent_->staleMatrix_) parent_->RefreshMatrix();
    worldPosition_ = parent_->worldPosition_ + parent_->worldLinear_ * localPosition_;
    worldLinear_ = parent_->worldLinear_ * local;
  } else {
    worldPosition_ = localPosition_;
    worldLinear_ = local;
  }
  staleMatrix_ = false;
}

Vector3 Transform::lossyScale() const {
  return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(Vector3 world) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
  Touch();
}

void Transform::SetRotation(Quaternion world) {
  localRotation_ = glm::normalize(parent_ ? Inverse(parent_->rotation()) * world : world);
  Touch();
}

void Transform::SetPositionAndRotation(Vector3 world, Quaternion rotation) {
  SetPosition(world);
  SetRotation(rotation);
}

Vector3 Transform::forward() const {
  return rotation() * Vector3{0.0f, 0.0f, 1.0f};
}
Vector3 Transform::right() const {
  return rotation() * Vector3{1.0f, 0.0f, 0.0f};
}
Vector3 Transform::up() const {
  return rotation() * Vector3{0.0f, 1.0f, 0.0f};
}

Vector3 Transform::TransformDirection(Vector3 local) const {
  return rotation() * local;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  const Vector3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
  return DivideByScale(Inverse(localRotation_) * (inParent - localPosition_), localScale_);
}

Vector3 Transform::InverseTransformDirection(Vector3 world) const {
  return Inverse(rotation()) * world;
}

void Transform::Rotate(Vector3 axis, float degrees, Space relativeTo) {
  if (relativeTo == Space::Self) {
    SetLocalRotation(localRotation_ * AngleAxis(degrees, axis));
  } else {
    SetRotation(AngleAxis(degrees, axis) * rotation());
  }
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
  const Quaternion turn = AngleAxis(degrees, axis);
  SetPosition(point + turn * (position() - point));
  SetRotation(turn * rotation());
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
  SetRotation(LookRotation(worldPoint - position(), worldUp));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  SceneObject& self = *owner_;
  if (self.destroyed()) return;
  if (newParent) {
    const char* refusal = nullptr;
    if (newParent->IsChildOf(*this)) {
      refusal = "it is inside the object's own subtree";
    } else if (newParent->owner_->destroyed()) {
      refusal = "it has been destroyed";
    } else if (newParent->owner_->isTemplate() != self.isTemplate()) {
      refusal = "templates and the world do not mix";
    }
    if (refusal) {
      Log::Error("cannot parent '", self.name(), "' under '", newParent->owner_->name(),
                 "': ", refusal);
      return;
    }
  }
  const Vector3 worldPosition = position();
  const Quaternion worldRotation = rotation();
  const Vector3 worldScale = lossyScale();
  // A transform that becomes a root keeps the home of the tree it leaves.
  const SceneObject& oldRoot = self.RootObject();
  const bool becomesRoot = !newParent && parent_;
  if (becomesRoot) {
    self.scene_ = oldRoot.scene_;
    self.template_ = oldRoot.template_;
    self.kept_ = oldRoot.kept_;
    self.dormant_ = oldRoot.dormant_;
  }
  Detach();
  Attach(newParent);
  if (worldPositionStays) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
    localScale_ = parent_ ? DivideByScale(worldScale, parent_->lossyScale()) : worldScale;
    Touch();
  }
  if (watcher_) watcher_->OnScaleOrParentChanged();
  self.Propagate();
}

std::size_t Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  const auto& siblings = parent_->children_;
  return static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), this) -
                                  siblings.begin());
}

void Transform::SetSiblingIndex(std::size_t index) {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(GetSiblingIndex()));
  index = std::min(index, siblings.size());
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), this);
  ++parent_->childrenVersion_;
  NotifyParentOfChildChange();
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &ancestor) return true;
  }
  return false;
}

Transform* Transform::FindInHierarchy(std::string_view name) {
  if (sceneObject().name() == name) return this;
  for (Transform* child : children_) {
    if (Transform* found = child->FindInHierarchy(name)) return found;
  }
  return nullptr;
}

void Transform::Detach() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  ++parent_->childrenVersion_;
  NotifyParentOfChildChange();
  parent_ = nullptr;
  Touch();
}

void Transform::Attach(Transform* newParent) {
  parent_ = newParent;
  Touch();
  if (!newParent) return;
  newParent->children_.push_back(this);
  ++newParent->childrenVersion_;
  NotifyParentOfChildChange();
}

}  // namespace engine
