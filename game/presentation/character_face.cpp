#include "game/presentation/character_face.h"

#include <algorithm>

#include "engine/core/time.h"

using engine::Vector3;

namespace {

constexpr float kClosedEye = 0.1f;  // of the open eye's height

struct Shape {
  Vector3 cornerShift;  // of the right corner; the left one mirrors it
  float cornerRoll;     // degrees, the right corner's outer end up
  Vector3 mouthStretch;
  Vector3 browShift;
  float browRoll;  // degrees, the right brow's inner end up
};

// Fractions of the head's size.
Shape ShapeOf(Mood mood) {
  switch (mood) {
    case Mood::Happy:
      return {{0.0f, 0.035f, 0.0f}, 40.0f, {1.9f, 1.25f, 1.0f}, {0.0f, 0.03f, 0.0f}, 0.0f};
    case Mood::Sad:
      return {{0.0f, -0.03f, 0.0f}, -35.0f, {0.8f, 0.8f, 1.0f}, {0.0f, 0.02f, 0.0f}, 18.0f};
    case Mood::Angry:
      return {{0.0f, -0.02f, 0.0f}, -25.0f, {1.4f, 1.0f, 1.0f}, {0.0f, -0.025f, 0.0f}, -25.0f};
    case Mood::Neutral:
      break;
  }
  return {{0.0f, 0.0f, 0.0f}, 0.0f, {1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f}, 0.0f};
}

Vector3 Mirror(Vector3 v) {
  return {-v.x, v.y, v.z};
}

}  // namespace

void CharacterFace::Awake() {
  random_.Seed(blinkSeed);
  nextBlink_ = NextBlinkWait();
  if (hasRest_) return;
  for (std::size_t i = 0; i < kPartCount; ++i) {
    if (const engine::Transform* t = parts[i].get()) {
      rest_[i] = {t->localPosition(), t->localRotation(), t->localScale()};
    }
  }
  hasRest_ = true;
}

float CharacterFace::NextBlinkWait() {
  if (!motion) return 1.0f;
  return random_.Range(motion->blinkEveryMin, motion->blinkEveryMax);
}

void CharacterFace::Update() {
  if (!motion) return;
  const float dt = engine::Time::deltaTime();
  if (blinkLeft_ > 0.0f) {
    blinkLeft_ -= dt;
    if (blinkLeft_ <= 0.0f) nextBlink_ = NextBlinkWait();
  } else {
    nextBlink_ -= dt;
    if (nextBlink_ <= 0.0f) blinkLeft_ = motion->blinkLength;
  }
  const engine::Animator* animator = anim.get();
  const PoseClip* clip = animator ? motion->Find(animator->currentClip()) : nullptr;
  mood_ = clip ? clip->mood : Mood::Neutral;
}

void CharacterFace::Set(Part part, Vector3 shift, float roll, Vector3 stretch) const {
  engine::Transform* t = parts[part].get();
  if (!t) return;
  const Rest& rest = rest_[part];
  t->SetLocalPosition(rest.position + shift * headSize);
  t->SetLocalRotation(engine::AngleAxis(roll, engine::vec3::forward) * rest.rotation);
  t->SetLocalScale(rest.scale * stretch);
}

CharacterFace::Shown CharacterFace::Showing() const {
  Shown now{eyesClosed(), mood_, headSize, {}, {}};
  for (std::size_t i = 0; i < kPartCount; ++i) {
    const engine::Transform* t = parts[i].get();
    now.parts[i] = t;
    now.marks[i] = t ? t->localMark() : 0;
  }
  return now;
}

void CharacterFace::LateUpdate() {
  if (!hasRest_) return;
  if (hasShown_ && Showing() == shown_) return;
  const Vector3 eye{1.0f, eyesClosed() ? kClosedEye : 1.0f, 1.0f};
  Set(kLeftEye, Vector3{0.0f}, 0.0f, eye);
  Set(kRightEye, Vector3{0.0f}, 0.0f, eye);
  const Shape shape = ShapeOf(mood_);
  // The right brow's inner end is its -x end: a turn with -x going up is a negative roll.
  Set(kRightBrow, shape.browShift, -shape.browRoll, Vector3{1.0f});
  Set(kLeftBrow, Mirror(shape.browShift), shape.browRoll, Vector3{1.0f});
  Set(kMouthRight, shape.cornerShift, shape.cornerRoll, Vector3{1.0f});
  Set(kMouthLeft, Mirror(shape.cornerShift), -shape.cornerRoll, Vector3{1.0f});
  Set(kMouth, Vector3{0.0f}, 0.0f, shape.mouthStretch);
  shown_ = Showing();
  hasShown_ = true;
}
