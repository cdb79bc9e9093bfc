#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <glm/mat3x3.hpp>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {

class SceneObject;

enum class Space { Self, World };

// Told of the changes that move an interface rectangle or a layout: the local scale or the parent
// of the watched transform, and its list of children (added, removed, reordered, or one of them
// switched on or off). At most one watcher per transform: the interface rectangle on its object.
class TransformWatcher {
 public:
  virtual void OnScaleOrParentChanged() = 0;
  virtual void OnChildrenChanged() = 0;

 protected:
  ~TransformWatcher() = default;
};

// Placement of a scene object relative to its parent, and the hierarchy. World values are kept
// and worked out again, through the parents, on the first read after anything above is set.
class Transform final : public Object {
 public:
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& sceneObject() const { return *owner_; }

  Vector3 localPosition() const { return localPosition_; }
  Quaternion localRotation() const { return localRotation_; }
  Vector3 localScale() const { return localScale_; }
  void SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    Touch();
  }
  void SetLocalRotation(Quaternion q);
  void SetLocalScale(Vector3 s) {
    localScale_ = s;
    Touch();
    if (watcher_) watcher_->OnScaleOrParentChanged();
  }

  // Moves on whenever a local value or the parent of this transform or of any of its parents is
  // set, even to what it was: a mark that has not moved means the world values are the same as
  // when it was read, so work derived from them need not be done again.
  std::uint64_t placementMark() const {
    if (staleMark_) RefreshMark();
    return mark_;
  }
  // The same for this transform's own local values and parent alone.
  std::uint64_t localMark() const { return changedAt_; }

  Vector3 position() const {
    if (staleMatrix_) RefreshMatrix();
    return worldPosition_;
  }
  Quaternion rotation() const {
    if (staleRotation_) RefreshRotation();
    return worldRotation_;
  }
  // The world scale as a product of the local scales; exact unless a rotated parent scales
  // non-uniformly, where no single vector can say it.
  Vector3 lossyScale() const;
  void SetPosition(Vector3 world);
  void SetRotation(Quaternion world);
  void SetPositionAndRotation(Vector3 world, Quaternion rotation);

  Vector3 forward() const;
  Vector3 right() const;
  Vector3 up() const;

  Vector3 TransformPoint(Vector3 local) const {
    if (staleMatrix_) RefreshMatrix();
    return worldPosition_ + worldLinear_ * local;
  }
  Vector3 TransformDirection(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  Vector3 InverseTransformDirection(Vector3 world) const;

  // Turns by `degrees` about `axis`, measured in this transform's own axes or the world's.
  void Rotate(Vector3 axis, float degrees, Space relativeTo = Space::Self);
  // Turns about a world axis through a world point, moving the position with it.
  void RotateAround(Vector3 point, Vector3 axis, float degrees);
  // Faces `worldPoint`, keeping the y axis as close to `worldUp` as it can.
  void LookAt(Vector3 worldPoint, Vector3 worldUp = Vector3{0.0f, 1.0f, 0.0f});

  Transform* parent() const { return parent_; }
  // Re-parents. With `worldPositionStays` the world position, rotation and (as far as it can)
  // scale are kept; without it the local values are kept. Null makes it a root. A parent inside
  // this transform's own subtree, a destroyed parent, or a move between a template and the
  // world is refused with a log line.
  void SetParent(Transform* newParent, bool worldPositionStays = true);

  std::size_t childCount() const { return children_.size(); }
  Transform& GetChild(std::size_t index) const { return *children_.at(index); }
  // Destroying a child removes it from this list at once; iterate over a copy to destroy many.
  std::span<Transform* const> children() const { return children_; }
  std::size_t GetSiblingIndex() const;
  void SetSiblingIndex(std::size_t index);
  Transform& root();
  bool IsChildOf(const Transform& ancestor) const;  // true for itself too
  // This transform or the first of its descendants, depth first in child order, whose object
  // is named `name`; null when none is.
  Transform* FindInHierarchy(std::string_view name);
  const Transform* FindInHierarchy(std::string_view name) const {
    return const_cast<Transform*>(this)->FindInHierarchy(name);
  }

  TransformWatcher* watcher() const { return watcher_; }
  void SetWatcher(TransformWatcher* watcher) { watcher_ = watcher; }
  // Tells the parent's watcher that this child changed (for instance its active flag).
  void NotifyParentOfChildChange() const {
    if (parent_ && parent_->watcher_) parent_->watcher_->OnChildrenChanged();
  }

 private:
  friend class SceneObject;
  friend class Engine;
  friend class Component;
  explicit Transform(SceneObject& owner) : owner_(&owner) {}

  // Every set goes through here: the world values kept here and below are stale from now on.
  void Touch() {
    changedAt_ = ++changes_;
    if (!AllStale()) MarkStale();
  }
  bool AllStale() const { return staleMark_ && staleRotation_ && staleMatrix_; }
  void MarkStale();
  void WakeSleepers();
  void RefreshMark() const;
  void RefreshRotation() const;
  void RefreshMatrix() const;
  void Detach();
  void Attach(Transform* newParent);

  SceneObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  // Moves on whenever children_ changes, so a walk over the children can tell it was disturbed.
  std::uint32_t childrenVersion_ = 0;
  Vector3 localPosition_{0.0f};
  Quaternion localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vector3 localScale_{1.0f};
  TransformWatcher* watcher_ = nullptr;
  // A component of this object sleeps until the placement mark moves (Component::SleepUntilMoved).
  bool sleepers_ = false;
  // The world values as last worked out, each kept until this transform or one above it is set.
  // A value is worked out from its parent's, so a kept value always has kept values above it;
  // a stale one, stale ones below it, and a set stops marking where the subtree is stale already.
  mutable bool staleMark_ = true;
  mutable bool staleRotation_ = true;
  mutable bool staleMatrix_ = true;
  mutable std::uint64_t mark_ = 0;
  mutable Quaternion worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  // The world placement as a matrix: rotation and scale together, then the position.
  mutable glm::mat3 worldLinear_{1.0f};
  mutable Vector3 worldPosition_{0.0f};
  // Counts every change to any transform, so a later change always has a larger mark.
  static inline std::uint64_t changes_ = 0;
  std::uint64_t changedAt_ = ++changes_;
};

}  // namespace engine
