/*
 * Checks that a wave swings its object about its starting local position, along the offset times
 * the amplitude times the sine of frequency times game time. MakeWave builds the object with a
 * test's settings, ticks of one sixtieth of a second move the clock on, and the position is then
 * compared with that formula. Zero and non-finite settings must leave the object where it started.
 */
#include "game/presentation/wave_movement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "engine/core/time.h"
#include "engine/math/quaternion.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/expect_near.h"

namespace {

using engine::SceneObject;
using engine::Vector3;
using support::ExpectNear;

class WaveMovementTest : public support::EngineTest {
 protected:
  WaveMovement& MakeWave(Vector3 start, Vector3 offset, float amplitude, float frequency,
                         engine::Transform* parent = nullptr) {
    SceneObject& object = engine::CreateObject("Arrow", parent);
    // The position goes in before the component is added, because the wave has its centre from it
    // before the first frame runs.
    object.transform().SetLocalPosition(start);
    auto& wave = object.AddComponent<WaveMovement>();
    wave.offsetVector = offset;
    wave.amplitude = amplitude;
    wave.frequency = frequency;
    return wave;
  }
};

TEST_F(WaveMovementTest, StartsAtItsHeightAndPeaksHalfAUnitUpAtAQuarterOfPi) {
  const Vector3 start{1, 2, 3};
  WaveMovement& wave = MakeWave(start, {0, 1, 0}, 0.5f, 2.0f);
  engine::Transform& t = wave.transform();
  ExpectNear(wave.originalLocalPos, start);
  // π/4 s is 47.1 frames; the peak is flat there, so a frame either way is within 0.5 mm.
  float highest = -1.0f;
  int highestFrame = 0;
  // Frame 94 is at 1.5667 s, where 0.5 * sin(2 * 1.5667) is about 0.004, well inside the 0.02
  // allowed for the end height.
  for (int frame = 1; frame <= 94; ++frame) {
    Tick();
    const Vector3 p = t.localPosition();
    EXPECT_NEAR(p.x, 1.0f, 1e-6f);
    EXPECT_NEAR(p.z, 3.0f, 1e-6f);
    if (p.y - start.y > highest) {
      highest = p.y - start.y;
      highestFrame = frame;
    }
  }
  EXPECT_NEAR(highest, 0.5f, 5e-4f);
  EXPECT_NEAR(highestFrame, 47, 1);
  // Half a period (π/2 s, about 94 frames) brings it back to the start height.
  EXPECT_NEAR(t.localPosition().y, start.y, 0.02f);
}

TEST_F(WaveMovementTest, FollowsTheGameClockNotItsOwnAge) {
  Tick(30);
  WaveMovement& late = MakeWave({0, 0, 0}, {0, 0, 2}, 1.0f, 3.0f);
  Tick();
  // A wave timed from its own creation would be at its centre after one frame.
  const double t = engine::Time::timeAsDouble();
  EXPECT_NEAR(late.transform().localPosition().z, 2.0 * std::sin(3.0 * t), 1e-5);
  // After 31 frames the formula gives 2 * sin(1.55), about 2.0; a wave timed from its creation
  // would give 2 * sin(0.05), about 0.1. The bound of 1 tells them apart.
  EXPECT_GT(late.transform().localPosition().z, 1.0f);
}

TEST_F(WaveMovementTest, MovesInTheParentsSpace) {
  SceneObject& parent = engine::CreateObject("Parent");
  parent.transform().SetRotation(engine::AngleAxis(90.0f, engine::vec3::up));
  WaveMovement& wave = MakeWave({0, 0, 0}, {0, 0, 1}, 1.0f, 1.0f, &parent.transform());
  // sin(t) is 1 at π/2 s: frame 94 (1.5667 s) is within 0.01 % of it.
  Tick(94);
  ExpectNear(wave.transform().localPosition(), {0, 0, 1}, 1e-3f);
  // The parent's forward is the world's right.
  ExpectNear(wave.transform().position(), {1, 0, 0}, 1e-3f);
}

TEST_F(WaveMovementTest, AZeroOffsetOrAmplitudeKeepsItStill) {
  WaveMovement& noOffset = MakeWave({4, 5, 6}, {0, 0, 0}, 1.0f, 1.0f);
  WaveMovement& noAmplitude = MakeWave({4, 5, 6}, {1, 1, 1}, 0.0f, 1.0f);
  Tick(20);
  // The displacement is exactly zero, so the comparison needs no tolerance.
  EXPECT_EQ(noOffset.transform().localPosition(), (Vector3{4, 5, 6}));
  EXPECT_EQ(noAmplitude.transform().localPosition(), (Vector3{4, 5, 6}));
}

TEST_F(WaveMovementTest, ASettingThatIsNotANumberHoldsTheCentreWithOneWarning) {
  constexpr float nan = std::numeric_limits<float>::quiet_NaN();
  constexpr float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    Vector3 offset;
    float amplitude;
    float frequency;
  };
  const Case cases[] = {
      {"amplitude NaN", {0, 1, 0}, nan, 1.0f},      {"frequency NaN", {0, 1, 0}, 1.0f, nan},
      {"frequency infinite", {0, 1, 0}, 1.0f, inf}, {"offset NaN", {nan, 0, 0}, 1.0f, 1.0f},
      {"amplitude infinite", {0, 1, 0}, inf, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, so the count below is of this case's warnings: one in ten frames, not
    // one a frame.
    log.Clear();
    WaveMovement& wave = MakeWave({1, 1, 1}, c.offset, c.amplitude, c.frequency);
    Tick(10);
    EXPECT_EQ(wave.transform().localPosition(), (Vector3{1, 1, 1}));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "WaveMovement on 'Arrow'"), 1u);
    // The next case's object is also called 'Arrow', so this one must not live on and add to its
    // count.
    engine::Destroy(wave.sceneObject());
  }
}

}  // namespace
