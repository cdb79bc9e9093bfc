// The game's own moving parts keep the app drawing while they move, and only then.
#include <gtest/gtest.h>

#include "engine/math/quaternion.h"
#include "engine/render/camera.h"
#include "engine/tween/tween_service.h"
#include "game/presentation/camera_controller.h"
#include "game/presentation/rotator.h"
#include "game/presentation/wave_movement.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/expect_near.h"

namespace {

using engine::SceneObject;
using engine::Vector3;

class GameFramesOnDemandTest : public support::EngineTest {
 protected:
  // Ticks while the engine needs a frame, at most `limit` times; how many it took.
  int TickWhileNeeded(int limit = 2000) {
    int frames = 0;
    while (engine.NeedsFrame() && frames < limit) {
      Tick();
      ++frames;
    }
    return frames;
  }

  // The level scene's rig: a camera below it, the pace it has there.
  CameraController& MakeCamera(bool smoothDamp) {
    SceneObject& rig = engine::CreateObject("CameraRig");
    engine::CreateObject("Camera", &rig.transform()).AddComponent<engine::Camera>();
    auto& controller = rig.AddComponent<CameraController>();
    controller.followSpeed = 4.0f;
    controller.lookAtSpeed = 6.0f;
    controller.useSmoothDamp = smoothDamp;
    controller.smoothTime = 0.5f;
    controller.offset = {0.0f, 3.0f, -6.0f};
    return controller;
  }
};

class CameraSettling : public GameFramesOnDemandTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CameraSettling, TheCameraKeepsTheAppDrawingUntilItHasCaughtUpWithItsTarget) {
  CameraController& camera = MakeCamera(GetParam());
  SceneObject& target = engine::CreateObject("Target");
  target.transform().SetPosition({0.0f, 0.0f, 10.0f});
  camera.target = target;
  // Over a second of approach: far more frames than the frame after a needed one.
  const int approach = TickWhileNeeded();
  EXPECT_GT(approach, 60);
  EXPECT_LT(approach, 2000);
  support::ExpectNear(camera.transform().position(), Vector3{0.0f, 3.0f, 4.0f}, 1e-2f);
  Tick(10);
  EXPECT_FALSE(engine.NeedsFrame());

  // The target slides away in a quick tween; the camera follows long after the tween is over.
  engine::Tweens().MoveX(target.transform(), 8.0f, 0.1f);
  const int follow = TickWhileNeeded();
  EXPECT_GT(follow, 30);
  EXPECT_LT(follow, 2000);
  support::ExpectNear(camera.transform().position(), Vector3{8.0f, 3.0f, 4.0f}, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Pace, CameraSettling, ::testing::Values(false, true),
                         [](const auto& p) { return p.param ? "Spring" : "Share"; });

TEST_F(GameFramesOnDemandTest, ACameraWithoutATargetNeedsNoFrames) {
  MakeCamera(false);
  EXPECT_LE(TickWhileNeeded(), 2);
  EXPECT_FALSE(engine.NeedsFrame());
}

TEST_F(GameFramesOnDemandTest, DecorationsThatSpinOrBobNeedEveryFrameWhileTheyAreOn) {
  SceneObject& rays = engine::CreateObject("Rays");
  rays.AddComponent<Rotator>().rotationAxis = {0, 0, 1};
  EXPECT_EQ(TickWhileNeeded(300), 300);
  rays.SetActive(false);
  EXPECT_LE(TickWhileNeeded(), 2);

  SceneObject& arrow = engine::CreateObject("Arrow");
  auto& bob = arrow.AddComponent<WaveMovement>();
  bob.offsetVector = {0, 1, 0};
  EXPECT_EQ(TickWhileNeeded(300), 300);
  arrow.SetActive(false);
  EXPECT_LE(TickWhileNeeded(), 2);
}

}  // namespace
