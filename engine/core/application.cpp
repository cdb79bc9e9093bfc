#include "engine/core/application.h"

#include "engine/core/engine.h"
#include "engine/core/vibration.h"

namespace engine {

bool Application::isEditor() {
  return Engine::current().isEditor();
}
int Application::screenWidth() {
  return Engine::current().screenWidth();
}
int Application::screenHeight() {
  return Engine::current().screenHeight();
}
bool Application::isPaused() {
  return Engine::current().isPaused();
}
void Application::Quit() {
  Engine::current().RequestQuit();
}
bool Application::quitRequested() {
  return Engine::current().quitRequested();
}
void Application::RequestFrame() {
  Engine& engine = Engine::current();
  // What moves in its own Update moves by game time: held, it stands still and needs no frame.
  if (engine.clock().timeScale <= 0.0f) return;
  engine.RequestFrame();
}
void Application::Vibrate(float strength, int milliseconds) {
  VibrationDevice* device = Engine::current().vibrationDevice();
  if (!device || milliseconds <= 0 || !(strength > 0.0f)) return;
  device->Rumble(strength < 1.0f ? strength : 1.0f, milliseconds);
}

}  // namespace engine
