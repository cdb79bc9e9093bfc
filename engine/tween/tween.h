#pragma once

#include <cstdint>

#include "engine/core/small_function.h"
#include "engine/tween/ease.h"

namespace engine {

class SceneObject;

enum class LoopType : std::uint8_t { Restart, PingPong };

// The handle of one tween or delayed call. It is small, copyable, and safe to keep after the
// tween has ended: it then does nothing and reads inactive. Setters return the handle so they
// chain: Tweens().Move(t, to, 0.3f).SetEase(Ease::OutQuad).OnComplete(done);
class Tween {
 public:
  Tween() = default;

  Tween SetEase(Ease ease) const;
  // Seconds from the tween's creation before it takes its start values and begins to move.
  Tween SetDelay(float seconds) const;
  // `count` runs (at least 1), or -1 to run until killed. PingPong runs every second one back.
  Tween SetLoops(int count, LoopType type = LoopType::Restart) const;
  // Called after every step that moved the tween, the last one included.
  Tween OnUpdate(SmallFunction<void()> callback) const;
  // Called once, after the final step, or when the tween is killed with completion.
  Tween OnComplete(SmallFunction<void()> callback) const;
  // The object the tween is registered on: Kill(target) ends it, and it ends silently once the
  // target is destroyed. Transform tweens start registered on the transform's object.
  Tween SetTarget(const SceneObject& target) const;
  // Runs on real time, whatever the time scale: for the interface that moves while the game
  // holds. Its delay counts real time too.
  Tween SetUnscaledTime(bool unscaled = true) const;

  // Ends the tween; with `complete`, it first jumps to its end value and runs its callbacks.
  void Kill(bool complete = false) const;
  bool isActive() const;
  explicit operator bool() const { return isActive(); }

  friend bool operator==(Tween, Tween) = default;

 private:
  friend class TweenService;
  Tween(std::uint32_t index, std::uint32_t generation) : index_(index), generation_(generation) {}
  // Runs `change` on the record, if this handle still names a live one.
  template <class Change>
  Tween With(Change&& change) const;

  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;
};

}  // namespace engine
