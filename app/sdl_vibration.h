#pragma once

#include "engine/core/vibration.h"

struct _SDL_Haptic;
struct _SDL_GameController;

// The device's vibration through SDL: a phone's motor or a haptic device where the system
// offers one, else the first game controller that can rumble. With neither it does nothing,
// quietly, as on most desktops.
class SdlVibration final : public engine::VibrationDevice {
 public:
  SdlVibration();
  ~SdlVibration() override;
  SdlVibration(const SdlVibration&) = delete;
  SdlVibration& operator=(const SdlVibration&) = delete;

  // Whether anything was found to shake.
  bool available() const { return haptic_ != nullptr || controller_ != nullptr; }
  void Rumble(float strength, int milliseconds) override;

 private:
  _SDL_Haptic* haptic_ = nullptr;
  _SDL_GameController* controller_ = nullptr;
  bool hapticStarted_ = false;
  bool controllersStarted_ = false;
};
