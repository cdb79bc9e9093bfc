#include "engine/core/scene_object.h"

#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

SceneObject::SceneObject(Key, Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetLayer(int layer) {
  if (layer < 0 || layer >= LayerTable::kCount) {
    Log::Error("layer ", layer, " refused for '", name_, "': layers are 0..31");
    return;
  }
  layer_ = layer;
}

void SceneObject::SetActive(bool active) {
  if (destroyed_ || activeSelf_ == active) return;
  activeSelf_ = active;
  Propagate();
  transform_.NotifyParentOfChildChange();
}

SceneObject& SceneObject::RootObject() {
  return transform_.root().sceneObject();
}

const SceneObject& SceneObject::RootObject() const {
  const Transform* t = &transform_;
  while (t->parent()) t = t->parent();
  return t->sceneObject();
}

const Scene* SceneObject::scene() const {
  const SceneObject& root = RootObject();
  return root.template_ ? nullptr : root.scene_;
}

bool SceneObject::isTemplate() const {
  return RootObject().template_;
}

bool SceneObject::ParentActive() const {
  const Transform* parent = transform_.parent();
  if (parent) return parent->sceneObject().activeInHierarchy_;
  return !template_ && !dormant_;
}

Component& SceneObject::Attach(std::unique_ptr<Component> component) {
  if (destroyed_) {
    throw std::logic_error("cannot add a component to '" + name_ + "': it has been destroyed");
  }
  component->owner_ = this;
  components_.push_back(std::move(component));
  Component& added = *components_.back();
  if (!isTemplate()) engine_->Register(added);
  added.Refresh();
  return added;
}

void SceneObject::Propagate() {
  const bool now = !destroyed_ && activeSelf_ && ParentActive();
  if (now == activeInHierarchy_) return;
  // Every flag of the subtree first, then the hooks: an Awake can then find the components of
  // its active children, as it would in a freshly loaded scene.
  MarkDown(now);
  RefreshDown();
}

void SceneObject::MarkDown(bool active) {
  if (active == activeInHierarchy_) return;
  activeInHierarchy_ = active;
  refreshPending_ = true;
  if (!active) ++deactivations_;
  for (Transform* child : transform_.children_) {
    SceneObject& c = *child->owner_;
    c.MarkDown(active && c.activeSelf_ && !c.destroyed_);
  }
}

void SceneObject::RefreshDown() {
  if (!refreshPending_) return;
  refreshPending_ = false;
  // Hooks may switch objects again (a nested pass then brings that part in line and clears its
  // marks) or add and remove children: walk again until the list holds still.
  for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->Refresh();
  std::uint32_t seen;
  do {
    seen = transform_.childrenVersion_;
    for (std::size_t i = 0; i < transform_.children_.size(); ++i) {
      transform_.children_[i]->owner_->RefreshDown();
    }
  } while (seen != transform_.childrenVersion_);
}
}  // namespace engine
