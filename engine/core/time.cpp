#include "engine/core/time.h"

#include "engine/core/engine.h"

namespace engine {

float Time::time() {
  return static_cast<float>(Engine::current().clock().time);
}
double Time::timeAsDouble() {
  return Engine::current().clock().time;
}
float Time::deltaTime() {
  return Engine::current().clock().deltaTime;
}
std::int64_t Time::frameCount() {
  return Engine::current().clock().frameCount;
}
double Time::unscaledTime() {
  return Engine::current().clock().unscaledTime;
}
float Time::unscaledDeltaTime() {
  return Engine::current().clock().unscaledDeltaTime;
}
float Time::timeScale() {
  return Engine::current().clock().timeScale;
}
void Time::SetTimeScale(float scale) {
  Engine::current().SetTimeScale(scale);
}

}  // namespace engine
