#pragma once

#include <array>
#include <cstdint>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "game/presentation/character_motion.h"

// A character's face: the eyes blink now and then (at intervals drawn from a generator of its
// own, so a run with the same seed blinks alike and the game's draws are left alone), and the
// brows and mouth show the mood of the clip playing: a smile when happy, corners down when sad,
// and brows drawn in as well when angry.
class CharacterFace : public engine::Component {
 public:
  enum Part : std::size_t {
    kLeftEye,
    kRightEye,
    kLeftBrow,
    kRightBrow,
    kMouthLeft,
    kMouth,
    kMouthRight,
    kPartCount
  };

  engine::Ref<engine::Animator> anim;
  std::array<engine::Ref<engine::Transform>, kPartCount> parts;
  const CharacterMotion* motion = nullptr;
  std::uint64_t blinkSeed = 0;
  float headSize = 1.0f;  // the brows and mouth move by fractions of it

  bool eyesClosed() const { return blinkLeft_ > 0.0f; }
  Mood mood() const { return mood_; }

 protected:
  void Awake() override;
  void Update() override;
  void LateUpdate() override;

 private:
  struct Rest {
    engine::Vector3 position{0.0f};
    engine::Quaternion rotation = engine::Identity();
    engine::Vector3 scale{1.0f};
  };

  // What the parts were last set from, and each part's mark once set: while it all holds, the
  // parts already show it.
  struct Shown {
    bool closed = false;
    Mood mood = Mood::Neutral;
    float headSize = 0.0f;
    std::array<const engine::Transform*, kPartCount> parts{};
    std::array<std::uint64_t, kPartCount> marks{};
    bool operator==(const Shown&) const = default;
  };
  Shown Showing() const;

  void Set(Part part, engine::Vector3 shift, float roll, engine::Vector3 stretch) const;
  float NextBlinkWait();

  std::array<Rest, kPartCount> rest_{};
  bool hasRest_ = false;
  engine::RandomGenerator random_;
  float nextBlink_ = 0.0f;  // seconds until the eyes close
  float blinkLeft_ = 0.0f;  // seconds until they open
  Mood mood_ = Mood::Neutral;
  Shown shown_;
  bool hasShown_ = false;
};
