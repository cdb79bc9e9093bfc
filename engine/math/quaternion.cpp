#include "engine/math/quaternion.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

#include "engine/math/scalar.h"

namespace engine {
namespace {

// Below this cos(x) EulerAngles treats the rotation as gimbal locked. Float rounding leaves cos(x)
// around 1e-7 for an exact 90 degrees; the cut-off sits well above that, and well below any pitch
// a caller could mean to be distinct from 90 (1e-5 rad is under a thousandth of a degree).
constexpr float kGimbalCosine = 1e-5f;

// Closer than this to 1, acos has lost most of its float digits and the weights divide by a small
// sine. The normalised chord is within about 1e-6 rad of the arc there, so it is used instead.
constexpr float kSlerpLinearDot = 0.9995f;

// Degrees in [0, 360) from radians in [-pi, pi].
float WrapDegrees(float radians) {
  float degrees = radians * kRadToDeg;
  if (degrees < 0.0f) degrees += 360.0f;
  // A tiny negative angle rounds to exactly 360 when moved up.
  if (degrees >= 360.0f) degrees = 0.0f;
  return degrees;
}

Quaternion BlendUnclamped(Quaternion a, Quaternion b, float t) {
  if (Dot(a, b) < 0.0f) b = -b;  // q and -q are the same rotation; take the nearer of the two.
  return Normalize(a * (1.0f - t) + b * t);
}

}  // namespace

namespace {

// The turn about an axis already of unit length.
Quaternion AboutUnit(float angleDegrees, Vector3 unit) {
  const float half = angleDegrees * kDegToRad * 0.5f;
  const Vector3 v = unit * std::sin(half);
  return Quaternion(std::cos(half), v.x, v.y, v.z);
}

// One coordinate +-1 and the others 0: normalising it gives it back bit for bit.
bool IsUnitAxis(Vector3 v) {
  const int zeros = (v.x == 0.0f) + (v.y == 0.0f) + (v.z == 0.0f);
  const int ones = (std::abs(v.x) == 1.0f) + (std::abs(v.y) == 1.0f) + (std::abs(v.z) == 1.0f);
  return zeros == 2 && ones == 1;
}

}  // namespace

Quaternion AngleAxis(float angleDegrees, Vector3 axis) {
  if (IsUnitAxis(axis)) return AboutUnit(angleDegrees, axis);
  const Vector3 unit = Normalize(axis);
  if (unit == vec3::zero) return Identity();
  return AboutUnit(angleDegrees, unit);
}

Quaternion Euler(float x, float y, float z) {
  return AboutUnit(y, vec3::up) * AboutUnit(x, vec3::right) * AboutUnit(z, vec3::forward);
}

Quaternion Euler(Vector3 degrees) {
  return Euler(degrees.x, degrees.y, degrees.z);
}

Vector3 EulerAngles(Quaternion q) {
  q = Normalize(q);
  // Entries of the rotation matrix, mRC for row R and column C. Expanding Ry(y) Rx(x) Rz(z) gives
  //   m12 = -sin x,  m10 = cos x sin z,  m11 = cos x cos z,  m02 = sin y cos x,  m22 = cos y cos x.
  const float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
  const float m01 = 2.0f * (q.x * q.y - q.w * q.z);
  const float m02 = 2.0f * (q.x * q.z + q.w * q.y);
  const float m10 = 2.0f * (q.x * q.y + q.w * q.z);
  const float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
  const float m12 = 2.0f * (q.y * q.z - q.w * q.x);
  const float m20 = 2.0f * (q.x * q.z - q.w * q.y);
  const float m21 = 2.0f * (q.y * q.z + q.w * q.x);
  const float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);

  // atan2 against the cosine keeps x accurate near 90 degrees, where asin(-m12) would not.
  const float cosX = std::hypot(m10, m11);
  if (cosX < kGimbalCosine) {
    // Gimbal lock: x is taken as exactly 90 or 270, and with z = 0 the first column reads
    // (cos y, 0, -sin y) for either sign of x.
    return Vector3(m12 < 0.0f ? 90.0f : 270.0f, WrapDegrees(std::atan2(-m20, m00)), 0.0f);
  }
  const float x = std::atan2(-m12, cosX);
  const float y = std::atan2(m02, m22);
  // z from the matrix with the y turn taken back off, rather than from m10 and m11 directly, so
  // that any rounding in y is compensated and the three angles rebuild q closely near the lock.
  const float sinY = std::sin(y);
  const float cosY = std::cos(y);
  const float z = std::atan2(sinY * m21 - cosY * m01, cosY * m00 - sinY * m20);
  return Vector3(WrapDegrees(x), WrapDegrees(y), WrapDegrees(z));
}

Quaternion LookRotation(Vector3 forward, Vector3 up) {
  const Vector3 f = Normalize(forward);
  if (f == vec3::zero) return Identity();
  const Vector3 right = Normalize(Cross(up, f));
  if (right == vec3::zero) return FromToRotation(vec3::forward, f);
  const Vector3 trueUp = Cross(f, right);
  return Normalize(glm::quat_cast(glm::mat3(right, trueUp, f)));
}

Quaternion FromToRotation(Vector3 from, Vector3 to) {
  const Vector3 a = Normalize(from);
  const Vector3 b = Normalize(to);
  if (a == vec3::zero || b == vec3::zero) return Identity();
  const float d = Dot(a, b);
  const Vector3 c = Cross(a, b);
  // Nearly opposite, the cross product is too short and too rounded to give the axis (below
  // 3e-4 its rounding costs more than ignoring it). Any axis perpendicular to a then does;
  // pick a predictable one.
  if (d < 0.0f && SqrMagnitude(c) < 1e-7f) {
    Vector3 axis = Normalize(Cross(a, vec3::right));
    if (axis == vec3::zero) axis = Normalize(Cross(a, vec3::up));
    return Quaternion(0.0f, axis.x, axis.y, axis.z);
  }
  // (1 + cos t, sin t * axis) is the half-angle rotation scaled by 2 cos(t / 2).
  return Normalize(Quaternion(1.0f + d, c.x, c.y, c.z));
}

float Dot(Quaternion a, Quaternion b) {
  return glm::dot(a, b);
}

Quaternion Normalize(Quaternion q) {
  return glm::normalize(q);
}

Quaternion Inverse(Quaternion q) {
  return glm::inverse(q);
}

float Angle(Quaternion a, Quaternion b) {
  // 2 acos(|dot|) in a form that keeps its precision for small angles, where acos of a dot within
  // rounding of 1 would report hundredths of a degree between equal rotations.
  const Quaternion relative = glm::conjugate(a) * b;
  const float sinHalf = std::hypot(relative.x, relative.y, relative.z);
  return 2.0f * std::atan2(sinHalf, std::abs(relative.w)) * kRadToDeg;
}

Quaternion Slerp(Quaternion a, Quaternion b, float t) {
  return SlerpUnclamped(a, b, Clamp01(t));
}

Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  float d = Dot(a, b);
  if (d < 0.0f) {
    b = -b;
    d = -d;
  }
  if (d > kSlerpLinearDot) return BlendUnclamped(a, b, t);
  const float theta = std::acos(d);
  const float sinTheta = std::sin(theta);
  const float wa = std::sin((1.0f - t) * theta) / sinTheta;
  const float wb = std::sin(t * theta) / sinTheta;
  return Normalize(a * wa + b * wb);
}

Quaternion Lerp(Quaternion a, Quaternion b, float t) {
  return BlendUnclamped(a, b, Clamp01(t));
}

Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t) {
  return BlendUnclamped(a, b, t);
}

}  // namespace engine
