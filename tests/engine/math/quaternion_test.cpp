#include "engine/math/quaternion.h"

#include <cmath>

#include <gtest/gtest.h>

#include "tests/engine/math/math_test_helpers.h"

namespace engine {
namespace {

using math_test::QuatNear;
using math_test::SameRotation;
using math_test::Str;
using math_test::VecNear;

constexpr float kRootHalf = 0.70710678f;  // cos 45 = sin 45

TEST(QuaternionAngleAxis, TurnsVectorsByTheLeftHandRule) {
  struct Case {
    float angle;
    Vector3 axis, v, expected;
  };
  const Case cases[] = {
      {90.0f, vec3::up, vec3::forward, vec3::right},
      {90.0f, vec3::right, vec3::up, vec3::forward},
      {90.0f, vec3::forward, vec3::right, vec3::up},
      {-90.0f, vec3::up, vec3::forward, vec3::left},
      {180.0f, vec3::up, vec3::right, vec3::left},
      {90.0f, {0.0f, 3.0f, 0.0f}, vec3::forward, vec3::right},  // the axis is normalised
      // A third of a turn about the diagonal cycles the axes: x to y to z.
      {120.0f, {1.0f, 1.0f, 1.0f}, vec3::right, vec3::up},
      {120.0f, {1.0f, 1.0f, 1.0f}, vec3::up, vec3::forward},
      // sin 30 = 0.5 and cos 30 = 0.8660254 in the x-z plane.
      {30.0f, vec3::up, vec3::forward, {0.5f, 0.0f, 0.8660254f}},
      {0.0f, vec3::up, {1.0f, 2.0f, 3.0f}, {1.0f, 2.0f, 3.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.angle) + " about " + Str(c.axis) + " on " + Str(c.v));
    EXPECT_TRUE(VecNear(AngleAxis(c.angle, c.axis) * c.v, c.expected));
  }
}

TEST(QuaternionAngleAxis, AUnitAxisTurnsToTheSameBitsAsALongerOne) {
  // A longer axis is normalised first; a unit one is taken as it is. Both must give the same
  // bits, signed zeros included, or poses built from either would drift apart.
  const Vector3 axes[] = {vec3::right, -vec3::right, vec3::up,
                          -vec3::up,   vec3::forward, Vector3{-0.0f, 0.0f, 1.0f}};
  const float angles[] = {0.0f, -0.0f, 1.5f, -3.0f, 90.0f, -179.5f, 400.0f};
  for (const Vector3& axis : axes) {
    for (const float angle : angles) {
      const Quaternion unit = AngleAxis(angle, axis);
      const Quaternion longer = AngleAxis(angle, axis * 4.0f);
      for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(std::signbit(unit[i]), std::signbit(longer[i])) << Str(axis) << " " << angle;
        EXPECT_EQ(unit[i], longer[i]) << Str(axis) << " " << angle;
      }
    }
  }
  const Quaternion keyed = Euler(-35.0f, 20.0f, 70.0f);
  const Quaternion byAxes = AngleAxis(20.0f, vec3::up * 2.0f) *
                            AngleAxis(-35.0f, vec3::right * 2.0f) *
                            AngleAxis(70.0f, vec3::forward * 2.0f);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(keyed[i], byAxes[i]);
}

TEST(QuaternionAngleAxis, BuildsTheHalfAngleComponents) {
  // (cos(angle / 2), sin(angle / 2) * axis), with glm taking w first.
  EXPECT_TRUE(QuatNear(AngleAxis(90.0f, vec3::up), Quaternion(kRootHalf, 0.0f, kRootHalf, 0.0f)));
  EXPECT_TRUE(QuatNear(AngleAxis(180.0f, vec3::right), Quaternion(0.0f, 1.0f, 0.0f, 0.0f)));
  EXPECT_TRUE(QuatNear(AngleAxis(90.0f, vec3::zero), Identity()));
}

TEST(QuaternionInverse, UndoesTheRotation) {
  EXPECT_TRUE(VecNear(Inverse(AngleAxis(90.0f, vec3::up)) * vec3::right, vec3::forward));
  const Quaternion rotations[] = {AngleAxis(37.0f, {1.0f, -2.0f, 0.5f}),
                                  Euler(10.0f, 200.0f, 45.0f), Identity()};
  const Vector3 v(1.0f, -2.0f, 3.0f);
  for (const Quaternion& q : rotations) {
    SCOPED_TRACE(Str(q));
    EXPECT_TRUE(VecNear(Inverse(q) * (q * v), v));
    EXPECT_TRUE(SameRotation(q * Inverse(q), Identity()));
  }
}

TEST(QuaternionNormalize, GivesUnitLengthOrIdentity) {
  EXPECT_TRUE(
      QuatNear(Normalize(Quaternion(0.0f, 0.0f, 3.0f, 4.0f)), Quaternion(0.0f, 0.0f, 0.6f, 0.8f)));
  EXPECT_TRUE(QuatNear(Normalize(Quaternion(0.0f, 0.0f, 0.0f, 0.0f)), Identity()));
}

TEST(QuaternionLookRotation, PointsZAlongForwardAndKeepsYNearUp) {
  struct Case {
    Vector3 forward, up;
    Quaternion expected;
  };
  const Case cases[] = {
      {vec3::forward, vec3::up, Identity()},
      {{0.0f, 0.0f, 5.0f}, vec3::up, Identity()},
      {vec3::right, vec3::up, AngleAxis(90.0f, vec3::up)},
      {vec3::left, vec3::up, AngleAxis(-90.0f, vec3::up)},
      {vec3::back, vec3::up, AngleAxis(180.0f, vec3::up)},
      // Looking up a 45 degree slope is a negative pitch: AngleAxis(-45, right) lifts forward.
      {{0.0f, 1.0f, 1.0f}, vec3::up, AngleAxis(-45.0f, vec3::right)},
      // Only roll: y must go to (1, 1, 0) / sqrt 2, and AngleAxis(a, forward) takes up to
      // (-sin a, cos a, 0), so a = -45.
      {vec3::forward, {1.0f, 1.0f, 0.0f}, AngleAxis(-45.0f, vec3::forward)},
      // Parallel to up: the shortest arc from forward.
      {vec3::up, vec3::up, AngleAxis(-90.0f, vec3::right)},
      {vec3::down, vec3::up, AngleAxis(90.0f, vec3::right)},
      {vec3::forward, vec3::forward, Identity()},
      {vec3::back, vec3::forward, AngleAxis(180.0f, vec3::up)},
      {vec3::right, vec3::zero, AngleAxis(90.0f, vec3::up)},
      // No forward, no rotation.
      {vec3::zero, vec3::up, Identity()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Str(c.forward) + " with up " + Str(c.up));
    EXPECT_TRUE(SameRotation(LookRotation(c.forward, c.up), c.expected));
  }
}

TEST(QuaternionLookRotation, BuildsTheBasisFromTheCrossProducts) {
  // f = (1, 1, 1) / sqrt 3; right = cross(up, f) = (1, 0, -1) / sqrt 2;
  // up' = cross(f, right) = (-1, 2, -1) / sqrt 6.
  const Quaternion q = LookRotation({2.0f, 2.0f, 2.0f});
  const float r3 = 1.0f / std::sqrt(3.0f);
  const float r6 = 1.0f / std::sqrt(6.0f);
  EXPECT_TRUE(VecNear(q * vec3::forward, {r3, r3, r3}));
  EXPECT_TRUE(VecNear(q * vec3::right, {kRootHalf, 0.0f, -kRootHalf}));
  EXPECT_TRUE(VecNear(q * vec3::up, {-r6, 2.0f * r6, -r6}));
  EXPECT_NEAR(Dot(q, q), 1.0f, 1e-6f);
}

TEST(QuaternionFromToRotation, TakesTheShortestArc) {
  struct Case {
    Vector3 from, to;
    Quaternion expected;
  };
  const Case cases[] = {
      {vec3::forward, vec3::right, AngleAxis(90.0f, vec3::up)},
      {vec3::up, vec3::forward, AngleAxis(90.0f, vec3::right)},
      {vec3::right, vec3::up, AngleAxis(90.0f, vec3::forward)},
      {{0.0f, 0.0f, 3.0f}, {2.0f, 0.0f, 0.0f}, AngleAxis(90.0f, vec3::up)},
      {vec3::right, {1.0f, 1.0f, 0.0f}, AngleAxis(45.0f, vec3::forward)},
      {vec3::up, vec3::up, Identity()},
      // Opposites turn half way round a predictable perpendicular axis.
      {vec3::forward, vec3::back, AngleAxis(180.0f, vec3::up)},
      {vec3::right, vec3::left, AngleAxis(180.0f, vec3::forward)},
      {vec3::zero, vec3::up, Identity()},
      {vec3::up, vec3::zero, Identity()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Str(c.from) + " to " + Str(c.to));
    EXPECT_TRUE(SameRotation(FromToRotation(c.from, c.to), c.expected));
  }
}

TEST(QuaternionFromToRotation, AnyPairMapsDirectionOntoDirection) {
  struct Case {
    Vector3 from, to;
  };
  const Case cases[] = {
      {{1.0f, 2.0f, 3.0f}, {-2.0f, 0.5f, 1.0f}},
      {{0.3f, -0.1f, 0.0f}, {0.0f, -4.0f, -4.0f}},
      {{1.0f, 1.0f, 1.0f}, {-1.0f, -1.0f, -1.0f}},
      // Nearly opposite, either side of the cut-off where the axis stops being taken from the
      // cross product.
      {{0.0f, 1.0f, 0.0f}, {0.0f, -1.0f, 1e-2f}},
      {{0.0f, 1.0f, 0.0f}, {0.0f, -1.0f, 1e-5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Str(c.from) + " to " + Str(c.to));
    const Quaternion q = FromToRotation(c.from, c.to);
    EXPECT_TRUE(VecNear(q * Normalize(c.from), Normalize(c.to), 1e-4f));
    // The shortest arc turns by exactly the angle between them and no further.
    EXPECT_NEAR(Angle(Identity(), q), Angle(c.from, c.to), 1e-2f);
  }
}

TEST(QuaternionAngle, MeasuresTheRotationBetween) {
  struct Case {
    Quaternion a, b;
    float expected;
  };
  const Case cases[] = {
      {Identity(), AngleAxis(90.0f, vec3::up), 90.0f},
      {AngleAxis(30.0f, vec3::up), AngleAxis(100.0f, vec3::up), 70.0f},
      {Identity(), -Identity(), 0.0f},
      // 170 and -170 degrees are 20 apart across the back, not 340.
      {AngleAxis(170.0f, vec3::up), AngleAxis(-170.0f, vec3::up), 20.0f},
      {Identity(), AngleAxis(180.0f, vec3::right), 180.0f},
      {Identity(), AngleAxis(0.01f, vec3::up), 0.01f},
      {Euler(10.0f, 20.0f, 30.0f), Euler(10.0f, 20.0f, 30.0f), 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Str(c.a) + " to " + Str(c.b));
    EXPECT_NEAR(Angle(c.a, c.b), c.expected, 1e-4f);
    EXPECT_NEAR(Angle(c.b, c.a), c.expected, 1e-4f);
  }
}

struct InterpolationCase {
  float t;
  float expectedDegreesAboutUp;
};

TEST(QuaternionSlerp, UnclampedCarriesOnAlongTheArc) {
  const Quaternion a = Identity();
  const Quaternion b = AngleAxis(90.0f, vec3::up);
  const InterpolationCase cases[] = {
      {0.0f, 0.0f}, {0.25f, 22.5f}, {0.5f, 45.0f}, {1.0f, 90.0f}, {1.5f, 135.0f}, {-0.5f, -45.0f},
  };
  for (const InterpolationCase& c : cases) {
    SCOPED_TRACE(c.t);
    const Quaternion q = SlerpUnclamped(a, b, c.t);
    EXPECT_TRUE(QuatNear(q, AngleAxis(c.expectedDegreesAboutUp, vec3::up)));
    EXPECT_NEAR(Dot(q, q), 1.0f, 1e-6f);
  }
}

TEST(QuaternionSlerp, ClampsTToTheEnds) {
  const Quaternion a = Identity();
  const Quaternion b = AngleAxis(90.0f, vec3::up);
  const InterpolationCase cases[] = {
      {0.5f, 45.0f},
      {1.5f, 90.0f},
      {-0.5f, 0.0f},
      {7.0f, 90.0f},
  };
  for (const InterpolationCase& c : cases) {
    SCOPED_TRACE(c.t);
    EXPECT_TRUE(QuatNear(Slerp(a, b, c.t), AngleAxis(c.expectedDegreesAboutUp, vec3::up)));
  }
}

TEST(QuaternionSlerp, GoesTheShortWayRound) {
  // -b is the same rotation as b; the result must not swing the long way to reach it.
  const Quaternion b = AngleAxis(90.0f, vec3::up);
  EXPECT_TRUE(SameRotation(Slerp(Identity(), -b, 0.5f), AngleAxis(45.0f, vec3::up)));
  // From 170 to -170 degrees the short way passes through 180, not through 0.
  const Quaternion mid = Slerp(AngleAxis(170.0f, vec3::up), AngleAxis(-170.0f, vec3::up), 0.5f);
  EXPECT_TRUE(SameRotation(mid, AngleAxis(180.0f, vec3::up)));
}

TEST(QuaternionSlerp, StaysUnitForNearlyEqualInputs) {
  // Within the straight-chord cut-off; extrapolating there must still give a unit quaternion.
  const Quaternion b = AngleAxis(0.01f, vec3::up);
  const InterpolationCase cases[] = {{0.5f, 0.005f}, {3.0f, 0.03f}, {-2.0f, -0.02f}};
  for (const InterpolationCase& c : cases) {
    SCOPED_TRACE(c.t);
    const Quaternion q = SlerpUnclamped(Identity(), b, c.t);
    EXPECT_TRUE(QuatNear(q, AngleAxis(c.expectedDegreesAboutUp, vec3::up), 1e-6f));
    EXPECT_NEAR(Dot(q, q), 1.0f, 1e-6f);
  }
}

TEST(QuaternionLerp, NormalisesAndTakesTheShorterArc) {
  const Quaternion b = AngleAxis(90.0f, vec3::up);
  // The chord's midpoint normalised is the arc's midpoint.
  EXPECT_TRUE(QuatNear(Lerp(Identity(), b, 0.5f), AngleAxis(45.0f, vec3::up)));
  EXPECT_TRUE(QuatNear(Lerp(Identity(), -b, 0.5f), AngleAxis(45.0f, vec3::up)));
  EXPECT_TRUE(QuatNear(Lerp(Identity(), b, 2.0f), b));
  EXPECT_TRUE(QuatNear(Lerp(Identity(), b, -1.0f), Identity()));
  // Unclamped at t = 2: 2b - a = (2 cos 45 - 1, 0, 2 sin 45, 0) = (0.41421, 0, 1.41421, 0), whose
  // length is 1.47363, giving (0.28108, 0, 0.95968, 0): 2 atan2(0.95968, 0.28108) = 147.350 deg.
  const Quaternion q = LerpUnclamped(Identity(), b, 2.0f);
  EXPECT_TRUE(QuatNear(q, Quaternion(0.2810846f, 0.0f, 0.9596830f, 0.0f)));
  EXPECT_NEAR(Angle(Identity(), q), 147.3501f, 1e-3f);
}

}  // namespace
}  // namespace engine
