#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace engine {

class Engine;
struct Scene;

// A node of the world: a name, a layer, an own active flag, one transform and an ordered list of
// components. It is made by CreateObject, Instantiate or a template store, owned by the engine,
// and freed at the end of the frame in which it is destroyed.
class SceneObject final : public Object {
 public:
  ~SceneObject() override;
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // 0..31; names live in the layer table.
  int layer() const { return layer_; }
  void SetLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  // Its own flag and all its parents', in a loaded scene, not destroyed. Never true in a template.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  // The scene of its root; null for a template.
  const Scene* scene() const;
  bool isTemplate() const;
  bool destroyed() const { return destroyed_; }
  // How many times the object has gone from active to inactive; work tied to an activation
  // (frame routines) compares it to notice a deactivation it did not see happen.
  std::uint32_t deactivationCount() const { return deactivations_; }

  template <class T, class... Args>
  T& AddComponent(Args&&... args);

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;

  std::size_t componentCount() const { return components_.size(); }
  Component& GetComponentAt(std::size_t index) const { return *components_.at(index); }

 private:
  friend class Engine;
  friend class Transform;
  friend class Component;

  struct Key {};  // only the engine makes scene objects

 public:
  SceneObject(Key, Engine& engine, std::string name);

 private:
  Component& Attach(std::unique_ptr<Component> component);
  // Brings activeInHierarchy_ and every component's hooks in line with the flags, down the tree.
  void Propagate();
  void MarkDown(bool active);
  void RefreshDown();
  bool ParentActive() const;
  SceneObject& RootObject();
  const SceneObject& RootObject() const;

  template <class T>
  static inline HookUse hookUseOf{};

  template <class T>
  static std::unique_ptr<Component> CloneAs(const Component& source) {
    return std::make_unique<T>(static_cast<const T&>(source));
  }

  Engine* engine_;
  std::string name_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyed_ = false;
  bool refreshPending_ = false;  // its flag changed and its hooks have not caught up yet
  std::uint32_t deactivations_ = 0;
  // Root-only state: where the tree lives.
  const Scene* scene_ = nullptr;
  bool template_ = false;
  bool dormant_ = false;  // a root not yet switched on (being copied, or built into a scene)
  bool kept_ = false;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T, class... Args>
T& SceneObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a Component type");
  static_assert(std::is_copy_constructible_v<T>,
                "components must be copyable: any live object can be instantiated");
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  component->cloner_ = &CloneAs<T>;
  component->hookUse_ = &hookUseOf<T>;
  T& added = *component;
  Attach(std::move(component));
  return added;
}

template <class T>
T* SceneObject::GetComponent() const {
  for (const auto& c : components_) {
    if (auto* found = dynamic_cast<T*>(c.get()); found && !c->destroyed_) return found;
  }
  return nullptr;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* found = GetComponent<T>()) return found;
  for (Transform* child : transform_.children()) {
    if (T* found = child->sceneObject().GetComponentInChildren<T>(includeInactive)) return found;
  }
  return nullptr;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
  for (const Transform* t = &transform_; t; t = t->parent()) {
    if (T* found = t->sceneObject().GetComponent<T>()) return found;
  }
  return nullptr;
}

template <class T>
void SceneObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  for (const auto& c : components_) {
    if (auto* found = dynamic_cast<T*>(c.get()); found && !c->destroyed_) out.push_back(found);
  }
  for (Transform* child : transform_.children()) {
    child->sceneObject().GetComponentsInChildren<T>(out, includeInactive);
  }
}

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}

}  // namespace engine
