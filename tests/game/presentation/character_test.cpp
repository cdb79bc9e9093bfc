#include "game/presentation/character.h"

#include <gtest/gtest.h>

#include "tests/support/expect_near.h"

#include <algorithm>
#include <map>
#include <string>
#include <string_view>

#include "engine/anim/animator.h"
#include "engine/anim/rig.h"
#include "engine/math/quaternion.h"
#include "game/presentation/character_model.h"
#include "game/presentation/character_pose.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/must.h"

namespace {

using engine::SceneObject;
using engine::Transform;
using engine::Vector3;

using support::ExpectNear;

Transform* FindPart(Transform& root, std::string_view name) {
  if (root.sceneObject().name() == name) return &root;
  for (Transform* child : root.children()) {
    if (Transform* found = FindPart(*child, name)) return found;
  }
  return nullptr;
}

CharacterLook Look() {
  return {{0.9f, 0.7f, 0.6f, 1.0f},
          {0.2f, 0.1f, 0.05f, 1.0f},
          {0.2f, 0.4f, 0.8f, 1.0f},
          {0.9f, 0.9f, 0.9f, 1.0f},
          HairStyle::Ponytail};
}

class CharacterTest : public support::EngineTest {
 protected:
  SceneObject& MakeModel(Vector3 at = {}, float turn = 0.0f) {
    if (!model_) model_ = &BuildCharacterTemplate("girl", Look());
    return engine::Instantiate(*model_, at, engine::AngleAxis(turn, engine::vec3::up));
  }

 private:
  SceneObject* model_ = nullptr;  // template names are unique, so one per test
};

TEST_F(CharacterTest, AnInstantiatedModelDrivesItsOwnParts) {
  SceneObject& tmpl = BuildCharacterTemplate("boy", Look());
  SceneObject& copy =
      engine::Instantiate(tmpl, Vector3{3, 0, 2}, engine::AngleAxis(180.0f, engine::vec3::up));
  auto* character = copy.GetComponent<Character>();
  ASSERT_NE(character, nullptr);
  Transform* target = FindPart(copy.transform(), "RightHandTarget");
  Transform* hand = FindPart(copy.transform(), "RightHand");
  ASSERT_NE(target, nullptr);
  ASSERT_NE(hand, nullptr);
  EXPECT_EQ(&target->parent()->sceneObject(), &copy);

  EXPECT_EQ(character->anim, copy.GetComponent<engine::Animator>());
  EXPECT_EQ(character->Rig(), copy.GetComponent<engine::Rig>());
  EXPECT_EQ(character->IkTarget(), target);
  ASSERT_NE(character->Rig(), nullptr);
  EXPECT_EQ(character->Rig()->hand, hand);
  EXPECT_EQ(character->Rig()->target, target);
  // The template keeps its own, distinct parts.
  const auto* original = tmpl.GetComponent<Character>();
  ASSERT_NE(original, nullptr);
  EXPECT_EQ(original->IkTarget(), FindPart(tmpl.transform(), "RightHandTarget"));
  EXPECT_NE(original->IkTarget(), target);

  // The target rests where the hand does, so the first reach starts without a jump.
  ExpectNear(target->position(), hand->position());
  Tick();
  ExpectNear(hand->position(), target->position(), 0.02f);
}

TEST_F(CharacterTest, TheAnimatorStartsIdleAndHasFourReactionsOfEachKind) {
  SceneObject& model = MakeModel();
  const auto* animator = model.GetComponent<engine::Animator>();
  ASSERT_NE(animator, nullptr);
  ASSERT_FALSE(animator->clips.empty());
  EXPECT_EQ(animator->clips.front().name, "idle");
  EXPECT_EQ(animator->currentClip(), "idle");
  for (const char* prefix : {"happy", "angry"}) {
    for (int n = 0; n < 4; ++n) {
      const std::string name = prefix + std::to_string(n);
      SCOPED_TRACE(name);
      ASSERT_TRUE(animator->HasClip(name));
      for (const engine::AnimationClip& clip : animator->clips) {
        if (clip.name != name) continue;
        EXPECT_GE(clip.length, 1.5f);
        EXPECT_LE(clip.length, 2.5f);
      }
    }
  }
}

TEST_F(CharacterTest, AReactionLetsGoOfTheReachWithinATenthOfASecond) {
  struct Case {
    bool happy;
    float weight;
  };
  const Case cases[] = {{true, 0.8f}, {false, 1.0f}, {true, 0.0f}, {false, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.happy ? "happy" : "angry") << " from " << c.weight);
    SceneObject& model = MakeModel();
    auto& character = *model.GetComponent<Character>();
    character.Rig()->SetWeight(c.weight);
    if (c.happy) {
      character.PlayHappyReaction();
    } else {
      character.PlayAngryReaction();
    }
    EXPECT_EQ(character.Rig()->weight(), c.weight);  // the blend starts from where it is
    Tick(3);                                         // half way: 0.05 s of 0.1 s, no ease
    EXPECT_NEAR(character.Rig()->weight(), c.weight * 0.5f, 0.01f);
    Tick(4);
    EXPECT_EQ(character.Rig()->weight(), 0.0f);
  }
}

