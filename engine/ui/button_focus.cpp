/*
 * Keeps one button as the keyboard focus, moves it through the buttons a tap could reach, and
 * presses it by queueing pointer events. Collect walks the canvases' trees, Reachable puts the
 * finds in reading order, and Move picks the neighbour from that list. CanReach is the shared
 * test, asked again before a press, before the ring is given out and on each step, because the
 * interface may change in between. Step tells the taps Press queued from other presses by their
 * positions in ownTaps_.
 */
#include "engine/ui/button_focus.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/input/input_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

// The canvas that draws the object: the outermost one above it.
const Canvas* DrawingCanvas(const Transform& t) {
  const Canvas* found = nullptr;
  for (const Transform* at = &t; at; at = at->parent()) {
    // Each canvas met further up replaces the one before, so the search runs to the root instead
    // of stopping at the nearest.
    if (const Canvas* c = at->sceneObject().GetComponent<Canvas>()) found = c;
  }
  return found;
}

struct Placed {
  Button* button;
  Rect screen;
};

// The button's rectangle on the screen, in pixels; false when it has none.
bool OnScreen(const Button& button, Rect& screen) {
  const auto* rect = button.GetComponent<RectTransform>();
  const Canvas* canvas = rect ? DrawingCanvas(button.transform()) : nullptr;
  if (!canvas) return false;
  // The world rectangle is in units of the outermost canvas, so that canvas's scale factor turns
  // it into pixels.
  const Rect& r = rect->worldRect();
  screen = {canvas->CanvasToScreen(r.min), canvas->CanvasToScreen(r.max)};
  return true;
}

// An inactive object ends the walk of its branch, but a button that is refused does not: its
// children are still visited.
void Collect(const Transform& t, const ButtonFocus& focus, std::vector<Placed>& out) {
  const SceneObject& o = t.sceneObject();
  if (!o.activeInHierarchy()) return;
  if (Button* b = o.GetComponent<Button>(); b && b->interactable() && focus.CanReach(*b)) {
    Rect screen;
    if (OnScreen(*b, screen)) out.push_back({b, screen});
  }
  for (const Transform* child : t.children()) Collect(*child, focus, out);
}

}  // namespace

ButtonFocus::ButtonFocus(Engine& engine)
    : engine_(engine), events_(engine.Module<EventSystem>()), input_(engine.Module<InputSystem>()) {
  // The event system exists now, so this module is stepped after it.
  engine_.AddService(FramePhase::Input, *this);
}

ButtonFocus::~ButtonFocus() {
  engine_.RemoveService(FramePhase::Input, *this);
}

ButtonFocus& InterfaceFocus() {
  return Engine::current().Module<ButtonFocus>();
}

Button* ButtonFocus::focused() const {
  return focused_.get();
}

void ButtonFocus::Clear() {
  focused_.Reset();
  shown_ = false;
}

// Whether the button is interactable is not asked here but in Collect, so Step lets a focused
// button keep the focus when only that changes.
bool ButtonFocus::CanReach(const Button& button) const {
  if (!button.isActiveAndEnabled()) return false;
  Rect screen;
  if (!OnScreen(button, screen)) return false;
  const Vector2 centre = screen.center();
  const Rect whole{
      {0.0f, 0.0f},
      {static_cast<float>(engine_.screenWidth()), static_cast<float>(engine_.screenHeight())}};
  if (!whole.Contains(centre)) return false;
  const Image* hit = events_.Raycast(centre);
  // ButtonOf climbs from the hit image, so an icon inside the button counts as the button itself.
  return hit && ButtonOf(*hit) == &button;
}

