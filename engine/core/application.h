#pragma once

namespace engine {

// What the game may ask about the app it runs in. The window system's events reach the game
// through Engine::NotifyPause and Engine::NotifyQuit.
class Application {
 public:
  // True only in a development run; a release build always answers false.
  static bool isEditor();
  static int screenWidth();
  static int screenHeight();
  static bool isPaused();
  // Asks the app to end after this frame.
  static void Quit();
  static bool quitRequested();
  // Something on screen moved in this frame and moves on in the next: the app draws it even when
  // nothing else runs (see Engine::NeedsFrame). Ask again every frame the motion goes on. While
  // game time is held (a time scale of 0) the request is dropped: nothing moving by game time
  // moves.
  static void RequestFrame();
  // Shakes the device for `milliseconds` at `strength` (0 to 1) where the app has installed one
  // (Engine::SetVibrationDevice); elsewhere, quietly nothing.
  static void Vibrate(float strength, int milliseconds);
};

}  // namespace engine
