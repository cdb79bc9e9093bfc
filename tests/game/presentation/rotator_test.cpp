#include "game/presentation/rotator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/math/quaternion.h"
#include "engine/math/scalar.h"
#include "engine/render/sprite_renderer.h"
#include "game/util/geometry_helpers.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/expect_near.h"

namespace {

using engine::AngleAxis;
using engine::Quaternion;
using engine::SceneObject;
using engine::Vector3;
using support::ExpectNear;

const engine::Sprite kRays{"rays", engine::FileImage{"rays.png"}};

// Degrees turned between two rotations, 0..180.
float Turned(Quaternion from, Quaternion to) {
  return engine::Angle(from, to);
}

class RotatorTest : public support::EngineTest {
 protected:
  Rotator& MakeRotator(Vector3 axis, bool aroundBounds = false) {
    SceneObject& object = engine::CreateObject("Rays");
    auto& rotator = object.AddComponent<Rotator>();
    rotator.rotationAxis = axis;
    rotator.rotateAroundBoundsCenter = aroundBounds;
    return rotator;
  }
};

TEST_F(RotatorTest, TurnsOnceASecondAboutItsOwnUpAtTheDefaultSpeed) {
  Rotator& rotator = MakeRotator({0, 1, 0});
  EXPECT_EQ(rotator.rotationSpeed, 360.0f);
  engine::Transform& t = rotator.transform();
  // Tipped over, so that its own up is not the world's.
  const Quaternion start = AngleAxis(50.0f, engine::vec3::right);
  t.SetRotation(start);
  const Vector3 up = t.up();
  for (int frame = 1; frame <= 15; ++frame) {
    Tick();
    ExpectNear(t.up(), up);
  }
  // A quarter second is a quarter turn, clockwise seen from the tip of its up axis.
  EXPECT_NEAR(Turned(start, t.rotation()), 90.0f, 0.01f);
  ExpectNear(t.forward(), start * engine::vec3::right);
  Tick(45);
  EXPECT_NEAR(Turned(start, t.rotation()), 0.0f, 0.05f);
  ExpectNear(t.position(), {0, 0, 0});
}

TEST_F(RotatorTest, EachAxisFactorScalesItsOwnRate) {
  struct Case {
    Vector3 axis;
    float speed;
    int frames;
    Quaternion expected;
  };
  const Case cases[] = {
      // Twice the rate: half a turn in a quarter second.
      {{0, 2, 0}, 360.0f, 15, AngleAxis(180.0f, engine::vec3::up)},
      {{1, 0, 0}, 90.0f, 60, AngleAxis(90.0f, engine::vec3::right)},
      {{0, 0, -1}, 180.0f, 30, AngleAxis(-90.0f, engine::vec3::forward)},
      {{0, 1, 0}, -360.0f, 15, AngleAxis(-90.0f, engine::vec3::up)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.axis.x << "," << c.axis.y << "," << c.axis.z << " at " << c.speed);
    Rotator& rotator = MakeRotator(c.axis);
    rotator.rotationSpeed = c.speed;
    Tick(c.frames);
    EXPECT_NEAR(Turned(rotator.transform().localRotation(), c.expected), 0.0f, 0.05f);
    engine::Destroy(rotator.sceneObject());
  }
}

TEST_F(RotatorTest, SpinsAboutTheCentreOfWhatItDraws) {
  // A picture drawn to the right of the pivot, and large enough that the pivot stays inside it
  // at any angle: the box's centre is always the picture's, and the pivot circles it.
  Rotator& rotator = MakeRotator({0, 0, 1}, true);
  engine::Transform& t = rotator.transform();
  SceneObject& picture = engine::CreateObject("Picture", &t);
  picture.transform().SetLocalPosition({2, 0, 0});
  auto& sprite = picture.AddComponent<engine::SpriteRenderer>();
  sprite.sprite = &kRays;
  sprite.size = {8, 8};
  Tick();
  ExpectNear(rotator.b.center, {2, 0, 0});
  ExpectNear(rotator.b.extents, {4, 4, 0});
  ExpectNear(t.position(),
             Vector3{2, 0, 0} + AngleAxis(6.0f, engine::vec3::forward) * Vector3{-2, 0, 0});
  // Half a second: half a turn, the pivot on the far side.
  Tick(29);
  ExpectNear(t.position(), {4, 0, 0}, 1e-3f);
  ExpectNear(picture.transform().position(), {2, 0, 0}, 1e-3f);
  EXPECT_NEAR(Turned(engine::Identity(), t.rotation()), 180.0f, 0.05f);
}

TEST_F(RotatorTest, TheCentreFollowsAPartThatMovesOrGrows) {
  Rotator& rotator = MakeRotator({0, 1, 0}, true);
  engine::Transform& t = rotator.transform();
  SceneObject& part = engine::CreateObject("Part", &t);
  part.transform().SetLocalPosition({0, 0, 2});
  Tick();
  ExpectNear(rotator.b.center, {0, 0, 1}, 1e-2f);

  struct Change {
    const char* name;
    Vector3 localPosition;
    float size;
  };
  const Change changes[] = {{"moves", {0, 0, 6}, 0.0f}, {"grows", {0, 0, 6}, 4.0f}};
  auto& sprite = part.AddComponent<engine::SpriteRenderer>();
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    part.transform().SetLocalPosition(c.localPosition);
    sprite.sprite = c.size > 0.0f ? &kRays : nullptr;
    sprite.size = {c.size, c.size};
    const engine::Bounds before = ExtensionMethods::GetRendererBounds(t);
    const Vector3 pivot = t.position();
    const Vector3 axis = t.up();
    Tick();
    // This frame's box, and a turn about its centre.
    ExpectNear(rotator.b.center, before.center);
    ExpectNear(rotator.b.extents, before.extents);
    ExpectNear(t.position(), before.center + AngleAxis(6.0f, axis) * (pivot - before.center));
  }
}

