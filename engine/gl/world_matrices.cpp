#include "engine/gl/world_matrices.h"

#include <algorithm>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/transform.h"
#include "engine/math/scalar.h"
#include "engine/render/camera.h"

namespace engine::gl {

glm::mat4 WorldMatrix(const Transform& transform) {
  glm::mat4 local = glm::translate(glm::mat4(1.0f), transform.localPosition()) *
                    glm::mat4_cast(transform.localRotation());
  local = glm::scale(local, transform.localScale());
  const Transform* parent = transform.parent();
  return parent ? WorldMatrix(*parent) * local : local;
}

glm::mat4 ViewMatrix(const Camera& camera) {
  const Transform& t = camera.transform();
  const glm::mat4 placed =
      glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
  return glm::inverse(placed);
}

glm::mat4 ProjectionMatrix(const Camera& camera, float aspect) {
  // Settings no camera can have are held to the nearest usable ones, so a bad value draws a
  // strange picture instead of none.
  const float fov = std::clamp(camera.fieldOfView, 0.01f, 179.0f);
  const float nearPlane = std::max(camera.nearClipPlane, 1e-4f);
  const float farPlane = std::max(camera.farClipPlane, nearPlane * 1.001f);
  const float ratio = aspect > 0.0f ? aspect : 1.0f;
  return glm::perspectiveLH_NO(fov * kDegToRad, ratio, nearPlane, farPlane);
}

}  // namespace engine::gl
