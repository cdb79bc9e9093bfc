#pragma once

// Window system events made by hand, as SDL would deliver them.
#include <SDL.h>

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

}  // namespace sdl_events
