#include "engine/render/camera.h"

#include <cmath>

#include "engine/core/application.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/math/scalar.h"
#include "engine/render/render_world.h"

namespace engine {
namespace {
Vector2 ScreenSize() {
  return {static_cast<float>(std::max(Application::screenWidth(), 1)),
          static_cast<float>(std::max(Application::screenHeight(), 1))};
}
}  // namespace

void Camera::OnEnable() {
  RenderWorld& world = RenderWorld::Of(Engine::current());
  RenderWorld::Add(world.cameras_, *this);
}

void Camera::OnDisable() {
  RenderWorld& world = RenderWorld::Of(Engine::current());
  RenderWorld::Remove(world.cameras_, *this);
}

float Camera::aspect() const {
  const Vector2 size = ScreenSize();
  return size.x / size.y;
}

Ray Camera::ScreenPointToRay(Vector2 screenPoint) const {
  const Vector2 size = ScreenSize();
  const float tanHalf = std::tan(fieldOfView * 0.5f * kDegToRad);
  const float x = (2.0f * screenPoint.x / size.x - 1.0f) * tanHalf * aspect();
  const float y = (2.0f * screenPoint.y / size.y - 1.0f) * tanHalf;
  const Vector3 local{x, y, 1.0f};
  const Quaternion rotation = transform().rotation();
  return Ray(transform().position() + rotation * (local * nearClipPlane), rotation * local);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  const Vector2 size = ScreenSize();
  const Vector3 local = Inverse(transform().rotation()) * (world - transform().position());
  const float tanHalf = std::tan(fieldOfView * 0.5f * kDegToRad);
  if (local.z == 0.0f) return {size.x * 0.5f, size.y * 0.5f, 0.0f};
  const float x = local.x / (local.z * tanHalf * aspect());
  const float y = local.y / (local.z * tanHalf);
  return {(x + 1.0f) * 0.5f * size.x, (y + 1.0f) * 0.5f * size.y, local.z};
}

}  // namespace engine
