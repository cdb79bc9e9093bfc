/*
 * Hands the frame's pointer events to the interface and drives the buttons with them. Step
 * refreshes the canvases, then hit-tests each press and release and takes those that land on an
 * image; button 0 goes on to Press and Release, which share pressed_ with Drag. Raycast sorts the
 * canvases, then searches their trees from the topmost down. Canvases enter and leave entries_ and
 * sorted_ together, because Sort copies one into the other by index.
 */
#include "engine/ui/event_system.h"

#include <algorithm>
#include <string>

#include "engine/core/guard.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/input/input_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

// Enough for every canvas the game shows at once.
constexpr std::size_t kCanvasReserve = 8;

bool TakesPointer(const SceneObject& object, Vector2 point, Image*& hit) {
  Image* image = object.GetComponent<Image>();
  if (!image || !image->raycastTarget || !image->isActiveAndEnabled()) return false;
  const RectTransform* rect = object.GetComponent<RectTransform>();
  if (!rect) return false;
  const Rect& r = rect->worldRect();
  const Vector2 size = r.size();
  // Written as a negated comparison so that a NaN size is refused along with an empty or negative
  // one.
  if (!(size.x > 0.0f && size.y > 0.0f) || !r.Contains(point)) return false;
  hit = image;
  return true;
}

// The topmost image of t's tree at `point`: children later in the list are drawn over earlier
// ones, and every child over its parent.
Image* TopmostIn(const Transform& t, Vector2 point) {
  // Goes depth first from the last child back and tests t's own image last, the reverse of drawing
  // order, so the first hit is the top one. An inactive child is skipped with its whole branch.
  const std::span<Transform* const> children = t.children();
  for (std::size_t i = children.size(); i-- > 0;) {
    const SceneObject& child = children[i]->sceneObject();
    if (!child.activeInHierarchy()) continue;
    if (Image* hit = TopmostIn(*children[i], point)) return hit;
  }
  Image* hit = nullptr;
  TakesPointer(t.sceneObject(), point, hit);
  return hit;
}

bool InsideAnotherCanvas(const Canvas& canvas) {
  // The search starts at the parent, since from the canvas's own object it would find the canvas
  // itself.
  const Transform* parent = canvas.transform().parent();
  return parent && parent->sceneObject().GetComponentInParent<Canvas>() != nullptr;
}

}  // namespace

EventSystem::EventSystem(Engine& engine) : engine_(engine), input_(engine.Module<InputSystem>()) {
  // The input module exists now, so this one is stepped after it.
  entries_.reserve(kCanvasReserve);
  sorted_.reserve(kCanvasReserve);
  engine_.AddService(FramePhase::Input, *this);
}

EventSystem::~EventSystem() {
  engine_.RemoveService(FramePhase::Input, *this);
}

EventSystem& InterfaceEvents() {
  return Engine::current().Module<EventSystem>();
}

Button* ButtonOf(const Image& image) {
  for (const Transform* t = &image.transform(); t; t = t->parent()) {
    Button* button = t->sceneObject().GetComponent<Button>();
    // A disabled button does not end the climb; an enabled one further up can still take the
    // press.
    if (button && button->isActiveAndEnabled()) return button;
  }
  return nullptr;
}

void EventSystem::Add(Canvas& canvas) {
  // The counter only rises, so of two canvases with equal sortOrder the one switched on later
  // sorts above, and no two entries tie.
  entries_.push_back({&canvas, ++switchedOn_});
  sorted_.push_back(&canvas);
}

void EventSystem::Remove(Canvas& canvas) {
  std::erase_if(entries_, [&](const Entry& e) { return e.canvas == &canvas; });
  std::erase(sorted_, &canvas);
}

