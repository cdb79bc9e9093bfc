#include "app/sdl_vibration.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>

SdlVibration::SdlVibration() {
  hapticStarted_ = SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0;
  if (hapticStarted_) {
    for (int i = 0; i < SDL_NumHaptics() && !haptic_; ++i) {
      SDL_Haptic* h = SDL_HapticOpen(i);
      if (!h) continue;
      if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
        haptic_ = h;
      } else {
        SDL_HapticClose(h);
      }
    }
  }
  if (haptic_) return;
  controllersStarted_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!controllersStarted_) return;
  for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i) {
    if (SDL_IsGameController(i) != SDL_TRUE) continue;
    SDL_GameController* c = SDL_GameControllerOpen(i);
    if (!c) continue;
    if (SDL_GameControllerHasRumble(c) == SDL_TRUE) {
      controller_ = c;
    } else {
      SDL_GameControllerClose(c);
    }
  }
}

SdlVibration::~SdlVibration() {
  if (haptic_) SDL_HapticClose(haptic_);
  if (controller_) SDL_GameControllerClose(controller_);
  if (controllersStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  if (hapticStarted_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void SdlVibration::Rumble(float strength, int milliseconds) {
  const float s = std::clamp(strength, 0.0f, 1.0f);
  const auto length = static_cast<Uint32>(std::max(milliseconds, 0));
  // A device that has gone away answers with an error, which changes nothing for the game.
  if (haptic_) {
    SDL_HapticRumblePlay(haptic_, s, length);
  } else if (controller_) {
    const auto motor = static_cast<Uint16>(s * 65535.0f);
    SDL_GameControllerRumble(controller_, motor, motor, length);
  }
}
