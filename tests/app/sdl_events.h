#pragma once

// Window system events made by hand, as SDL would deliver them.
#include <SDL.h>

#include "app/sdl_input.h"
#include "engine/math/vector.h"

namespace sdl_events {

inline SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.type = type;
  e.button.which = which;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// Where the window system reports a point of the drawn frame (drawable pixels from the bottom
// left): in window points from the top left, the inverse of WindowPointToScreen.
struct WindowPoint {
  int x = 0;
  int y = 0;
};
inline WindowPoint WindowPointOf(engine::Vector2 screen, const WindowMetrics& m) {
  const float across = static_cast<float>(m.windowWidth) / static_cast<float>(m.drawableWidth);
  const float down = static_cast<float>(m.windowHeight) / static_cast<float>(m.drawableHeight);
  return {static_cast<int>(screen.x * across),
          static_cast<int>((static_cast<float>(m.drawableHeight) - screen.y) * down)};
}

}  // namespace sdl_events
