#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/guard.h"
#include "engine/core/object.h"

namespace engine {

class SceneObject;
class Transform;

// The hooks a component type leaves to the base, learnt the first time one of its kind runs the
// base's: the engine then stops calling them on every component of that type. One per type.
struct HookUse {
  bool idleUpdate = false;
  bool idleLateUpdate = false;
};

// Game code attached to a scene object. The engine calls the hooks below; each call is guarded,
// so an exception thrown out of a hook is logged and ends only that call.
//
// Every component is copyable: Instantiate copies components with their copy constructor, and
// Refs held in them are remapped into the copied tree. Raw pointers are never remapped.
class Component : public Object {
 public:
  ~Component() override;

  SceneObject& sceneObject() const { return *owner_; }
  Transform& transform() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, awake, and its object active in the hierarchy.
  bool isActiveAndEnabled() const { return on_; }
  // Skipping its frame hooks until it moves (SleepUntilMoved, below).
  bool asleep() const { return asleep_; }

  template <class T>
  T* GetComponent() const;

  // The type's name as written in the code, for log lines.
  std::string typeName() const;

 protected:
  Component() = default;
  Component(const Component& other) : Object(other), enabled_(other.enabled_) {}
  Component& operator=(const Component&) = delete;

  // Once, when the component first is on an active object (at once for a live object).
  virtual void Awake() {}
  // Each time it becomes enabled on an active object, and stops being so.
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  // Once, before its first Update.
  virtual void Start() {}
  // Update and LateUpdate are declared below, private: a type overrides them, and cannot call
  // the base's, which tells the engine that the type leaves the hook idle.
  // When its object is destroyed, after OnDisable; only for a component that was awake.
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

  // Skips this component's Update and LateUpdate until its object's placement mark moves (a set
  // on its transform or any parent's, or a new parent) or it is switched on again, for a
  // component whose every-frame work depends on its placement alone: a still one then costs the
  // frame loop a flag. Sleeping needs no undoing: the first move wakes it, in time for that
  // frame's hooks still to come.
  void SleepUntilMoved();
  // For a change it cannot see in its placement, such as a new setting.
  void WakeUp() { asleep_ = false; }

 private:
  friend class SceneObject;
  friend class Engine;
  friend class Transform;

  // Each frame, and after every Update; left to the base, the engine stops calling them on the
  // type. Private, so no override can call the base's and switch its own type's hook off.
  virtual void Update();
  virtual void LateUpdate();

  using Cloner = std::unique_ptr<Component> (*)(const Component&);

  // Awake if due, then OnEnable or OnDisable so that `on_` matches the object's state.
  void Refresh();
  template <class Hook>
  void CallHook(const char* name, Hook hook) {
    Guarded(hook, [&] { return HookFailure(name); });
  }
  std::string HookFailure(const char* hook) const;
  void RunDestroyHooks();

  // Raised when a type was first found to leave a hook to the base, so the engine's lists of
  // components to call can drop that type.
  static inline bool idleLearnt_ = false;
  // Counts the times any component was switched on, so the engine can tell that none can be
  // waiting for its Start without looking through the ones that wait switched off.
  static inline std::uint64_t switchedOn_ = 0;

  SceneObject* owner_ = nullptr;
  Cloner cloner_ = nullptr;
  HookUse* hookUse_ = nullptr;  // its type's
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool on_ = false;
  bool destroyed_ = false;
  bool asleep_ = false;
};

}  // namespace engine
