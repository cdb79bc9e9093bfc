#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/math/vector.h"

namespace engine {

// The engine's input module, stepped first in the frame (FramePhase::Input). The window
// system, a test or a bot queues events between frames; the step turns the queue into the
// frame's state, which the Input facade reads. Events queued during a frame wait for the next
// one. The queue keeps its capacity, so a steady stream of events allocates nothing.
//
// A press of a button or key that is already held is ignored (keyboard auto-repeat), and so is
// a release of one that is not held (a press that began outside the window).
//
// The interface sees the pointer first: the event system, stepped right after this module, reads
// the frame's pointer events and takes those that land on it (TakePointerEvent). The state the
// game reads (buttonDown and the rest, and so the Input facade) leaves taken events out, so a tap
// on a button never also reaches the board.
class InputSystem final : public EngineModule, public FrameService {
 public:
  // A press, release or move of the pointer, as this frame's step applied it. Presses and
  // releases the rules above ignore are left out.
  struct PointerEvent {
    enum class Kind : std::uint8_t { Down, Up, Move };
    Kind kind;
    std::uint8_t button;  // 0 for a move
    bool taken;           // by the interface: the game's reads do not see it
    Vector2 at;
  };

  explicit InputSystem(Engine& engine);
  ~InputSystem() override;
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;

  // Positions are in screen pixels from the bottom left (see Input::mousePosition). A button
  // outside 0..kPointerButtonCount - 1 is refused with a warning.
  void PushPointerDown(Vector2 at, int button = 0);
  void PushPointerUp(Vector2 at, int button = 0);
  void PushPointerMove(Vector2 at);
  void PushKeyDown(Key key);
  void PushKeyUp(Key key);

  // This frame's state, as the game sees it: a press or release the interface took does not
  // count, and neither does holding a press it took.
  bool buttonDown(int button) const { return Read(buttons_, button, kDown); }
  bool buttonUp(int button) const { return Read(buttons_, button, kUp); }
  bool buttonHeld(int button) const {
    return Read(buttons_, button, kHeld) && !Read(buttons_, button, kInterface);
  }
  Vector2 pointerPosition() const { return position_; }
  bool keyDown(Key key) const { return Read(keys_, static_cast<int>(key), kDown); }
  bool keyUp(Key key) const { return Read(keys_, static_cast<int>(key), kUp); }
  bool keyHeld(Key key) const { return Read(keys_, static_cast<int>(key), kHeld); }

  // Events waiting for the next step.
  std::size_t pendingCount() const { return pending_.size(); }

  // This frame's pointer events in the order they happened.
  std::span<const PointerEvent> pointerEvents() const { return frameEvents_; }
  // The interface takes the press or release at `index` of pointerEvents(). A press takes its
  // whole gesture: the release that ends it, in this frame or a later one, is taken too, and the
  // button does not read as held in between. Moves and out-of-range indices are ignored.
  void TakePointerEvent(std::size_t index);

  void Step(float dt) override;

  // Queued events, and a held pointer button (a drag the game may follow), need a frame.
  bool NeedsFrame() const override;

 private:
  enum class Kind : std::uint8_t { PointerDown, PointerUp, PointerMove, KeyDown, KeyUp };
  struct Event {
    Kind kind;
    std::uint8_t code;  // the button or the key
    Vector2 at;
  };

  // One byte of flags per button or key.
  static constexpr std::uint8_t kDown = 1;
  static constexpr std::uint8_t kUp = 2;
  static constexpr std::uint8_t kHeld = 4;
  // The press being held (or the last one) was taken by the interface.
  static constexpr std::uint8_t kInterface = 8;

  template <std::size_t N>
  static bool Read(const std::array<std::uint8_t, N>& flags, int index, std::uint8_t flag) {
    if (index < 0 || static_cast<std::size_t>(index) >= N) return false;
    return (flags[static_cast<std::size_t>(index)] & flag) != 0;
  }
  static bool Press(std::uint8_t& flags);
  static bool Release(std::uint8_t& flags);
  bool ValidButton(int button) const;
  // Sets the button's down and up flags again from the events not taken.
  void ReadGameFlags(std::uint8_t button);

  Engine& engine_;
  std::vector<Event> pending_;
  std::vector<PointerEvent> frameEvents_;
  std::array<std::uint8_t, kPointerButtonCount> buttons_{};
  std::array<std::uint8_t, kKeyCount> keys_{};
  Vector2 position_{0.0f, 0.0f};
};

// The running engine's input module.
InputSystem& Inputs();

// A tap at `at`: a press and a release of the primary pointer, both counting in the next frame.
// For tests and bots.
void Click(InputSystem& input, Vector2 at);

}  // namespace engine
