#pragma once

#include <cstdint>
#include <exception>
#include <utility>

#include "engine/core/coroutine_compat.h"
#include "engine/routine/frame_pool.h"
#include "engine/tween/tween.h"

namespace engine {

class Component;

// Suspends a routine until the routine step of the next frame.
struct NextFrame {};
// Suspends a routine until the first routine step at which this much game time has passed.
struct WaitForSeconds {
  float seconds;
};
// Suspends a routine until `tween` ends. When it finishes (or is killed with completion) the
// routine resumes at once, inside that last step, where a completion callback would run: what
// follows starts in the same frame and order as a callback chain would. The wait takes the
// tween's completion callback, so a tween that is waited for keeps none of its own (a delayed
// call waited for does nothing else). `co_await` gives true then; it gives false, at the next
// routine step, when the tween ended without finishing (killed, its target destroyed), and at
// once when it had ended before the wait began. A sequence is one wait after another:
//
//   if (!co_await WaitForTween{Tweens().Move(t, lifted, 0.15f)}) co_return;
//   if (!co_await WaitForTween{Tweens().Move(t, placed, 0.15f)}) co_return;
struct WaitForTween {
  Tween tween;
};

// A frame routine: a coroutine that a component runs over several frames.
//
//   Routine Blink(int times) {
//     for (int i = 0; i < times; ++i) { Toggle(); co_await NextFrame{}; }
//   }
//   StartRoutine(*this, Blink(3));
//
// It does nothing until started; its first step then runs inside StartRoutine.
class Routine {
 public:
  struct promise_type {
    enum class Wait : std::uint8_t { None, Frame, Time, Tween };
    Wait wait = Wait::None;
    std::int64_t suspendedInFrame = 0;
    double resumeAt = 0.0;
    Tween awaited;
    bool tweenFinished = false;
    std::uint64_t id = 0;  // the runner's, for the tween's completion to find it again
    std::exception_ptr failure;

    // What `co_await WaitForTween` suspends on and gives back.
    struct TweenAwaiter {
      promise_type& promise;
      bool ready;
      bool await_ready() const noexcept { return ready; }
      void await_suspend(std::coroutine_handle<>) const noexcept {}
      bool await_resume() const noexcept { return promise.tweenFinished; }
    };

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { failure = std::current_exception(); }

    std::suspend_always await_transform(NextFrame);
    std::suspend_always await_transform(WaitForSeconds wait);
    TweenAwaiter await_transform(WaitForTween wait);

    static void* operator new(std::size_t size) { return AllocateRoutineFrame(size); }
    static void operator delete(void* frame, std::size_t size) noexcept {
      FreeRoutineFrame(frame, size);
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  // Hands the coroutine over to whoever runs it.
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  Handle handle_;
};

// A started routine. Small and copyable; stopping through a handle of a routine that has ended
// does nothing.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit operator bool() const { return id_ != 0; }
  friend bool operator==(RoutineHandle, RoutineHandle) = default;

 private:
  friend class RoutineRunner;
  explicit RoutineHandle(std::uint64_t id) : id_(id) {}
  std::uint64_t id_ = 0;
};

// Starts `routine` on `owner` and runs its first step at once. It then resumes in the routine
// step of later frames until it returns, StopRoutine is called, or the owner's object is
// deactivated or destroyed (disabling the component alone does not stop it). An owner on an
// inactive object cannot start routines: an error line, and an empty handle.
RoutineHandle StartRoutine(Component& owner, Routine routine);
void StopRoutine(RoutineHandle handle);
bool IsRunning(RoutineHandle handle);

}  // namespace engine
