#pragma once

namespace engine {

// Something the device can shake with: a phone's motor or a game controller's rumble. The app
// installs one where the device has it (Engine::SetVibrationDevice); without one a vibration does
// nothing.
class VibrationDevice {
 public:
  virtual ~VibrationDevice() = default;
  // `strength` from 0 to 1, for `milliseconds`.
  virtual void Rumble(float strength, int milliseconds) = 0;
};

}  // namespace engine
