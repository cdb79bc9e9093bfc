#pragma once

// A button: an element the player taps, on an object with a RectTransform and, usually, the
// Image that shows it.
//
// The event system drives it (see event_system.h): a press on any raycast image of the button's
// tree presses it, and a release on the same button with the button interactable clicks it,
// raising onClick during step 1 of the frame, before any Update. A button that is not
// interactable shows its disabled look, does not press, and does not click; a press on it is
// still taken from the game.
//
// States and looks: normal, pressed (held with the pointer over it) and disabled (not
// interactable). Each state has a tint, which goes into the target image's `tint` at once, never
// into its `color`, so the image's own colour, and any fade of it, stays the base. A press also
// shrinks the button to pressedScale of its scale and a release brings it back, each a tween of
// pressDuration seconds registered on the button's object, so Kill(object) reaches them.
// Switching the button off mid-press ends the press and puts its scale back at once.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/tween/tween.h"

namespace engine {

class Image;

class Button : public Component {
 public:
  enum class State : std::uint8_t { Normal, Pressed, Disabled };

  // Raised once per click.
  Event<> onClick;
  // The image the state tints. An empty one (or one that is gone) is the Image on the button's
  // own object.
  Ref<Image> targetGraphic;
  Color normalColor = colors::white;
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float pressedScale = 0.95f;   // of the button's scale when the press began
  float pressDuration = 0.08f;  // seconds, for the press and for the release

  Button() = default;
  // Copies the settings and listeners; a copy is never pressed.
  Button(const Button& other);

  bool interactable() const { return interactable_; }
  // Shows the new look at once; a button made not interactable mid-press will not click.
  void SetInteractable(bool interactable);
  State state() const;
  Color tintOf(State state) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class EventSystem;
  void PointerDown();
  void PointerOver(bool over);
  // Ends the press; true when it is a click.
  bool PointerUp(bool over);
  void ShowState();
  Image* graphic();

  bool interactable_ = true;
  bool held_ = false;    // pressed and not yet released
  bool over_ = false;    // the pointer is over it while held
  bool pushed_ = false;  // shown pressed: scaled down, or on the way
  Vector3 restScale_{1.0f, 1.0f, 1.0f};
  Tween scaleTween_;
};

}  // namespace engine
