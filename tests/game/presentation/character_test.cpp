#include "game/presentation/character.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/rig.h"
#include "engine/math/quaternion.h"
#include "engine/render/mesh_renderer.h"
#include "game/levels/content_store.h"
#include "game/presentation/character_face.h"
#include "game/presentation/character_model.h"
#include "game/presentation/character_pose.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/expect_near.h"
#include "tests/support/must.h"

namespace {

using engine::SceneObject;
using engine::Transform;
using engine::Vector3;

using support::ExpectNear;

// Walks the whole subtree and counts an object once if it has a mesh renderer. A root without one,
// with two children that have one each, gives 0 + 1 + 1 = 2.
int CountMeshes(const Transform& t) {
  int n = t.sceneObject().GetComponent<engine::MeshRenderer>() ? 1 : 0;
  for (const Transform* child : t.children()) n += CountMeshes(*child);
  return n;
}

// The order matters: PoseOf() returns its angles in this order, and failure messages use the same
// index to name the joint.
constexpr const char* kJoints[] = {"Hips",      "Head",          "LeftShoulder",
                                   "LeftElbow", "RightShoulder", "RightElbow"};

// The shipped characters, their templates made by the content load.
class CharacterTest : public support::EngineTest {
 protected:
  // A fatal failure here keeps the test body from running, so the tests can use content without
  // checking it. The first error is read only when the load has failed.
  void SetUp() override {
    std::vector<std::string> errors;
    content = ContentStore::Load(TILETABLE_CONTENT_DIR, errors);
    ASSERT_TRUE(content) << errors.front();
  }
  void TearDown() override { content.reset(); }

  // Hands out the template itself, not a copy. The tests compare against it as the rest pose, so
  // they move and trigger only what MakeModel() returns.
  SceneObject& Template(const char* id = "girl") const {
    return *support::Must(content->FindCharacter(id)).model;
  }
  // The turn is in degrees about the up axis; with the defaults the copy stands at the origin,
  // unturned, so world axes and the model's own axes agree.
  SceneObject& MakeModel(Vector3 at = {}, float turn = 0.0f, const char* id = "girl") const {
    return engine::Instantiate(Template(id), at, engine::AngleAxis(turn, engine::vec3::up));
  }

