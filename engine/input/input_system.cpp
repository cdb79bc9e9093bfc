#include "engine/input/input_system.h"

#include "engine/core/log.h"

namespace engine {
namespace {

// Enough for a frame of frantic tapping and typing; the queue grows past it if ever needed and
// keeps the larger size.
constexpr std::size_t kQueueReserve = 64;

}  // namespace

InputSystem::InputSystem(Engine& engine) : engine_(engine) {
  pending_.reserve(kQueueReserve);
  frameEvents_.reserve(kQueueReserve);
  engine_.AddService(FramePhase::Input, *this);
}

InputSystem::~InputSystem() {
  engine_.RemoveService(FramePhase::Input, *this);
}

InputSystem& Inputs() {
  return Engine::current().Module<InputSystem>();
}

bool InputSystem::ValidButton(int button) const {
  if (button >= 0 && button < kPointerButtonCount) return true;
  Log::Warning("input: pointer button ", button, " is not one the engine reads (0..",
               kPointerButtonCount - 1, ")");
  return false;
}

void InputSystem::PushPointerDown(Vector2 at, int button) {
  if (!ValidButton(button)) return;
  pending_.push_back({Kind::PointerDown, static_cast<std::uint8_t>(button), at});
}

void InputSystem::PushPointerUp(Vector2 at, int button) {
  if (!ValidButton(button)) return;
  pending_.push_back({Kind::PointerUp, static_cast<std::uint8_t>(button), at});
}

void InputSystem::PushPointerMove(Vector2 at) {
  pending_.push_back({Kind::PointerMove, 0, at});
}

void InputSystem::PushKeyDown(Key key) {
  if (static_cast<std::size_t>(key) >= kKeyCount) return;
  pending_.push_back({Kind::KeyDown, static_cast<std::uint8_t>(key), vec2::zero});
}

void InputSystem::PushKeyUp(Key key) {
  if (static_cast<std::size_t>(key) >= kKeyCount) return;
  pending_.push_back({Kind::KeyUp, static_cast<std::uint8_t>(key), vec2::zero});
}

bool InputSystem::Press(std::uint8_t& flags) {
  if (flags & kHeld) return false;  // auto-repeat, or a second finger on the same button
  flags = static_cast<std::uint8_t>((flags | kDown | kHeld) & ~kInterface);
  return true;
}

bool InputSystem::Release(std::uint8_t& flags) {
  if (!(flags & kHeld)) return false;  // pressed outside the window, or before the engine started
  // The release of a press the interface took belongs to the interface too.
  const bool mine = (flags & kInterface) == 0;
  flags = static_cast<std::uint8_t>((flags | (mine ? kUp : 0)) & ~kHeld);
  return true;
}

void InputSystem::Step(float /*dt*/) {
  // Down and up belong to one frame; held carries over, and so does who holds the pointer.
  for (std::uint8_t& flags : buttons_) flags &= kHeld | kInterface;
  for (std::uint8_t& flags : keys_) flags &= kHeld;
  frameEvents_.clear();  // keeps the capacity
  for (const Event& e : pending_) {
    switch (e.kind) {
      case Kind::PointerDown:
        position_ = e.at;
        if (Press(buttons_[e.code])) {
          frameEvents_.push_back({PointerEvent::Kind::Down, e.code, false, e.at});
        }
        break;
      case Kind::PointerUp: {
        position_ = e.at;
        const bool taken = (buttons_[e.code] & kInterface) != 0;
        if (Release(buttons_[e.code])) {
          frameEvents_.push_back({PointerEvent::Kind::Up, e.code, taken, e.at});
        }
        break;
      }
      case Kind::PointerMove:
        position_ = e.at;
        frameEvents_.push_back({PointerEvent::Kind::Move, 0, false, e.at});
        break;
      case Kind::KeyDown:
        Press(keys_[e.code]);
        break;
      case Kind::KeyUp:
        Release(keys_[e.code]);
        break;
    }
  }
  pending_.clear();  // keeps the capacity
}

bool InputSystem::NeedsFrame() const {
  if (!pending_.empty()) return true;
  for (std::uint8_t flags : buttons_) {
    if (flags & kHeld) return true;
  }
  return false;
}

void InputSystem::TakePointerEvent(std::size_t index) {
  if (index >= frameEvents_.size()) return;
  PointerEvent& taken = frameEvents_[index];
  if (taken.kind == PointerEvent::Kind::Move || taken.taken) return;
  taken.taken = true;
  if (taken.kind == PointerEvent::Kind::Down) {
    // The gesture's release, if it came this frame; otherwise it is still held.
    bool released = false;
    for (std::size_t i = index + 1; i < frameEvents_.size() && !released; ++i) {
      PointerEvent& e = frameEvents_[i];
      if (e.kind == PointerEvent::Kind::Up && e.button == taken.button) {
        e.taken = true;
        released = true;
      }
    }
    if (!released) buttons_[taken.button] |= kInterface;
  }
  ReadGameFlags(taken.button);
}

void InputSystem::ReadGameFlags(std::uint8_t button) {
  std::uint8_t& flags = buttons_[button];
  flags &= static_cast<std::uint8_t>(~(kDown | kUp));
  for (const PointerEvent& e : frameEvents_) {
    if (e.button != button || e.taken || e.kind == PointerEvent::Kind::Move) continue;
    flags |= e.kind == PointerEvent::Kind::Down ? kDown : kUp;
  }
}

void Click(InputSystem& input, Vector2 at) {
  input.PushPointerDown(at);
  input.PushPointerUp(at);
}

}  // namespace engine
