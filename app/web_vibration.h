#pragma once

#include "engine/core/vibration.h"

// The device's vibration in a browser: navigator.vibrate where the browser has it (phones);
// elsewhere nothing, quietly. A browser knows no strength, only a length.
class WebVibration final : public engine::VibrationDevice {
 public:
  void Rumble(float strength, int milliseconds) override;
};