TEST_F(RotatorTest, AboutTheBoundsTheAxisIsADirectionInItsOwnSpace) {
  // Laid flat: its own forward is the world's down.
  Rotator& rotator = MakeRotator({0, 0, 5}, true);
  engine::Transform& t = rotator.transform();
  t.SetRotation(AngleAxis(90.0f, engine::vec3::right));
  SceneObject& part = engine::CreateObject("Part", &t);
  part.transform().SetPosition({2, 0, 0});
  Tick(15);
  // A quarter turn a quarter second whatever the axis length, about a vertical line through the
  // box's middle, so everything stays at height 0.
  EXPECT_NEAR(Turned(AngleAxis(90.0f, engine::vec3::right), t.rotation()), 90.0f, 0.05f);
  EXPECT_NEAR(t.position().y, 0.0f, 1e-4f);
  EXPECT_NEAR(part.transform().position().y, 0.0f, 1e-4f);
}

TEST_F(RotatorTest, ASettingThatIsNotANumberHoldsStillWithOneWarning) {
  constexpr float nan = std::numeric_limits<float>::quiet_NaN();
  constexpr float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    Vector3 axis;
    float speed;
    bool aroundBounds;
  };
  const Case cases[] = {
      {"speed NaN", {0, 1, 0}, nan, false},
      {"speed infinite", {0, 1, 0}, inf, false},
      {"axis NaN", {nan, 1, 0}, 360.0f, false},
      {"speed NaN about the bounds", {0, 1, 0}, nan, true},
      {"axis infinite about the bounds", {0, inf, 0}, 360.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.Clear();
    Rotator& rotator = MakeRotator(c.axis, c.aroundBounds);
    rotator.rotationSpeed = c.speed;
    rotator.transform().SetPosition({1, 2, 3});
    Tick(10);
    EXPECT_EQ(rotator.transform().localRotation(), engine::Identity());
    EXPECT_EQ(rotator.transform().position(), (Vector3{1, 2, 3}));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Rotator on 'Rays'"), 1u);
    engine::Destroy(rotator.sceneObject());
  }
}

TEST_F(RotatorTest, AZeroAxisDoesNotTurn) {
  Rotator& pivot = MakeRotator({0, 0, 0});
  Rotator& bounds = MakeRotator({0, 0, 0}, true);
  Tick(10);
  EXPECT_EQ(pivot.transform().localRotation(), engine::Identity());
  EXPECT_EQ(bounds.transform().localRotation(), engine::Identity());
  EXPECT_EQ(log.lines().size(), 0u);
}

}  // namespace
