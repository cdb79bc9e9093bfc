#include "engine/anim/rig.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Shorter than this, a bone or a reach has no direction worth following.
constexpr float kTiny = 1e-5f;

// A unit vector square to `u` (itself a unit vector), as near `wanted` as can be; `fallback` is
// tried when `wanted` lies along `u`.
Vector3 SquareTo(Vector3 u, Vector3 wanted, Vector3 fallback) {
  for (Vector3 v : {wanted, fallback, Cross(u, vec3::right), Cross(u, vec3::up)}) {
    const Vector3 across = v - u * Dot(v, u);
    if (SqrMagnitude(across) > kTiny * kTiny) return Normalize(across);
  }
  return vec3::up;
}

}  // namespace

Quaternion Rig::Joint::Animated(const Transform& t) {
  const Quaternion now = t.localRotation();
  if (!seen || now != written) animated = now;
  seen = true;
  return animated;
}

void Rig::SetWeight(float weight) {
  // NaN (a tween over a zero span) would pass through the clamp and put the hand nowhere.
  weight_ = std::isnan(weight) ? 0.0f : std::clamp(weight, 0.0f, 1.0f);
}

void Rig::Awake() {
  if (hand) TakeRest();
}

void Rig::TakeRest() {
  handRest_ = hand->localPosition();
  if (const Transform* e = elbow.get()) elbowRest_ = e->localPosition();
  hasRest_ = true;
}

void Rig::LateUpdate() {
  Transform* h = hand.get();
  if (!h) return;
  // The arm is usually assigned after AddComponent, when Awake has already run without it.
  if (!hasRest_) TakeRest();
  stretch_ = 1.0f;
  h->SetLocalPosition(handRest_);
  Transform* s = shoulder.get();
  Transform* e = elbow.get();
  if (!s || !e) {
    MoveHandAlone(*h);
    return;
  }
  e->SetLocalPosition(elbowRest_);
  s->SetLocalRotation(shoulderJoint_.Animated(*s));
  e->SetLocalRotation(elbowJoint_.Animated(*e));
  if (const Transform* t = target.get(); t && weight_ > 0.0f) SolveArm(*s, *e, *h, t->position());
  shoulderJoint_.written = s->localRotation();
  elbowJoint_.written = e->localRotation();
}

float Rig::Reach() const {
  const Transform* s = shoulder.get();
  const Transform* e = elbow.get();
  const Transform* h = hand.get();
  if (!s || !e || !h || !hasRest_) return 0.0f;
  const float bones =
      Distance(s->position(), e->position()) + Distance(e->position(), h->position());
  return bones / stretch_ * std::max(maxStretch, 1.0f);
}

void Rig::MoveHandAlone(Transform& h) {
  const Transform* t = target.get();
  if (!t || weight_ <= 0.0f) return;
  h.SetPosition(LerpUnclamped(h.position(), t->position(), weight_));
}

void Rig::SolveArm(Transform& s, Transform& e, Transform& h, Vector3 goal) {
  const Vector3 from = s.position();
  float upper = Distance(from, e.position());
  float lower = Distance(e.position(), h.position());
  if (upper < kTiny || lower < kTiny) return;
  const Vector3 toGoal = goal - from;
  const float reach = Magnitude(toGoal);

  // Beyond the arm, both bones lengthen alike, as far as allowed; the weight blends that in too.
  const float full = upper + lower;
  if (reach > full && maxStretch > 1.0f) {
    const float k = std::min(reach / full, maxStretch);
    stretch_ = 1.0f + (k - 1.0f) * weight_;
    e.SetLocalPosition(elbowRest_ * stretch_);
    h.SetLocalPosition(handRest_ * stretch_);
    upper *= stretch_;
    lower *= stretch_;
  }

  const Vector3 elbowNow = e.position();
  const Vector3 along =
      reach > kTiny ? toGoal / reach : SquareTo(vec3::forward, h.position() - from, vec3::up);
  // A target nearer than the bones can fold, or farther than they reach, is met as near as the
  // arm can: folded, or straight and pointing at it.
  const float d = std::clamp(reach, std::abs(upper - lower) + kTiny, upper + lower);
  const Vector3 pole = hint ? hint->position() : from + transform().rotation() * hintDirection;
  const Vector3 bend = SquareTo(along, pole - from, elbowNow - from);
  const float cosShoulder =
      std::clamp((upper * upper + d * d - lower * lower) / (2.0f * upper * d), -1.0f, 1.0f);
  const float sinShoulder = std::sqrt(std::max(0.0f, 1.0f - cosShoulder * cosShoulder));
  const Vector3 elbowAt = from + (along * cosShoulder + bend * sinShoulder) * upper;
  const Vector3 handAt = from + along * d;

  // The full solve, joint by joint, in the joints' own parents' axes; then blended with the
  // animated pose.
  const Quaternion shoulderAnimated = s.localRotation();
  const Quaternion elbowAnimated = e.localRotation();
  s.SetRotation(FromToRotation(elbowNow - from, elbowAt - from) * s.rotation());
  const Quaternion shoulderSolved = s.localRotation();
  const Vector3 elbowPos = e.position();
  e.SetRotation(FromToRotation(h.position() - elbowPos, handAt - elbowPos) * e.rotation());
  const Quaternion elbowSolved = e.localRotation();
  if (weight_ >= 1.0f) return;
  s.SetLocalRotation(Slerp(shoulderAnimated, shoulderSolved, weight_));
  e.SetLocalRotation(Slerp(elbowAnimated, elbowSolved, weight_));
}

}  // namespace engine
