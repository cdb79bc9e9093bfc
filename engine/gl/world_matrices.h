#pragma once

#include <glm/mat4x4.hpp>

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace engine::gl {

// Local to world through every parent: translation, rotation and scale of each, so a rotated
// parent that scales unevenly skews its children exactly as the transforms say.
glm::mat4 WorldMatrix(const Transform& transform);

// World to the camera's own axes (x right, y up, z forward); the transform's scale is ignored.
glm::mat4 ViewMatrix(const Camera& camera);

// The camera's axes to clip space, for a drawable of `aspect` (width over height): depth runs
// from -1 at the near plane to 1 at the far one, and the picture is the one
// Camera::WorldToScreenPoint describes.
glm::mat4 ProjectionMatrix(const Camera& camera, float aspect);

}  // namespace engine::gl