void EventSystem::Sort() const {
  // Insertion sort: a handful of canvases, nearly always in order already, and no allocation.
  auto below = [](const Entry& a, const Entry& b) {
    if (a.canvas->sortOrder != b.canvas->sortOrder)
      return a.canvas->sortOrder < b.canvas->sortOrder;
    return a.order < b.order;
  };
  for (std::size_t i = 1; i < entries_.size(); ++i) {
    const Entry moving = entries_[i];
    std::size_t j = i;
    // Shifts the entries that belong above the moving one up a place. With sort orders 0, 2, 1,
    // the 2 moves to the last place and the 1 lands in the middle.
    for (; j > 0 && below(moving, entries_[j - 1]); --j) entries_[j] = entries_[j - 1];
    entries_[j] = moving;
  }
  for (std::size_t i = 0; i < entries_.size(); ++i) sorted_[i] = entries_[i].canvas;
}

Button* EventSystem::pressedButton() const {
  return pressed_.get();
}

std::span<Canvas* const> EventSystem::canvases() const {
  Sort();
  return sorted_;
}

Image* EventSystem::Raycast(Vector2 screenPoint) const {
  Sort();
  for (std::size_t i = entries_.size(); i-- > 0;) {
    const Canvas& canvas = *entries_[i].canvas;
    // A nested canvas is reached through its outer tree, so trying it here as well would test it
    // out of its drawing order.
    if (InsideAnotherCanvas(canvas)) continue;
    if (Image* hit = TopmostIn(canvas.transform(), canvas.ScreenToCanvas(screenPoint))) return hit;
  }
  return nullptr;
}

void EventSystem::Step(float /*dt*/) {
  // By index: a canvas may be switched on or off by a click listener below.
  for (std::size_t i = 0; i < entries_.size(); ++i) entries_[i].canvas->Refresh();
  const std::span<const InputSystem::PointerEvent> events = input_.pointerEvents();
  for (std::size_t i = 0; i < events.size(); ++i) {
    const InputSystem::PointerEvent& e = events[i];
    const bool primary = e.button == 0;
    switch (e.kind) {
      case InputSystem::PointerEvent::Kind::Down: {
        Image* hit = Raycast(e.at);
        // The index is that of the event in this frame's list. The event is taken whatever its
        // button and whether or not the image belongs to a Button.
        if (hit) input_.TakePointerEvent(i);
        if (primary) Press(hit);
        break;
      }
      case InputSystem::PointerEvent::Kind::Up: {
        Image* hit = Raycast(e.at);
        if (hit) input_.TakePointerEvent(i);
        // Also called without a hit: a release off the interface must still end the press of the
        // held button.
        if (primary) Release(hit);
        break;
      }
      case InputSystem::PointerEvent::Kind::Move:
        // Moves are hit-tested only while a button is held, as nothing else here depends on them.
        if (pressed_) Drag(Raycast(e.at));
        break;
    }
  }
}

void EventSystem::Press(Image* hit) {
  pressed_.Reset();
  Button* button = hit ? ButtonOf(*hit) : nullptr;
  // A button that is not interactable never becomes pressed_, so making it interactable before the
  // release does not turn this gesture into a click.
  if (!button || !button->interactable()) return;
  pressed_ = button;
  button->PointerDown();
}

void EventSystem::Drag(Image* hit) {
  Button* button = pressed_.get();
  if (button) button->PointerOver(hit && ButtonOf(*hit) == button);
}

void EventSystem::Release(Image* hit) {
  Button* button = pressed_.get();
  // Cleared before any listener runs, so pressedButton() is already null during a click.
  pressed_.Reset();
  // PointerUp runs even when the release is elsewhere, because it also clears the button's held
  // state; its result only says whether to go on to the listeners.
  if (!button || !button->PointerUp(hit && ButtonOf(*hit) == button)) return;
  // A listener may destroy the button, so this reference is asked before its name is read or its
  // own onClick is raised.
  const Ref<Button> clicked(button);
  auto where = [&] {
    std::string text = "exception in a click listener of Button";
    if (clicked) text += " on '" + clicked->sceneObject().name() + "'";
    return text;
  };
  // Apart, so a fault in what every click does leaves the button's own listeners to run.
  if (onAnyClick.hasListeners()) Guarded([&] { onAnyClick.Invoke(*button); }, where);
  if (clicked) Guarded([&] { button->onClick.Invoke(); }, where);
}

}  // namespace engine
