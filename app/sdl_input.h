#pragma once

#include <SDL.h>

#include <optional>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/math/vector.h"

// The window in its two measures: SDL reports the mouse in window points, the engine wants
// drawable pixels (twice as many each way on a 2x high-DPI screen).
struct WindowMetrics {
  int windowWidth = 1;
  int windowHeight = 1;
  int drawableWidth = 1;
  int drawableHeight = 1;
};

// A point of the window (points, from the top left) in the engine's screen space (drawable
// pixels, from the bottom left, y up).
engine::Vector2 WindowPointToScreen(float x, float y, const WindowMetrics& metrics);
// A touch position (0..1 across the window, from the top left) in the same space.
engine::Vector2 TouchPointToScreen(float x, float y, const WindowMetrics& metrics);
// The engine's key for an SDL key code; nothing for keys the game does not read.
std::optional<engine::Key> KeyForKeycode(SDL_Keycode keycode);

// Turns the window system's events into the engine's input and application events. It knows
// no window: the loop hands it every event with the window's metrics of the moment, so it can be
// tested with events made by hand.
//
// - The mouse's buttons (left, right, middle) are pointer buttons 0, 1 and 2. Mouse events SDL
//   makes up from touches are dropped, and so are touches it makes up from the mouse, so a tap
//   counts once.
// - The first finger down, while none is, is pointer 0 until it lifts; other fingers are ignored.
// - Keys the game reads are passed on; auto-repeats are dropped.
// - The app going to the background or the window losing focus pauses the engine (which saves),
//   coming back or regaining it resumes it; each change is told once. In the background the loop
//   makes no GL call.
// - A quit (closing the window, the system ending the app) is a request the loop reads.
class SdlInput {
 public:
  explicit SdlInput(engine::Engine& engine);

  // Handles one event; true when it asks for a frame (input, a resize, the window shown).
  bool Handle(const SDL_Event& event, const WindowMetrics& metrics);

  bool inBackground() const { return inBackground_; }
  bool quitRequested() const { return quitRequested_; }
  // The window changed size since the last call: read its drawable size again and tell the
  // engine (Engine::SetScreenSize).
  bool TakeResized();

 private:
  bool HandleWindowEvent(const SDL_WindowEvent& event);
  bool HandleTouch(const SDL_TouchFingerEvent& event, const WindowMetrics& metrics);
  void Pause(bool paused);

  engine::Engine& engine_;
  engine::InputSystem& input_;
  std::optional<SDL_FingerID> finger_;
  bool paused_ = false;
  bool inBackground_ = false;
  bool quitRequested_ = false;
  bool resized_ = false;
};
