#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "engine/anim/rig.h"
#include "engine/math/quaternion.h"
#include "tests/engine/math/math_test_helpers.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Quaternion;
using engine::Rig;
using engine::SceneObject;
using engine::Transform;
using engine::Vector3;
using engine::math_test::Str;

constexpr float kUpper = 1.0f;
constexpr float kLower = 0.8f;
constexpr Vector3 kShoulder{0.0f, 1.5f, 0.0f};

// A body turned a little, its arm hanging from the shoulder at (0, 1.5, 0): an upper arm of 1
// and a forearm of 0.8, both pointing down. An animator stand-in made before the rig poses the
// shoulder in its LateUpdate when `animated` is set, as the game's pose does.
class RigArmTest : public support::EngineTest {
 protected:
  void SetUp() override {
    body = &engine::CreateObject("body");
    shoulder = &engine::CreateObject("shoulder", &body->transform());
    shoulder->transform().SetLocalPosition(kShoulder);
    elbow = &engine::CreateObject("elbow", &shoulder->transform());
    elbow->transform().SetLocalPosition({0.0f, -kUpper, 0.0f});
    hand = &engine::CreateObject("hand", &elbow->transform());
    hand->transform().SetLocalPosition({0.0f, -kLower, 0.0f});
    target = &engine::CreateObject("target");
    auto& pose = body->AddComponent<support::Recorder>(&events, "pose");
    pose.onLateUpdate = [this] {
      if (animated) shoulder->transform().SetLocalRotation(*animated);
    };
    rig = &body->AddComponent<Rig>();
    rig->shoulder = shoulder->transform();
    rig->elbow = elbow->transform();
    rig->hand = hand->transform();
    rig->target = target->transform();
  }

  Vector3 S() const { return shoulder->transform().position(); }
  Vector3 E() const { return elbow->transform().position(); }
  Vector3 H() const { return hand->transform().position(); }
  void ExpectBonesKept(float stretch = 1.0f) const {
    EXPECT_NEAR(engine::Distance(S(), E()), kUpper * stretch, 1e-4f);
    EXPECT_NEAR(engine::Distance(E(), H()), kLower * stretch, 1e-4f);
  }
  // How far the elbow stands out from the line shoulder to hand, along `side`.
  float ElbowOut(Vector3 side) const {
    const Vector3 u = engine::Normalize(H() - S());
    const Vector3 off = E() - S() - u * engine::Dot(E() - S(), u);
    return engine::Dot(off, side);
  }

  SceneObject* body = nullptr;
  SceneObject* shoulder = nullptr;
  SceneObject* elbow = nullptr;
  SceneObject* hand = nullptr;
  SceneObject* target = nullptr;
  Rig* rig = nullptr;
  std::optional<Quaternion> animated;
};

TEST_F(RigArmTest, TheHandMeetsReachableTargetsWithTheElbowOnTheHintsSide) {
  struct Case {
    Vector3 target;
    Vector3 hintDirection;  // in the body's axes
    float bodyTurn;         // degrees about up
  };
  const Case cases[] = {
      {{0.5f, 0.8f, 1.0f}, {1, 0, 0}, 0.0f},    {{0.5f, 0.8f, 1.0f}, {-1, 0, 0}, 0.0f},
      {{0.0f, 1.5f, 1.7f}, {0, -1, 0}, 0.0f},   {{1.2f, 2.2f, 0.3f}, {0, 0, 1}, 0.0f},
      {{-0.3f, 0.4f, 0.2f}, {1, -1, 0}, 30.0f}, {{0.2f, 1.4f, 0.3f}, {0, -1, 0}, -60.0f},
      {{0.0f, 0.0f, 0.0f}, {0, 0, 1}, 90.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Str(c.target) + " hint " + Str(c.hintDirection));
    body->transform().SetRotation(engine::AngleAxis(c.bodyTurn, engine::vec3::up));
    target->transform().SetPosition(c.target);
    rig->hintDirection = c.hintDirection;
    rig->SetWeight(1.0f);
    Tick();
    EXPECT_LT(engine::Distance(H(), c.target), 1e-4f) << Str(H());
    ExpectBonesKept();
    const Vector3 side = body->transform().rotation() * c.hintDirection;
    EXPECT_GT(ElbowOut(side), 0.05f) << "elbow at " << Str(E());
    Tick(3);  // held: nothing drifts
    EXPECT_LT(engine::Distance(H(), c.target), 1e-4f) << Str(H());
  }
}

