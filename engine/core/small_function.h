#pragma once

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <class Signature, std::size_t Capacity = 48>
class SmallFunction;

// A move-only callable that keeps callables of up to `Capacity` bytes inline, so a pooled owner
// (a tween record) can take a lambda with a few captures without touching the heap. Bigger
// callables still work and go to the heap.
template <class R, class... Args, std::size_t Capacity>
class SmallFunction<R(Args...), Capacity> {
 public:
  SmallFunction() = default;
  SmallFunction(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)

  template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, SmallFunction> &&
                                              std::is_invocable_r_v<R, std::decay_t<F>&, Args...>>>
  SmallFunction(F&& f) {  // NOLINT(google-explicit-constructor): reads like std::function
    using Fn = std::decay_t<F>;
    if constexpr (std::is_pointer_v<Fn> || std::is_member_pointer_v<Fn>) {
      if (!f) return;
    }
    if constexpr (kFitsInline<Fn>) {
      ::new (static_cast<void*>(storage_)) Fn(std::forward<F>(f));
      ops_ = &kInlineOps<Fn>;
    } else {
      *reinterpret_cast<Fn**>(storage_) = new Fn(std::forward<F>(f));
      ops_ = &kHeapOps<Fn>;
    }
  }

  SmallFunction(SmallFunction&& other) noexcept { MoveFrom(other); }
  SmallFunction& operator=(SmallFunction&& other) noexcept {
    if (this != &other) {
      Reset();
      MoveFrom(other);
    }
    return *this;
  }
  SmallFunction(const SmallFunction&) = delete;
  SmallFunction& operator=(const SmallFunction&) = delete;
  ~SmallFunction() { Reset(); }

  explicit operator bool() const { return ops_ != nullptr; }

  R operator()(Args... args) const {
    if (!ops_) throw std::bad_function_call();
    return ops_->invoke(const_cast<unsigned char*>(storage_), std::forward<Args>(args)...);
  }

  void Reset() {
    if (ops_) {
      ops_->destroy(storage_);
      ops_ = nullptr;
    }
  }

 private:
  // Small trivially copyable arguments (a float, a pointer) pass in registers through the
  // stored call; the rest by reference, as std::function forwards them.
  template <class A>
  using Pass = std::conditional_t<std::is_trivially_copyable_v<A> && sizeof(A) <= 2 * sizeof(void*),
                                  std::remove_cvref_t<A>, A&&>;

  struct Ops {
    R (*invoke)(unsigned char*, Pass<Args>...);
    void (*move)(unsigned char* from, unsigned char* to);
    void (*destroy)(unsigned char*);
  };

  template <class Fn>
  static constexpr bool kFitsInline =
      sizeof(Fn) <= Capacity &&
      alignof(Fn) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<Fn>;

  template <class Fn>
  static Fn& Inline(unsigned char* s) {
    return *std::launder(reinterpret_cast<Fn*>(s));
  }
  template <class Fn>
  static Fn*& Heap(unsigned char* s) {
    return *reinterpret_cast<Fn**>(s);
  }

  template <class Fn>
  static constexpr Ops kInlineOps{[](unsigned char* s, Pass<Args>... args) -> R {
                                    return std::invoke(Inline<Fn>(s), std::forward<Args>(args)...);
                                  },
                                  [](unsigned char* from, unsigned char* to) {
                                    ::new (static_cast<void*>(to)) Fn(std::move(Inline<Fn>(from)));
                                    Inline<Fn>(from).~Fn();
                                  },
                                  [](unsigned char* s) { Inline<Fn>(s).~Fn(); }};

  template <class Fn>
  static constexpr Ops kHeapOps{
      [](unsigned char* s, Pass<Args>... args) -> R {
        return std::invoke(*Heap<Fn>(s), std::forward<Args>(args)...);
      },
      [](unsigned char* from, unsigned char* to) { Heap<Fn>(to) = Heap<Fn>(from); },
      [](unsigned char* s) { delete Heap<Fn>(s); }};

  void MoveFrom(SmallFunction& other) noexcept {
    if (other.ops_) {
      other.ops_->move(other.storage_, storage_);
      ops_ = other.ops_;
      other.ops_ = nullptr;
    }
  }

  alignas(std::max_align_t) unsigned char storage_[Capacity];
  const Ops* ops_ = nullptr;
};

}  // namespace engine
