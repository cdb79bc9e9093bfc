#pragma once
#include <cstdint>
#include <functional>
// How an entry of a sequence holds the sequence: Append until it has finished, Branch only for its
// lead time (branchTime) while it goes on animating.
enum class UIActionType : std::int32_t { Append = 0, Branch = 1 };
// Something that plays in a panel's sequence: an action on one element, or a sequence of them.
class IUIAnimation {
 public:
  virtual UIActionType ActionType() const = 0;
  // Plays, then calls `callback` (which may be empty).
  virtual void PlayAction(std::function<void()> callback) = 0;

 protected:
  ~IUIAnimation() = default;
};
// A sequence a panel plays when it has slid in and resets when it has slid out.
class IUIAnimationSequence : public IUIAnimation {
 public:
  // Hides every element of the sequence, nested sequences included.
  virtual void ResetObjects() = 0;

 protected:
  ~IUIAnimationSequence() = default;
};