TEST_F(CharacterTest, ReactionsPickEachOfTheirFourTriggersAndNothingElse) {
  for (const bool happy : {true, false}) {
    const std::string prefix(happy ? Character::happyTriggerPrefix : Character::angryTriggerPrefix);
    SCOPED_TRACE(prefix);
    SceneObject& model = MakeModel();
    auto& character = support::Must(model.GetComponent<Character>());
    // Every model has four of each; the counts are not what picks them.
    character.happyReactionsCount = 1;
    character.angryReactionsCount = 1;
    for (int i = 0; i < 200; ++i) {
      if (happy) {
        character.PlayHappyReaction();
      } else {
        character.PlayAngryReaction();
      }
    }
    std::map<std::string, int> uses;
    for (const std::string& trigger : character.anim->triggerHistory()) ++uses[trigger];
    EXPECT_EQ(character.anim->triggerHistory().size(), 200u);
    ASSERT_EQ(uses.size(), 4u);
    for (int n = 0; n < 4; ++n) EXPECT_GT(uses[prefix + std::to_string(n)], 0);
  }
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
}

TEST_F(CharacterTest, ACharacterWithoutAnimatorOrRigStillReacts) {
  SceneObject& bare = engine::CreateObject("bare");
  auto& rig = bare.AddComponent<engine::Rig>();
  auto& character = bare.AddComponent<Character>();
  character.PlayHappyReaction();  // no rig: nothing to let go of
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "no animator"), 1u);

  character.rig = rig;
  rig.SetWeight(1.0f);
  character.PlayAngryReaction();
  Tick(7);
  EXPECT_EQ(rig.weight(), 0.0f);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "no animator"), 2u);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(CharacterTest, APoseMovesTheArmsForAReactionAndComesBackToRest) {
  SceneObject& tmpl = BuildCharacterTemplate("boy", Look());
  const Transform& restShoulder = *FindPart(tmpl.transform(), "RightShoulder");
  const Transform& restHead = *FindPart(tmpl.transform(), "Head");
  SceneObject& model = engine::Instantiate(tmpl);
  const Transform& shoulder = *FindPart(model.transform(), "RightShoulder");
  const Transform& head = *FindPart(model.transform(), "Head");
  auto& animator = *model.GetComponent<engine::Animator>();
  auto ShoulderTurn = [&] {
    return engine::Angle(shoulder.localRotation(), restShoulder.localRotation());
  };

  Tick(30);  // idle: breathing moves the body a little and leaves the arms alone
  EXPECT_NEAR(ShoulderTurn(), 0.0f, 0.01f);
  EXPECT_NEAR(head.localPosition().y, restHead.localPosition().y, 0.02f);

  // The arm rises and falls smoothly: no frame jumps, not even the hand-back to idle.
  animator.SetTrigger("happy0");
  float largestStep = 0.0f;
  auto Play = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      const engine::Quaternion before = shoulder.localRotation();
      Tick();
      largestStep = std::max(largestStep, engine::Angle(before, shoulder.localRotation()));
    }
  };
  Play(48);  // the middle of the clip
  ASSERT_EQ(animator.currentClip(), "happy0");
  EXPECT_GT(ShoulderTurn(), 90.0f);

  Play(60);  // the clip is over
  EXPECT_EQ(animator.currentClip(), "idle");
  EXPECT_LT(largestStep, 6.0f);
  EXPECT_NEAR(ShoulderTurn(), 0.0f, 0.01f);
  EXPECT_NEAR(head.localPosition().y, restHead.localPosition().y, 0.02f);

  // Switched off mid-reaction, the model is left exactly at rest.
  animator.SetTrigger("angry2");
  Tick(40);
  ASSERT_GT(ShoulderTurn(), 10.0f);
  model.GetComponent<CharacterPose>()->SetEnabled(false);
  EXPECT_NEAR(ShoulderTurn(), 0.0f, 1e-3f);
  ExpectNear(head.localPosition(), restHead.localPosition(), 0.0f);
}

TEST_F(CharacterTest, AFullReachHoldsTheHandOnItsTargetWhateverThePose) {
  SceneObject& model = MakeModel({0, 0, -2}, 30.0f);
  auto& character = *model.GetComponent<Character>();
  const Transform& hand = *FindPart(model.transform(), "RightHand");
  character.IkTarget()->SetPosition({0.3f, 1.2f, -0.5f});
  character.Rig()->SetWeight(1.0f);
  character.anim->SetTrigger("angry1");
  for (int frame = 0; frame < 60; ++frame) {
    Tick();
    ExpectNear(hand.position(), {0.3f, 1.2f, -0.5f});
  }
}

}  // namespace