TEST_F(RigArmTest, AHintObjectTakesOverTheDirection) {
  SceneObject& knee = engine::CreateObject("hint");
  knee.transform().SetPosition({-3.0f, 1.0f, 0.5f});
  rig->hint = knee.transform();
  rig->hintDirection = {1, 0, 0};  // overruled
  target->transform().SetPosition({0.2f, 0.6f, 1.0f});
  rig->SetWeight(1.0f);
  Tick();
  EXPECT_LT(engine::Distance(H(), {0.2f, 0.6f, 1.0f}), 1e-4f);
  EXPECT_GT(ElbowOut({-1, 0, 0}), 0.05f) << Str(E());
}

TEST_F(RigArmTest, OutOfReachTheArmIsStraightAndPointsAtTheTarget) {
  for (Vector3 far : {Vector3{0.0f, 1.5f, 5.0f}, Vector3{3.0f, -2.0f, 1.0f},
                      Vector3{0.0f, 1.5f + 1.8f + 1e-3f, 0.0f}}) {
    SCOPED_TRACE(Str(far));
    target->transform().SetPosition(far);
    rig->SetWeight(1.0f);
    Tick();
    ExpectBonesKept();
    const Vector3 towards = engine::Normalize(far - S());
    EXPECT_LT(engine::Distance(H(), S() + towards * (kUpper + kLower)), 1e-3f) << Str(H());
    EXPECT_LT(engine::Distance(E(), S() + towards * kUpper), 1e-3f) << Str(E());
  }
}

TEST_F(RigArmTest, WeightZeroLeavesTheArmAsAnimatedAndTheBlendIsSmooth) {
  animated = engine::AngleAxis(-40.0f, engine::vec3::right);
  target->transform().SetPosition({0.6f, 0.9f, 1.1f});
  Tick();
  const Vector3 posedHand = H();
  const Quaternion posedElbow = elbow->transform().localRotation();
  for (int frame = 0; frame < 3; ++frame) {
    rig->SetWeight(0.0f);
    Tick();
    EXPECT_LT(engine::Distance(H(), posedHand), 1e-6f);
    EXPECT_LT(engine::Angle(shoulder->transform().localRotation(), *animated), 1e-3f);
    EXPECT_LT(engine::Angle(elbow->transform().localRotation(), posedElbow), 1e-3f);
  }
  // Weight up in steps, then down: bones kept throughout, no jump, back to the pose at 0.
  float largestStep = 0.0f;
  Vector3 last = H();
  for (int i = 0; i <= 40; ++i) {
    const float w = i <= 20 ? static_cast<float>(i) / 20.0f : static_cast<float>(40 - i) / 20.0f;
    rig->SetWeight(w);
    Tick();
    ExpectBonesKept();
    largestStep = std::max(largestStep, engine::Distance(H(), last));
    last = H();
    if (i == 20) {
      EXPECT_LT(engine::Distance(H(), {0.6f, 0.9f, 1.1f}), 1e-4f);
    }
  }
  EXPECT_LT(largestStep, 0.25f);
  EXPECT_LT(engine::Distance(H(), posedHand), 1e-5f);
}

TEST_F(RigArmTest, AHeldPartialWeightDoesNotCreepWhenNothingAnimatesTheArm) {
  target->transform().SetPosition({0.6f, 0.9f, 1.1f});
  rig->SetWeight(0.5f);
  Tick();
  const Vector3 first = H();
  Tick(30);
  EXPECT_LT(engine::Distance(H(), first), 1e-5f) << Str(first) << " then " << Str(H());
}

TEST_F(RigArmTest, AStretchyArmLengthensBothBonesAlikeToReachFarther) {
  rig->maxStretch = 2.0f;
  struct Case {
    Vector3 target;
    float stretch;
    bool reached;
  };
  const Case cases[] = {
      {{0.0f, 1.5f, 1.2f}, 1.0f, true},   // within the arm: no stretch
      {{0.0f, 1.5f, 2.7f}, 1.5f, true},   // lengthened to fit
      {{0.0f, 1.5f, 6.0f}, 2.0f, false},  // as long as allowed, pointing at it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Str(c.target));
    target->transform().SetPosition(c.target);
    rig->SetWeight(1.0f);
    Tick();
    EXPECT_NEAR(rig->stretch(), c.stretch, 1e-4f);
    ExpectBonesKept(c.stretch);
    if (c.reached) {
      EXPECT_LT(engine::Distance(H(), c.target), 1e-4f) << Str(H());
    } else {
      EXPECT_NEAR(H().z, (kUpper + kLower) * c.stretch, 1e-3f);
    }
  }
  // Let go, the bones are their own length again.
  rig->SetWeight(0.0f);
  Tick();
  ExpectBonesKept();
  EXPECT_EQ(rig->stretch(), 1.0f);
}

}  // namespace
