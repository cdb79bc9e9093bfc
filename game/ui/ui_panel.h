#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace engine {
class RectTransform;
}

class IUIAnimationSequence;

// A screen of the interface that slides in from beyond one edge of its parent and out past
// another, on the object of its own interface rectangle.
//
// Opening activates the object, raises `Opening`, places the panel one parent size beyond the
// edge `showMovementDirection.origin` and slides it one parent size along `moveToDir`; when the
// slide ends the panel plays its animation sequence, if it has one, and calls back when that has
// finished. Closing raises `Closing`, slides the panel one parent size along `hideDirection` from
// wherever it is, and when the slide ends resets the sequence, deactivates the object, raises
// `Closed` and calls back. `isOpen` changes when a transition starts; asking for the state the
// panel is already in (or heading for) calls back at once and changes nothing.
//
// A toggle that reverses a slide still under way takes over: the running slide ends where it is,
// without its end step, so its callback is never called and a late end never hides a panel that
// was opened again (or shows one that was closed).
class UIPanel : public engine::Component {
 public:
  enum class Direction : std::int32_t { Up = 0, Down = 1, Left = 2, Right = 3 };

  // How a panel comes in: placed beyond the `origin` edge, then slid towards `moveToDir`, which
  // is expected to be the opposite direction so that the panel ends where it was laid out.
  struct MovementDirection {
    Direction origin{};
    Direction moveToDir{};
  };

  using Callback = std::function<void()>;

  // A component implementing IUIAnimationSequence; may be empty.
  engine::Ref<engine::Component> animationSeqeunce;
  MovementDirection showMovementDirection;
  Direction hideDirection{};
  float transitionTime = 0.3f;
  engine::Ease easingCurve = engine::Ease::InOutBack;
  bool isOpen = true;
  // Slides on real time, also while the match is held (the pause and settings screens).
  bool unscaledTime = false;
  // The panel's own rectangle, taken when the component wakes.
  engine::Ref<engine::RectTransform> rt;
  engine::Event<> Opening;
  engine::Event<> Closing;
  engine::Event<> Closed;

  UIPanel() = default;
  // A copy does not share the original's slide.
  UIPanel(const UIPanel& other);

  float TransitionTime() const { return transitionTime; }

  void ShowPanel();
  void HidePanel();
  void TogglePanel(bool show, Callback callback = {});
  void TogglePanel(float _transitionTime, bool show, Callback callback = {});

  // The parent-relative unit step of a direction: Up (0, 1), Down (0, -1), Left (-1, 0),
  // Right (1, 0).
  static engine::Vector2 UnitVector(Direction direction);

 protected:
  void Awake() override;

 private:
  // The steps of a transition, each returning the handle of its slide (empty when it took no
  // time).
  engine::Tween Movement(MovementDirection direction, float _transitionTime, Callback callback);
  engine::Tween Movement(Direction direction, float _transitionTime, Callback callback);
  engine::Tween MovementSubFunc(Direction direction, float _transitionTime, Callback callback);
  // What follows the end of a slide in, and of a slide out.
  void FinishOpening(Callback callback);
  void FinishClosing(Callback callback);

  engine::RectTransform* Rect();
  IUIAnimationSequence* Sequence() const;

  // The slide under way, ended when a toggle reverses it.
  engine::Tween slide_;
  // Counts transitions, so a step that called out (to a listener, or to the callback of a slide
  // that took no time) can tell that another transition began meanwhile.
  std::uint32_t transitions_ = 0;
};
