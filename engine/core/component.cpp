#include "engine/core/component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/core/scene_object.h"

namespace engine {
Component::~Component() = default;

void Component::Update() {
  if (hookUse_ && !hookUse_->idleUpdate) {
    hookUse_->idleUpdate = true;
    idleLearnt_ = true;
  }
}

void Component::LateUpdate() {
  if (hookUse_ && !hookUse_->idleLateUpdate) {
    hookUse_->idleLateUpdate = true;
    idleLearnt_ = true;
  }
}

Transform& Component::transform() const {
  return owner_->transform();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (owner_) Refresh();
}

std::string Component::typeName() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : mangled;
  std::free(demangled);  // NOLINT: the demangler hands out malloc'd memory
  return name;
}

std::string Component::HookFailure(const char* hook) const {
  return std::string("exception in ") + hook + " of " + typeName() + " on '" + owner_->name() + "'";
}

void Component::Refresh() {
  if (destroyed_) return;
  if (owner_->activeInHierarchy() && !awoken_) {
    awoken_ = true;
    CallHook("Awake", [this] { Awake(); });
    if (destroyed_) return;
  }
  const bool on = enabled_ && awoken_ && owner_->activeInHierarchy();
  if (on == on_) return;
  on_ = on;
  if (on) {
    asleep_ = false;
    ++switchedOn_;
    CallHook("OnEnable", [this] { OnEnable(); });
  } else {
    CallHook("OnDisable", [this] { OnDisable(); });
  }
}

void Component::SleepUntilMoved() {
  Transform& t = transform();
  // A kept mark is what a move undoes, and the move's marking then reaches this transform.
  t.placementMark();
  t.sleepers_ = true;
  asleep_ = true;
}

void Component::RunDestroyHooks() {
  if (on_) {
    on_ = false;
    CallHook("OnDisable", [this] { OnDisable(); });
  }
  if (awoken_) CallHook("OnDestroy", [this] { OnDestroy(); });
}

}  // namespace engine
