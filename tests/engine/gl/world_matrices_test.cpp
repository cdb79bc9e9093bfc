#include "engine/gl/world_matrices.h"

#include <gtest/gtest.h>

#include <glm/vec4.hpp>

#include "engine/math/quaternion.h"
#include "engine/render/camera.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/expect_near.h"

namespace {

using engine::Vector3;

class WorldMatricesTest : public support::EngineTest {};

// What is drawn at a pixel is what a tap on that pixel picks.
TEST_F(WorldMatricesTest, TheProjectionDrawsEachPointWhereTheCameraPlacesItOnScreen) {
  engine.SetScreenSize(360, 640);
  engine::SceneObject& o = engine::CreateObject("camera");
  o.transform().SetPositionAndRotation({1.0f, 8.0f, -6.0f}, engine::Euler(50.0f, -20.0f, 5.0f));
  auto& camera = o.AddComponent<engine::Camera>();
  camera.fieldOfView = 52.0f;
  camera.nearClipPlane = 0.5f;
  camera.farClipPlane = 80.0f;
  const glm::mat4 viewProjection =
      engine::gl::ProjectionMatrix(camera, 360.0f / 640.0f) * engine::gl::ViewMatrix(camera);

  for (const Vector3 point :
       {Vector3{0, 0, 0}, Vector3{-2, 1, 3}, Vector3{3, -1, 1}, Vector3{0.5f, 2, -1}}) {
    const glm::vec4 clip = viewProjection * glm::vec4(point, 1.0f);
    ASSERT_GT(clip.w, 0.0f);
    const Vector3 ndc = Vector3(clip) / clip.w;
    const Vector3 screen = camera.WorldToScreenPoint(point);
    EXPECT_NEAR((ndc.x * 0.5f + 0.5f) * 360.0f, screen.x, 0.01f);
    EXPECT_NEAR((ndc.y * 0.5f + 0.5f) * 640.0f, screen.y, 0.01f);
    EXPECT_NEAR(clip.w, screen.z, 1e-4f);  // the depth along the view
  }
  // Depth spans the clip planes.
  const Vector3 forward = o.transform().forward();
  const Vector3 eye = o.transform().position();
  const glm::vec4 atNear = viewProjection * glm::vec4(eye + forward * 0.5f, 1.0f);
  const glm::vec4 atFar = viewProjection * glm::vec4(eye + forward * 80.0f, 1.0f);
  EXPECT_NEAR(atNear.z / atNear.w, -1.0f, 1e-4f);
  EXPECT_NEAR(atFar.z / atFar.w, 1.0f, 1e-3f);
}

TEST_F(WorldMatricesTest, AWorldMatrixPlacesPointsAsTheTransformsDoEvenWhenSkewed) {
  engine::SceneObject& parent = engine::CreateObject("parent");
  parent.transform().SetLocalPosition({1.0f, 2.0f, 3.0f});
  parent.transform().SetLocalRotation(engine::Euler(0.0f, 30.0f, 20.0f));
  parent.transform().SetLocalScale({2.0f, 0.5f, 1.0f});
  engine::SceneObject& child = engine::CreateObject("child", &parent.transform());
  child.transform().SetLocalPosition({0.5f, -1.0f, 2.0f});
  child.transform().SetLocalRotation(engine::Euler(45.0f, 0.0f, 10.0f));
  child.transform().SetLocalScale({1.0f, 3.0f, -1.0f});

  const glm::mat4 world = engine::gl::WorldMatrix(child.transform());
  for (const Vector3 local : {Vector3{0, 0, 0}, Vector3{0.5f, 0.5f, 0.5f}, Vector3{-1, 2, 0.3f}}) {
    support::ExpectNear(Vector3(world * glm::vec4(local, 1.0f)),
                        child.transform().TransformPoint(local), 1e-4f);
  }
}

}  // namespace