  // Null until SetUp() has loaded it and again after TearDown(), so Template() and MakeModel()
  // work only in between.
  std::unique_ptr<ContentStore> content;
};

// The copy is moved and turned away from the template. A reference that still pointed at the
// template's parts would then show up both as a wrong pointer and as a wrong position.
TEST_F(CharacterTest, AnInstantiatedModelDrivesItsOwnParts) {
  SceneObject& tmpl = Template("boy");
  SceneObject& copy = MakeModel({3, 0, 2}, 180.0f, "boy");
  auto* character = copy.GetComponent<Character>();
  ASSERT_NE(character, nullptr);
  Transform* target = copy.transform().FindInHierarchy("RightHandTarget");
  Transform* hand = copy.transform().FindInHierarchy("RightHand");
  ASSERT_NE(target, nullptr);
  ASSERT_NE(hand, nullptr);
  // The target hangs directly under the root, not under the arm, so turning the shoulder or elbow
  // does not carry it along.
  EXPECT_EQ(&target->parent()->sceneObject(), &copy);

  EXPECT_EQ(character->anim, copy.GetComponent<engine::Animator>());
  EXPECT_EQ(character->Rig(), copy.GetComponent<engine::Rig>());
  EXPECT_EQ(character->IkTarget(), target);
  ASSERT_NE(character->Rig(), nullptr);
  EXPECT_EQ(character->Rig()->hand, hand);
  EXPECT_EQ(character->Rig()->target, target);
  EXPECT_EQ(character->Rig()->shoulder, copy.transform().FindInHierarchy("RightShoulder"));
  EXPECT_EQ(character->Rig()->elbow, copy.transform().FindInHierarchy("RightElbow"));
  // The template keeps its own, distinct parts.
  const auto* original = tmpl.GetComponent<Character>();
  ASSERT_NE(original, nullptr);
  EXPECT_EQ(original->IkTarget(), tmpl.transform().FindInHierarchy("RightHandTarget"));
  EXPECT_NE(original->IkTarget(), target);

  // The target rests where the hand does, so the first reach starts without a jump.
  ExpectNear(target->position(), hand->position());
  // One frame lets the animator and the rig act. The wider tolerance of 0.05 leaves room for what
  // that first frame moves.
  Tick();
  ExpectNear(hand->position(), target->position(), 0.05f);
}

TEST_F(CharacterTest, EachModelIsSmallEnoughToDrawAndSitsOnItsSeat) {
  for (const char* id : {"boy", "girl"}) {
    SCOPED_TRACE(id);
    SceneObject& model = MakeModel({}, 0.0f, id);
    const int meshes = CountMeshes(model.transform());
    EXPECT_GE(meshes, 25);  // a face, hair, limbs: not a blob
    EXPECT_LE(meshes, 48);  // hands with a thumb and fingers, and her framing locks, count too
    // The seat is the origin: nothing of the body hangs below the floor of the seat's legs, the
    // torso starts above it, and the face looks along +z, towards the table.
    const Transform& hips = support::Must(model.transform().FindInHierarchy("Hips"));
    EXPECT_GT(hips.position().y, 0.0f);
    const Transform& nose = support::Must(model.transform().FindInHierarchy("Nose"));
    const Transform& head = support::Must(model.transform().FindInHierarchy("Head"));
    EXPECT_GT(nose.position().z, head.position().z + 0.3f);
    EXPECT_NEAR(model.transform().position().y, 0.0f, 1e-6f);
  }
}

TEST_F(CharacterTest, TheAnimatorStartsIdleAndHasAClipOfItsOwnLengthForEveryTrigger) {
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
      // This has to come first: the loop below compares lengths only for a clip whose name
      // matches, and without a match it would pass having checked nothing.
      ASSERT_TRUE(animator->HasClip(name));
      const PoseClip& clip = support::Must(content->motion().Find(name));
      for (const engine::AnimationClip& c : animator->clips) {
        if (c.name == name) {
          // Compared exactly, so the animator must carry the length from the motion data
          // unaltered, without rounding it to frames.
          EXPECT_EQ(c.length, clip.length);
        }
      }
      EXPECT_GE(clip.length, 1.0f);
      EXPECT_LE(clip.length, 3.0f);
    }
  }
}

TEST_F(CharacterTest, AReactionLetsGoOfTheReachWithinATenthOfASecond) {
  struct Case {
    bool happy;
    float weight;
  };
  // The two starts from zero cover a reaction with no reach to let go of: the weight must stay at
  // 0 throughout.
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
    // Seven frames in all are about 0.117 s, just past the 0.1 s blend, so the weight must have
    // landed on exactly 0. From 0.8 it goes through about 0.4 at the check above.
    Tick(4);
    EXPECT_EQ(character.Rig()->weight(), 0.0f);
  }
}

// The choice is random, so it is sampled 200 times. If the four triggers are equally likely, the
// chance that one is never picked is about 4 * 0.75^200, far too small to make the test flaky.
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
    // Must be checked before the loop below, because uses[...] adds a missing name with a count of
    // 0. Exactly four names, each of the expected four used at least once, leaves no room for a
    // fifth.
    ASSERT_EQ(uses.size(), 4u);
    for (int n = 0; n < 4; ++n) EXPECT_GT(uses[prefix + std::to_string(n)], 0);
  }
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
}

