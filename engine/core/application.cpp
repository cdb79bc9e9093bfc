#include "engine/core/application.h"

#include "engine/core/engine.h"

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
  Engine::current().RequestFrame();
}

}  // namespace engine
