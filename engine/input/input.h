#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/math/vector.h"

namespace engine {

// The keys the game reads. The app maps the window system's key codes onto these.
enum class Key : std::uint8_t {
  // clang-format off
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  // clang-format on
  Escape,
  Space,
  Return,
  Backspace,
  Tab,
  Up,
  Down,
  Left,
  Right,
  Shift,  // either shift key: held, it turns Tab back
};
inline constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Shift) + 1;

// Pointer buttons: 0 is the primary pointer (the left mouse button, or a touch on a phone),
// 1 the secondary (right) button, 2 the middle one.
inline constexpr int kPointerButtonCount = 3;

// What the player did this frame, read from the running engine's InputSystem. The state is
// taken at step 1 of the frame and holds still until the next frame, so every component sees
// the same answers. Throws std::logic_error when no engine runs.
class Input {
 public:
  // Pressed during the frame's events. A press and a release within one frame give both
  // GetMouseButtonDown and GetMouseButtonUp for that frame.
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  // Held down once the frame's events are applied. Buttons outside 0..2 read false.
  static bool GetMouseButton(int button);

  // In screen pixels with the origin at the bottom left of the screen and y up, the same space
  // as Camera::ScreenPointToRay. The last pointer event's position; it stays put between events.
  static Vector2 mousePosition();

  static bool GetKeyDown(Key key);
  static bool GetKeyUp(Key key);
  static bool GetKey(Key key);
};

}  // namespace engine
