#pragma once
#include <cstdint>
#include <functional>
enum class UIActionType : std::int32_t { Append = 0, Branch = 1 };
// Something that plays in a panel's sequence: an action on one element, or a sequence of them.
class IUIAnimation {
 public:
  virtual UIActionType ActionType() const = 0;
  virtual void PlayAction(std::function<void()> callback) = 0;

 protected:
  ~IUIAnimation() = default;
};

// What a panel asks of its sequence: play it once the panel has slid in, hide its elements once
// the panel has slid out.
class IUIAnimationSequence : public IUIAnimation {
 public:
  virtual void ResetObjects() = 0;

 protected:
  ~IUIAnimationSequence() = default;
};
