#pragma once

// Keyboard focus over the interface's buttons: the button Enter would press, moved with Tab.
//
// Only the buttons a tap could reach now take part: enabled on an active object, interactable,
// with their centre on the screen and on top there (the event system's hit test at the centre
// finds them), so a button under an open panel, off the screen or switched off is passed over.
// They are visited in reading order: rows from the top of the screen down, each row from the
// left; buttons whose centres lie within the height of a row's first button share its row.
//
// The focus shows, as a ring the interface draws round the button (BuildUIDrawList), from a
// move with the keyboard until the next pointer press that it did not make itself. A focused
// button that can no longer be reached (its panel closed or was covered, it was switched off or
// destroyed) loses the focus and the ring goes; one that is merely made not interactable keeps
// both, and pressing it does nothing. Pressing is a tap at the button's centre, queued for the
// next frame like a finger's, so it clicks exactly where and when a finger would.
//
// A module stepped in the input phase right after the event system, so a tap of the frame is
// seen after the buttons had it.
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/ui/rect.h"

namespace engine {

class Button;
class Canvas;
class EventSystem;
class InputSystem;

class ButtonFocus final : public EngineModule, public FrameService {
 public:
  explicit ButtonFocus(Engine& engine);
  ~ButtonFocus() override;
  ButtonFocus(const ButtonFocus&) = delete;
  ButtonFocus& operator=(const ButtonFocus&) = delete;

  // The ring: its colour, its width and its gap from the button's edge, in canvas units.
  Color ringColor{1.0f, 0.82f, 0.24f, 1.0f};
  float ringWidth = 9.0f;
  float ringGap = 9.0f;

  // Moves the focus to the next (previous) reachable button, round from the last to the first,
  // and shows it. While the focus is hidden, a move shows it where it was if that button can
  // still be reached, else on the first (last) button.
  void Next();
  void Previous();
  // Taps the focused button while the focus shows; false, and nothing queued, otherwise.
  bool Press();
  // Hides the ring, keeping the focused button.
  void Hide() { shown_ = false; }
  void Clear();

  // The focused button, or null.
  Button* focused() const;
  // A focused button is showing its ring.
  bool shown() const { return shown_ && focused() != nullptr; }

  // The ring round the focused button, in units of `canvas`, when it shows and the button is
  // drawn by that canvas; `cornerRadius` is the ring's outer corner.
  bool Ring(const Canvas& canvas, Rect& outer, float& cornerRadius) const;

  // The reachable buttons in reading order, into `out` (cleared first).
  void Reachable(std::vector<Button*>& out) const;
  // Whether a tap at the button's centre would reach it now.
  bool CanReach(const Button& button) const;

  void Step(float dt) override;

 private:
  void Move(int step);

  Engine& engine_;
  EventSystem& events_;
  InputSystem& input_;
  Ref<Button> focused_;
  bool shown_ = false;
  // The taps Press queued, by position, so their presses do not hide the ring.
  std::vector<Vector2> ownTaps_;
  mutable std::vector<Button*> scratch_;
};

// The running engine's button focus.
ButtonFocus& InterfaceFocus();

}  // namespace engine
