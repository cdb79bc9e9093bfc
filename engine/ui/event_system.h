#pragma once

// The interface event system: hands the pointer to the interface before the game sees it.
//
// It is an engine module stepped in the input phase right after the InputSystem, so at step 1 of
// the frame, before any Start or Update. Its step:
//   1. calls Canvas::Refresh() on every canvas that is on (a resized screen lays out again;
//      otherwise nothing is worked out);
//   2. goes through the frame's pointer events in order. A press or release that lands on the
//      interface is taken from the game (InputSystem::TakePointerEvent), so Input reads do not
//      see it; a press taken carries its whole gesture, so its release is taken wherever it
//      happens. Presses and releases of the primary pointer (button 0) also drive the buttons.
//
// Hit test. Screen points are pixels from the bottom left (Input::mousePosition()); each canvas
// turns them into its own units. Canvases are tried in sortOrder, the highest first; of equal
// ones, the one switched on later first. Within a canvas the tree is tried in reverse drawing
// order: later children are drawn over earlier ones and every child over its parent. The first
// Image that takes the pointer is the hit. An Image takes it when it is enabled on an active
// object, has raycastTarget set, and its RectTransform's world rectangle (edges included) has an
// area and holds the point. Alpha does not matter: a transparent image still blocks, which makes
// invisible blockers possible; hide an element by switching its object off. A canvas inside
// another canvas is part of the outer tree; its own sortOrder is not used.
//
// Buttons. A press goes to the nearest enabled Button on the hit image's object or above it, so
// a press on an icon inside a button counts for the button. A click is a press and a release on
// the same button with the button interactable at the release; moving off the button while held
// shows it released, and moving back shows it pressed again. A press on a raycast image that
// belongs to no button (a panel background) is still taken: it blocks what is under it.
//
// A steady frame allocates nothing. Rectangles are read only to hit-test a press, a release or a
// drag of a held button, and then only changed ones are laid out again.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"

namespace engine {

class Button;
class Canvas;
class Image;
class InputSystem;
class Transform;

class EventSystem final : public EngineModule, public FrameService {
 public:
  explicit EventSystem(Engine& engine);
  ~EventSystem() override;
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  // The image on top at a screen point, or null when the point is over no interface.
  Image* Raycast(Vector2 screenPoint) const;
  bool IsPointerOver(Vector2 screenPoint) const { return Raycast(screenPoint) != nullptr; }

  // The canvases that are on, in drawing order: the bottom one first, the top one last. A canvas
  // inside another is listed too, though it is drawn and hit as part of the outer tree.
  std::span<Canvas* const> canvases() const;

  // The button holding the primary pointer's press, or null.
  Button* pressedButton() const;

  // Raised on every click of any button, just before the button's own onClick: for what every
  // tap does alike, such as its sound.
  Event<Button&> onAnyClick;

  void Step(float dt) override;

 private:
  friend class Canvas;  // canvases join and leave as they are switched on and off
  void Add(Canvas& canvas);
  void Remove(Canvas& canvas);

  struct Entry {
    Canvas* canvas;
    std::uint64_t order;  // when it was switched on, to break ties of sortOrder
  };
  void Sort() const;
  void Press(Image* hit);
  void Release(Image* hit);
  void Drag(Image* hit);

  Engine& engine_;
  InputSystem& input_;
  // In drawing order once sorted; sorted again before every use, since sortOrder is a field.
  mutable std::vector<Entry> entries_;
  mutable std::vector<Canvas*> sorted_;
  std::uint64_t switchedOn_ = 0;
  Ref<Button> pressed_;
};

// The running engine's event system.
EventSystem& InterfaceEvents();

// The nearest enabled Button on the image's object or above it, or null.
Button* ButtonOf(const Image& image);

}  // namespace engine
