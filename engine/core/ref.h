#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/core/clone_scope.h"
#include "engine/core/object.h"

namespace engine {

// Thrown when code reaches through a Ref whose target is gone. The frame loop catches it at the
// hook boundary and logs it, so a stale reference costs one call, not the game.
class MissingReferenceError : public std::logic_error {
 public:
  explicit MissingReferenceError(const std::string& what) : std::logic_error(what) {}
};

// A weak reference to a scene object, a transform or a component. It reads empty as soon as its
// target is destroyed. Copies made while Instantiate runs are remapped into the copied tree.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): a Ref reads like a pointer
  Ref(T* target) : id_(target ? target->id() : ObjectId{}) {}  // NOLINT
  Ref(T& target) : id_(target.id()) {}                         // NOLINT

  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}  // NOLINT

  // noexcept, so a callback capturing a const Ref still moves without throwing and stays inline
  // in a SmallFunction instead of going to the heap.
  Ref(const Ref& other) noexcept : id_(CloneScope::Remap(other.id_)) {}
  Ref& operator=(const Ref& other) noexcept {
    id_ = CloneScope::Remap(other.id_);
    return *this;
  }
  Ref(Ref&&) noexcept = default;
  Ref& operator=(Ref&&) noexcept = default;

  T* get() const {
    // Here rather than on the class, so a component can hold a Ref to its own kind.
    static_assert(std::is_base_of_v<Object, T>, "Ref targets derive from engine::Object");
    return static_cast<T*>(Object::Resolve(id_));
  }
  explicit operator bool() const { return get() != nullptr; }

  T* operator->() const { return &Checked(); }
  T& operator*() const { return Checked(); }

  ObjectId id() const { return id_; }
  void Reset() { id_ = {}; }

  // Two refs are equal when they name the same identity, live or not. Ask `if (ref)` to learn
  // whether the target still exists.
  friend bool operator==(const Ref& a, const Ref& b) { return a.id_ == b.id_; }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return !a; }

 private:
  T& Checked() const {
    T* target = get();
    if (!target) throw MissingReferenceError("reference to a destroyed or missing object");
    return *target;
  }

  ObjectId id_;
};

}  // namespace engine