TEST_F(CharacterTest, ACharacterWithoutAnimatorOrRigStillReacts) {
  SceneObject& bare = engine::CreateObject("bare");
  // The object has a rig, but the character's own rig field stays unset until further down, so the
  // first reaction runs without one.
  auto& rig = bare.AddComponent<engine::Rig>();
  auto& character = bare.AddComponent<Character>();
  character.PlayHappyReaction();  // no rig: nothing to let go of
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "no animator"), 1u);

  character.rig = rig;
  rig.SetWeight(1.0f);
  // The missing animator must not cut the reaction short: the warning comes a second time, and the
  // reach is still released within the seven frames.
  character.PlayAngryReaction();
  Tick(7);
  EXPECT_EQ(rig.weight(), 0.0f);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "no animator"), 2u);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

// Every joint's turn from its rest, in degrees.
std::vector<float> PoseOf(const SceneObject& model, const SceneObject& tmpl) {
  std::vector<float> pose;
  for (const char* name : kJoints) {
    const Transform& now = support::Must(model.transform().FindInHierarchy(name));
    const Transform& rest = support::Must(tmpl.transform().FindInHierarchy(name));
    // Local rotations, so placing or turning the whole model adds nothing. Only the size of the
    // turn is kept: two joints turned equally far about different axes give the same number.
    pose.push_back(engine::Angle(now.localRotation(), rest.localRotation()));
  }
  return pose;
}

// The list must not be empty, since the result of max_element is dereferenced unchecked. PoseOf()
// meets this with one entry for each name in kJoints.
float Largest(const std::vector<float>& v) {
  return *std::max_element(v.begin(), v.end());
}

TEST_F(CharacterTest, EachTriggerPlaysItsOwnClipForItsLengthAndEndsOnTheRestPose) {
  SceneObject& tmpl = Template();
  // One pose per trigger, taken halfway through its clip and compared pair by pair once all have
  // played.
  std::map<std::string, std::vector<float>> middles;
  for (const char* prefix : {"happy", "angry"}) {
    for (int n = 0; n < 4; ++n) {
      const std::string name = prefix + std::to_string(n);
      SCOPED_TRACE(name);
      SceneObject& model = MakeModel();
      auto& animator = *model.GetComponent<engine::Animator>();
      const float length = support::Must(content->motion().Find(name)).length;
      // Adding 0.5 before the cast rounds to the nearest frame. A length of 1.5 s gives 90 frames,
      // even if the product comes out a hair below 90.
      const int frames = static_cast<int>(length * 60.0f + 0.5f);
      Tick(60);  // into the idle loop, mid-breath
      animator.SetTrigger(name);
      // Each frame's pose; the frame-to-frame step of every joint, hand-over to idle included.
      std::vector<float> before = PoseOf(model, tmpl);
      const Transform& hips = support::Must(model.transform().FindInHierarchy("Hips"));
      float largestStep = 0.0f, largestShift = 0.0f, largestTurn = 0.0f, largestLift = 0.0f;
      Vector3 hipsBefore = hips.localPosition();
      const Transform& restHips = support::Must(tmpl.transform().FindInHierarchy("Hips"));
      int playedFor = 0;
      // Starts true because the trigger is already set. The clip has to be current from the first
      // tick on, or that tick would count as the hand-over.
      bool wasPlaying = true;
      // Half a second beyond the clip's length, so that the hand-over and the first idle frames
      // fall inside the measured stretch.
      for (int f = 0; f < frames + 30; ++f) {
        Tick();
        const bool playing = animator.currentClip() == name;
        // True on a frame where the clip has just stopped being current, which is where a jump
        // between two clips would show.
        const bool handedOver = wasPlaying && !playing;
        wasPlaying = playing;
        if (playing) ++playedFor;
        const std::vector<float> pose = PoseOf(model, tmpl);
        for (std::size_t j = 0; j < pose.size(); ++j) {
          const float step = std::abs(pose[j] - before[j]);
          largestStep = std::max(largestStep, step);
          // Back to idle, the pose goes on from where the clip left it.
          if (handedOver) {
            EXPECT_LT(step, 1.0f) << kJoints[j];
          }
        }
        largestShift = std::max(largestShift, engine::Distance(hips.localPosition(), hipsBefore));
        largestTurn = std::max(largestTurn, Largest(pose));
        largestLift =
            std::max(largestLift, std::abs(hips.localPosition().y - restHips.localPosition().y));
        if (f == frames / 2) middles[name] = pose;
        before = pose;
        hipsBefore = hips.localPosition();
      }
      // Its own length, give or take the frame on which it hands over.
      EXPECT_NEAR(playedFor, frames, 1);
      EXPECT_EQ(animator.currentClip(), "idle");
      EXPECT_GT(largestTurn, 20.0f);  // it shows: a joint turns well away from rest
      // and never jumps, however lively (degrees a frame: a cheer's arms are quick).
      EXPECT_LT(largestStep, 20.0f);
      // The shift is the hips' largest move between two neighbouring frames; the lift below is
      // their largest height away from rest over the whole run. A slow rise can thus be large in
      // total and still pass here.
      EXPECT_LT(largestShift, 0.03f);
      EXPECT_LT(largestLift, 0.3f);
      // Handed back on the rest pose: within the idle loop's small breathing.
      EXPECT_LT(Largest(PoseOf(model, tmpl)), 3.0f);
      engine::Destroy(model);
    }
  }
  // Eight different motions: at its middle each clip's pose is far from every other's.
  for (const auto& [a, poseA] : middles) {
    for (const auto& [b, poseB] : middles) {
      // Skips a clip paired with itself and the mirrored pairs, so eight names give 28
      // comparisons.
      if (a >= b) continue;
      float apart = 0.0f;
      // Sums the differences over all joints, so two clips may agree in some joints as long as the
      // others set them apart by more than 10 degrees in total.
      for (std::size_t j = 0; j < poseA.size(); ++j) apart += std::abs(poseA[j] - poseB[j]);
      EXPECT_GT(apart, 10.0f) << a << " and " << b << " look alike";
    }
  }
}

