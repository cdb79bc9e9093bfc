#include "game/presentation/turn_arrow.h"

#include <gtest/gtest.h>

#include "tests/support/expect_near.h"

#include <cmath>

#include "engine/math/quaternion.h"
#include "engine/math/scalar.h"
#include "engine/tween/ease.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::AngleAxis;
using engine::Ease;
using engine::SceneObject;
using engine::Vector3;

using support::ExpectNear;

// The heading of a horizontal forward, in degrees: AngleAxis(a, up) heads at a.
float Heading(Vector3 forward) {
  return std::atan2(forward.x, forward.z) * engine::kRadToDeg;
}

class TurnArrowTest : public support::EngineTest {
 protected:
  // Lying on its side, so that its own up is not the world's: a spin about its own axis would
  // tip its forward out of the table's plane.
  TurnArrow& MakeArrow() {
    SceneObject& arrow = engine::CreateObject("TurnArrow");
    arrow.transform().SetPositionAndRotation(
        {2, 0.5f, -1},
        AngleAxis(30.0f, engine::vec3::up) * AngleAxis(90.0f, engine::vec3::forward));
    return arrow.AddComponent<TurnArrow>();
  }

  // Steps frames, adding up the heading's change frame by frame (each well under half a turn),
  // so whole turns count.
  float Spin(TurnArrow& arrow, int frames) {
    float turned = 0.0f;
    for (int i = 0; i < frames; ++i) {
      const float before = Heading(arrow.transform().forward());
      Tick();
      const Vector3 forward = arrow.transform().forward();
      EXPECT_NEAR(forward.y, 0.0f, 1e-4f);
      turned += std::remainder(Heading(forward) - before, 360.0f);
    }
    return turned;
  }
};

TEST_F(TurnArrowTest, TheNewestArrowIsTheInstance) {
  TurnArrow& first = MakeArrow();
  EXPECT_EQ(TurnArrow::Instance, &first);
  TurnArrow& second = MakeArrow();
  EXPECT_EQ(TurnArrow::Instance, &second);
}

TEST_F(TurnArrowTest, SpinsWholeAndHalfTurnsAboutTheWorldUpWhateverTheEase) {
  struct Case {
    Ease ease;
    bool towardsPlayer;
    float degrees;
  };
  const Case cases[] = {
      {Ease::OutCubic, true, 1260.0f}, {Ease::OutCubic, false, 1080.0f},
      {Ease::Linear, true, 1260.0f},   {Ease::InOutSine, false, 1080.0f},
      {Ease::OutBack, true, 1260.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << engine::EaseName(c.ease) << " " << c.degrees);
    TurnArrow& arrow = MakeArrow();
    arrow.tweenType = c.ease;
    const Vector3 start = arrow.transform().forward();
    const engine::Tween spin = arrow.PlayRotationAnim(c.towardsPlayer, 3.0f);
    EXPECT_TRUE(spin.isActive());

    // Half the time: the ease's share of the turn, however many turns that is.
    const float halfway = Spin(arrow, 90);
    EXPECT_NEAR(halfway, c.degrees * engine::Evaluate(c.ease, 0.5f), 0.5f);
    const float total = halfway + Spin(arrow, 91);
    EXPECT_NEAR(total, c.degrees, 0.01f);
    EXPECT_FALSE(spin.isActive());
    ExpectNear(arrow.transform().forward(), c.towardsPlayer ? -start : start);
    ExpectNear(arrow.transform().position(), {2, 0.5f, -1}, 0.0f);
  }
}

TEST_F(TurnArrowTest, HideSlidesTheArrowOffAndSwitchesItOff) {
  TurnArrow& arrow = MakeArrow();
  arrow.Hide();
  Tick(15);
  // InCirc at half time is 1 - sqrt(3/4) = 0.134 of the way from x = 2 to x = -10.
  EXPECT_NEAR(arrow.transform().position().x, 2.0f - 12.0f * 0.134f, 0.02f);
  EXPECT_TRUE(arrow.sceneObject().activeSelf());
  Tick(16);
  EXPECT_FALSE(arrow.sceneObject().activeSelf());
  ExpectNear(arrow.transform().position(), {-10, 0.5f, -1}, 0.0f);

  // An arrow destroyed while it slides away takes its tween with it.
  TurnArrow& other = MakeArrow();
  other.Hide();
  Tick(10);
  engine::Destroy(other.sceneObject());
  Tick(30);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

}  // namespace