void ButtonFocus::Reachable(std::vector<Button*>& out) const {
  out.clear();
  std::vector<Placed> placed;
  for (const Canvas* canvas : events_.canvases()) {
    // A canvas inside another is walked with the outer one.
    if (DrawingCanvas(canvas->transform()) != canvas) continue;
    Collect(canvas->transform(), *this, placed);
  }
  // Highest top edge first, so the first button not yet placed opens the next row.
  std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
    if (a.screen.max.y != b.screen.max.y) return a.screen.max.y > b.screen.max.y;
    return a.screen.min.x < b.screen.min.x;
  });
  // Rows: a button whose centre lies within the height of the row's first button joins it.
  for (auto row = placed.begin(); row != placed.end();) {
    // Read before the row is sorted by left edge, which may put another button first. If the first
    // button spans 100 to 200 in height, one centred at 120 joins its row and one centred at 90
    // starts the next.
    const float bottom = row->screen.min.y;
    auto end = std::find_if(row + 1, placed.end(),
                            [bottom](const Placed& p) { return p.screen.center().y < bottom; });
    std::sort(row, end,
              [](const Placed& a, const Placed& b) { return a.screen.min.x < b.screen.min.x; });
    row = end;
  }
  for (const Placed& p : placed) out.push_back(p.button);
}

void ButtonFocus::Next() {
  Move(1);
}

void ButtonFocus::Previous() {
  Move(-1);
}

void ButtonFocus::Move(int step) {
  Reachable(scratch_);
  if (scratch_.empty()) {
    Clear();
    return;
  }
  const auto at = std::find(scratch_.begin(), scratch_.end(), focused_.get());
  // No focus yet, or the focused button is out of reach: start from the end that the step comes in
  // from.
  if (at == scratch_.end()) {
    focused_ = step > 0 ? scratch_.front() : scratch_.back();
  } else if (shown_) {
    const auto n = static_cast<std::ptrdiff_t>(scratch_.size());
    // Adding n keeps the sum from going negative, as the remainder of a negative step is negative
    // too. With three buttons, a step of 1 from index 2 gives 6 % 3 = 0, and a step of -1 from
    // index 0 gives 2 % 3 = 2.
    const std::ptrdiff_t i = ((at - scratch_.begin()) + step % n + n) % n;
    focused_ = scratch_[static_cast<std::size_t>(i)];
  }
  shown_ = true;
}

bool ButtonFocus::Press() {
  Button* button = focused();
  if (!shown_ || !button) return false;
  Rect screen;
  if (!CanReach(*button) || !OnScreen(*button, screen)) {
    Clear();
    return false;
  }
  const Vector2 centre = screen.center();
  input_.PushPointerDown(centre);
  input_.PushPointerUp(centre);
  // Step compares this position for equality with the frame's presses, so it must be the same
  // value that was pushed.
  ownTaps_.push_back(centre);
  return true;
}

bool ButtonFocus::Ring(const Canvas& canvas, Rect& outer, float& cornerRadius) const {
  const Button* button = shown() ? focused() : nullptr;
  // Asked again here: a panel may have opened over it since the step.
  if (!button || !CanReach(*button)) return false;
  const auto* rect = button->GetComponent<RectTransform>();
  if (!rect || DrawingCanvas(button->transform()) != &canvas) return false;
  const Rect& r = rect->worldRect();
  // Negative settings count as 0; the defaults push the ring's outer edge 9 + 9 = 18 units out
  // from the button.
  const float grow = std::max(ringGap, 0.0f) + std::max(ringWidth, 0.0f);
  outer = {r.min - Vector2{grow}, r.max + Vector2{grow}};
  const Image* image =
      button->targetGraphic ? button->targetGraphic.get() : button->GetComponent<Image>();
  // Absolute, so a mirrored button keeps a positive corner radius; the smaller axis is used when
  // the scale is uneven.
  const Vector2 s = glm::abs(rect->worldScale());
  cornerRadius = (image ? image->cornerRadius * std::min(s.x, s.y) : 0.0f) + grow;
  return true;
}

void ButtonFocus::Step(float /*dt*/) {
  for (const InputSystem::PointerEvent& e : input_.pointerEvents()) {
    if (e.kind != InputSystem::PointerEvent::Kind::Down) continue;
    const auto own = std::find(ownTaps_.begin(), ownTaps_.end(), e.at);
    if (own != ownTaps_.end()) {
      // One entry goes per matching press, so two queued taps at the same point need two entries.
      ownTaps_.erase(own);
    } else {
      shown_ = false;  // the pointer is in use again
    }
  }
  // Every tap queued before this step was in this frame's events.
  ownTaps_.clear();
  if (Button* button = focused(); button && !CanReach(*button)) Clear();
}

}  // namespace engine