TEST_F(CharacterTest, TheIdleLoopBreathesWithoutAskingForFrames) {
  SceneObject& model = MakeModel();
  const Transform& hips = support::Must(model.transform().FindInHierarchy("Hips"));
  // The first frames after the model is made are left out of both the count and the range.
  Tick(3);
  // Starting values beyond any real height, so the first sample replaces both.
  float low = 1e9f, high = -1e9f;
  int framesNeeded = 0;
  for (int f = 0; f < 200; ++f) {
    Tick();
    // Asked after every tick: the idle loop moves the hips whenever a frame happens to be drawn,
    // but must not itself request one. The trigger at the end shows that a reaction does.
    if (engine.NeedsFrame()) ++framesNeeded;
    low = std::min(low, hips.localPosition().y);
    high = std::max(high, hips.localPosition().y);
  }
  EXPECT_GT(high - low, 0.01f);  // a breath shows
  EXPECT_LT(high - low, 0.1f);   // and is no bounce
  EXPECT_EQ(framesNeeded, 0);
  model.GetComponent<engine::Animator>()->SetTrigger("happy1");
  Tick();
  EXPECT_TRUE(engine.NeedsFrame());
}

// The idle loop's frames are worked out once and blended between; at any frame rate the pose
// is still the clip's keys at the animator's time, within a breath's rounding.
TEST_F(CharacterTest, TheIdleLoopPlaysItsKeysAtAnyFrameRate) {
  SceneObject& tmpl = Template();
  SceneObject& model = MakeModel();
  const auto& animator = support::Must(model.GetComponent<engine::Animator>());
  const PoseClip& idle = support::Must(content->motion().Find("idle"));
  const double steps[] = {1.0 / 60.0, 1.0 / 144.0, 0.05, 1.0 / 30.0, 0.0013};
  for (int f = 0; f < 600; ++f) {
    engine.Tick(steps[f % 5]);
    ASSERT_EQ(animator.currentClip(), "idle");
    const PoseKey key = idle.Sample(animator.clipTime());
    for (std::size_t j = 0; j < kPoseJointCount; ++j) {
      const Transform& now = support::Must(model.transform().FindInHierarchy(kJoints[j]));
      const Transform& rest = support::Must(tmpl.transform().FindInHierarchy(kJoints[j]));
      const engine::Quaternion keyed = key.Turn(static_cast<PoseJoint>(j)) * rest.localRotation();
      // Components, not an angle: the arc cosine cannot tell a hundredth of a degree apart.
      const engine::Quaternion q = now.localRotation();
      const float sign = engine::Dot(q, keyed) < 0.0f ? -1.0f : 1.0f;
      for (int c = 0; c < 4; ++c) {
        ASSERT_NEAR(q[c] * sign, keyed[c], 2e-5f)
            << kJoints[j] << " at " << animator.clipTime() << " s";
      }
    }
  }
}

