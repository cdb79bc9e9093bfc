#pragma once

#include <cstdint>

namespace engine {

// The frame clock. It moves only when the engine ticks, by the delta it is given, so the same
// ticks always give the same times. Game time runs at `timeScale` of the real step (0 holds it);
// the unscaled clock follows every step as it was given.
struct FrameClock {
  double time = 0.0;
  float deltaTime = 0.0f;
  double unscaledTime = 0.0;
  float unscaledDeltaTime = 0.0f;
  float timeScale = 1.0f;
  std::int64_t frameCount = 0;

  void Advance(double dt) {
    const double scaled = dt * static_cast<double>(timeScale);
    time += scaled;
    deltaTime = static_cast<float>(scaled);
    unscaledTime += dt;
    unscaledDeltaTime = static_cast<float>(dt);
    ++frameCount;
  }
};

// Read access to the running engine's clock.
class Time {
 public:
  // Game seconds since the engine started, as of this frame.
  static float time();
  static double timeAsDouble();
  // This frame's step of game time: the real step times the time scale.
  static float deltaTime();
  static float fixedDeltaTime() { return 0.02f; }
  static std::int64_t frameCount();
  // Real seconds, whatever the time scale: what an interface that runs while the game holds
  // (a pause screen) moves by.
  static double unscaledTime();
  static float unscaledDeltaTime();
  // How fast game time runs against real time: 1 by default, 0 holds the game. A change takes
  // effect from the next frame, so every part of one frame sees the same step. Negative or NaN
  // counts as 0.
  static float timeScale();
  static void SetTimeScale(float scale);
};

}  // namespace engine