TEST_F(CharacterTest, EyesBlinkAtSeededIntervalsAndTheMouthShowsTheMood) {
  // Two copies of one template blink alike; the other character blinks otherwise.
  SceneObject& a = MakeModel();
  SceneObject& b = MakeModel({4, 0, 0});
  SceneObject& other = MakeModel({-4, 0, 0}, 0.0f, "boy");
  const auto& faceA = *a.GetComponent<CharacterFace>();
  const auto& faceB = *b.GetComponent<CharacterFace>();
  const auto& faceOther = *other.GetComponent<CharacterFace>();
  const CharacterMotion& motion = content->motion();
  std::vector<int> closings;
  int differ = 0;
  bool wasClosed = false;
  for (int f = 0; f < 60 * 30; ++f) {
    Tick();
    EXPECT_EQ(faceA.eyesClosed(), faceB.eyesClosed());
    if (faceA.eyesClosed() != faceOther.eyesClosed()) ++differ;
    // Records only the frame on which the eyes go from open to closed, so a blink lasting several
    // frames counts once.
    if (faceA.eyesClosed() && !wasClosed) closings.push_back(f);
    wasClosed = faceA.eyesClosed();
  }
  ASSERT_GE(closings.size(), 4u);
  for (std::size_t i = 1; i < closings.size(); ++i) {
    // From one closing to the next lie a blink and the open time after it, hence blinkLength in
    // both bounds. Closings at frames 100 and 340 are 240 / 60 = 4 s apart; the 0.05 s of slack is
    // three frames.
    const float gap = static_cast<float>(closings[i] - closings[i - 1]) / 60.0f;
    EXPECT_GE(gap, motion.blinkEveryMin + motion.blinkLength - 0.05f);
    EXPECT_LE(gap, motion.blinkEveryMax + motion.blinkLength + 0.05f);
  }
  EXPECT_GT(differ, 0);
  // A closed eye is a slit.
  const Transform& eye = support::Must(a.transform().FindInHierarchy("LeftEye"));
  const Transform& restEye = support::Must(Template().transform().FindInHierarchy("LeftEye"));
  // Waits at most 10 s for the next blink. If none came, the eye would still be open and the scale
  // check below would fail instead of the test hanging.
  for (int f = 0; f < 600 && !faceA.eyesClosed(); ++f) Tick();
  Tick();
  EXPECT_LT(eye.localScale().y, 0.2f * restEye.localScale().y);

  // The corners of the mouth go up for joy and down in a sulk.
  const Transform& corner = support::Must(a.transform().FindInHierarchy("MouthRight"));
  auto& animator = *a.GetComponent<engine::Animator>();
  // Read while no reaction plays, as the height that the raised and lowered corners are compared
  // with, and that the mouth must return to at the end.
  const float neutral = corner.localPosition().y;
  EXPECT_EQ(faceA.mood(), Mood::Neutral);
  animator.SetTrigger("happy0");
  Tick();
  EXPECT_EQ(faceA.mood(), Mood::Happy);
  EXPECT_GT(corner.localPosition().y, neutral + 0.01f);
  animator.SetTrigger("angry0");
  Tick();
  // The mood belongs to the single clip, not to its prefix: angry0 shows Sad, angry1 shows Angry.
  // Each new trigger also takes over at once from the one still playing.
  EXPECT_EQ(faceA.mood(), Mood::Sad);
  EXPECT_LT(corner.localPosition().y, neutral - 0.01f);
  animator.SetTrigger("angry1");
  Tick();
  EXPECT_EQ(faceA.mood(), Mood::Angry);
  // Three seconds, the longest a reaction clip may last by the length test above, so angry1 has
  // ended and idle is back.
  Tick(60 * 3);
  EXPECT_EQ(faceA.mood(), Mood::Neutral);
  EXPECT_NEAR(corner.localPosition().y, neutral, 1e-5f);
}

TEST_F(CharacterTest, AFullReachHoldsTheHandOnItsTargetWhateverThePose) {
  SceneObject& model = MakeModel({0, 0, -2}, 30.0f);
  auto& character = *model.GetComponent<Character>();
  const Transform& hand = *model.transform().FindInHierarchy("RightHand");
  const Transform& shoulder = *model.transform().FindInHierarchy("RightShoulder");
  const Transform& elbow = *model.transform().FindInHierarchy("RightElbow");
  // Near, and far across the table, just inside the farthest the stretched arm gets from the
  // shoulder as the reach leans it.
  const Vector3 across{0.0f, 0.0f, 5.0f};
  character.IkTarget()->SetPosition(across);
  character.Rig()->SetWeight(1.0f);
  Tick();
  const float reach = character.Rig()->Reach();
  ASSERT_GT(reach, 0.0f);
  const Vector3 far =
      shoulder.position() + engine::Normalize(across - shoulder.position()) * (0.95f * reach);
  float mostStretch = 1.0f;
  for (Vector3 goal : {Vector3{0.8f, 1.2f, -0.8f}, far}) {
    character.IkTarget()->SetPosition(goal);
    character.Rig()->SetWeight(1.0f);
    character.anim->SetTrigger("angry1");
    for (int frame = 0; frame < 60; ++frame) {
      Tick();
      ExpectNear(hand.position(), goal, 1e-3f);
      mostStretch = std::max(mostStretch, character.Rig()->stretch());
      // The forearm's mesh spans the bone, however long.
      const Transform& forearm = *elbow.FindInHierarchy("Forearm");
      EXPECT_NEAR(forearm.localScale().y, engine::Magnitude(hand.localPosition()), 1e-4f);
    }
    EXPECT_GT(engine::Distance(shoulder.position(), hand.position()), 0.5f);
  }
  EXPECT_GT(mostStretch, 1.0f) << "the far reach never lengthened the arm";
}

}  // namespace

namespace {

TEST_F(CharacterTest, AFacePartMovedByAnythingElseIsPutBackInTheNextFrame) {
  SceneObject& model = MakeModel();
  Tick(2);
  Transform& corner = support::Must(model.transform().FindInHierarchy("MouthRight"));
  Transform& eye = support::Must(model.transform().FindInHierarchy("RightEye"));
  const Vector3 cornerAt = corner.localPosition();
  // The eye must be open both now and on the frame compared later; a blink in between would change
  // its scale and fail the test.
  const Vector3 eyeSize = eye.localScale();
  const engine::Quaternion cornerTurn = corner.localRotation();
  // Position, rotation and scale are each disturbed, far beyond what the face itself does, so the
  // checks cover all three.
  corner.SetLocalPosition(cornerAt + Vector3{0.0f, 0.5f, 0.0f});
  corner.SetLocalRotation(engine::AngleAxis(30.0f, engine::vec3::forward) * cornerTurn);
  eye.SetLocalScale(eyeSize * 3.0f);
  // A single frame has to restore the parts, and the comparisons are exact: the values must be set
  // outright, not eased back or corrected by an offset.
  Tick();
  EXPECT_EQ(corner.localPosition(), cornerAt);
  EXPECT_EQ(corner.localRotation(), cornerTurn);
  EXPECT_EQ(eye.localScale(), eyeSize);
}

}  // namespace
