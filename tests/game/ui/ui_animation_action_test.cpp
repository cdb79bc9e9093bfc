/*
 * Plays single interface animations on a test canvas and checks what they do to their element's
 * anchors, scale, alpha and rotation, and when they call back. A test sets an action up through
 * the fixture, starts it with PlayAction and then ticks frames by hand, so the length of a play
 * can be counted in frames. At 60 frames a second the usual 0.3 s takes 18 frames. The last test
 * plays nothing and checks only how the two time settings limit each other.
 */
#include "game/ui/ui_animation_action.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/math/quaternion.h"
#include "engine/tween/tween_service.h"
#include "tests/game/ui/ui_fixture.h"
#include "tests/support/expect_near.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using Kind = UIAnimationAction::AnimationAction;

class UIAnimationActionTest : public support::UITest {
 protected:
  // What an action can change about its element.
  struct Look {
    // The defaults are the laid-out state, with the anchor equal to the fixture's kMin, so a case
    // names only what differs and {} means back where it was laid out.
    Vector2 anchorMin{0.25f, 0.25f};
    float scale = 1.0f;
    float alpha = 1.0f;
    Vector3 up{0.0f, 1.0f, 0.0f};
  };
  static void ExpectLook(const engine::SceneObject& object, const Look& look, const char* label) {
    SCOPED_TRACE(label);
    EXPECT_NEAR(Rect(object).anchorMin().x, look.anchorMin.x, 1e-5f);
    EXPECT_NEAR(Rect(object).anchorMin().y, look.anchorMin.y, 1e-5f);
    EXPECT_NEAR(object.transform().localScale().x, look.scale, 1e-5f);
    EXPECT_NEAR(ImageOf(object).alpha(), look.alpha, 1e-5f);
    support::ExpectNear(object.transform().up(), look.up, 1e-3f);
  }
};

TEST_F(UIAnimationActionTest, AnElementIsHiddenFromItsCreationUntilItPlays) {
  UIAnimationAction& action = Action("A", Kind::ScaleUp, UIActionType::Append, 0.3f);
  EXPECT_FALSE(action.sceneObject().activeSelf());
  action.PlayAction({});
  EXPECT_TRUE(action.sceneObject().activeSelf());
}

TEST_F(UIAnimationActionTest, AnElementFirstWokenByItsPlayStaysShown) {
  // Laid out switched off, so it wakes only when its play switches it on.
  engine::SceneObject& object = Element("A");
  auto& action = object.AddComponent<UIAnimationAction>();
  action.actionType = UIActionType::Append;
  bool done = false;
  action.PlayAction([&] { done = true; });
  // No transition time was set, so 19 frames must cover the default one.
  Tick(19);
  EXPECT_TRUE(object.activeSelf());
  EXPECT_TRUE(done);
  EXPECT_NEAR(object.transform().localScale().x, 1.0f, 1e-5f);
}

// Each kind starts from its start state at once and, with an Append play, calls back when it is
// back in its laid-out state, transitionTime later (18 frames, one of slack).
TEST_F(UIAnimationActionTest, EachKindStartsFromItsStartStateAndEndsWhereItWasLaidOut) {
  struct Case {
    const char* name;
    Kind kind;
    Look start;
    Look half;  // 9 frames in, on a linear ease
  };
  // A move is offset by one whole panel size in anchor units: MoveLeft starts at 0.25 + 1 = 1.25
  // and is at 1.25 - 0.5 = 0.75 half way. Rotate starts upright and points down half way, so it
  // makes a full turn, and its start look equals its end.
  const Case cases[] = {
      {"MoveLeft", Kind::MoveLeft, {.anchorMin = {1.25f, 0.25f}}, {.anchorMin = {0.75f, 0.25f}}},
      {"MoveRight",
       Kind::MoveRight,
       {.anchorMin = {-0.75f, 0.25f}},
       {.anchorMin = {-0.25f, 0.25f}}},
      {"MoveUp", Kind::MoveUp, {.anchorMin = {0.25f, -0.75f}}, {.anchorMin = {0.25f, -0.25f}}},
      {"MoveDown", Kind::MoveDown, {.anchorMin = {0.25f, 1.25f}}, {.anchorMin = {0.25f, 0.75f}}},
      {"ScaleUp", Kind::ScaleUp, {.scale = 0.0f}, {.scale = 0.5f}},
      {"FadeIn", Kind::FadeIn, {.alpha = 0.0f}, {.alpha = 0.5f}},
      {"Rotate", Kind::Rotate, {}, {.up = {0.0f, -1.0f, 0.0f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UIAnimationAction& action = Action(c.name, c.kind, UIActionType::Append, 0.3f);
    // Linear makes the value at frame 9 of 18 exactly half; another curve need not match the half
    // looks.
    action.easingCurve = engine::Ease::Linear;
    const engine::SceneObject& object = action.sceneObject();
    const std::int64_t begin = Frame();
    std::int64_t doneAt = -1;
    action.PlayAction([&] { doneAt = Frame() - begin; });
    EXPECT_TRUE(object.activeSelf());
    ExpectLook(object, c.start, "start");
    Tick(9);
    ExpectLook(object, c.half, "half way");
    Tick(11);
    ExpectLook(object, {}, "end");
    // The lower bound also fails when the callback never came, as doneAt is then still -1.
    EXPECT_GE(doneAt, 18);
    EXPECT_LE(doneAt, 19);
  }
}

TEST_F(UIAnimationActionTest, AFadeEndsFullyOpaqueWhateverTheLaidOutAlpha) {
  for (const float duration : {0.3f, 0.0f}) {
    SCOPED_TRACE(duration);
    UIAnimationAction& action = Action("A", Kind::FadeIn, UIActionType::Append, duration);
    engine::Image& image = ImageOf(action.sceneObject());
    image.color = {0.2f, 0.4f, 0.6f, 0.5f};
    action.PlayAction({});
    // A play of no duration must have set the alpha inside PlayAction, before a frame passes.
    if (duration == 0.0f) {
      EXPECT_FLOAT_EQ(image.alpha(), 1.0f) << "at once";
    }
    Tick(19);
    EXPECT_EQ(image.color, (engine::Color{0.2f, 0.4f, 0.6f, 1.0f}));
  }
}

// The second play must start from the laid-out anchors again; an offset left over from the first
// would show in where it ends. Both anchors are compared so that a change of size shows too.
TEST_F(UIAnimationActionTest, AMovePlayedTwiceEndsBothTimesWhereItWasLaidOut) {
  UIAnimationAction& action = Action("A", Kind::MoveUp, UIActionType::Append, 0.3f);
  const engine::RectTransform& rect = Rect(action.sceneObject());
  for (int play = 0; play < 2; ++play) {
    bool done = false;
    action.PlayAction([&] { done = true; });
    Tick(19);
    ASSERT_TRUE(done);
    EXPECT_EQ(rect.anchorMin(), kMin) << "play " << play;
    EXPECT_EQ(rect.anchorMax(), kMax) << "play " << play;
  }
}

TEST_F(UIAnimationActionTest, PlayedWithoutACallbackBranchAndAppendBehaveAlike) {
  UIAnimationAction& branch = Action("Branch", Kind::MoveLeft, UIActionType::Branch, 0.3f);
  UIAnimationAction& append = Action("Append", Kind::MoveLeft, UIActionType::Append, 0.3f);
  branch.PlayAction({});
  append.PlayAction({});
  for (int frame = 0; frame < 20; ++frame) {
    EXPECT_EQ(Rect(branch.sceneObject()).anchorMin(), Rect(append.sceneObject()).anchorMin())
        << "frame " << frame;
    Tick();
  }
  EXPECT_EQ(engine::Tweens().activeCount(), 0u) << "no callback left pending for either";
}

TEST_F(UIAnimationActionTest, ABranchPlayCallsBackAtItsLeadTimeWhileItGoesOnAnimating) {
  UIAnimationAction& action = Action("A", Kind::ScaleUp, UIActionType::Branch, 0.3f, 0.1f);
  action.easingCurve = engine::Ease::Linear;
  std::int64_t calledAt = -1;
  float scaleThen = 0.0f;
  action.PlayAction([&] {
    calledAt = Frame();
    scaleThen = action.transform().localScale().x;
  });
  Tick(20);
  // The lead time of 0.1 s is 6 frames; on the linear ease the scale is then 6/18, about 0.33, or
  // 0.39 a frame later, which is below the 0.5 checked here.
  EXPECT_GE(calledAt, 6);
  EXPECT_LE(calledAt, 7);
  EXPECT_LT(scaleThen, 0.5f);
  EXPECT_FLOAT_EQ(action.transform().localScale().x, 1.0f);
}

TEST_F(UIAnimationActionTest, SettingsAreKeptWithinTheirLimits) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    bool branchFirst;
    float transition, branch;
    float expectedTransition, expectedBranch;
  };
  const Case cases[] = {
      {"a lead time beyond the animation", false, 0.3f, 0.5f, 0.3f, 0.3f},
      {"a shorter animation lowers the lead time", true, 0.1f, 0.2f, 0.1f, 0.1f},
      {"negative times", false, -1.0f, -0.2f, 0.0f, 0.0f},
      {"a negative lead time", false, 0.3f, -0.2f, 0.3f, 0.0f},
      {"not a number", false, nan, nan, 0.0f, 0.0f},
      {"within limits", false, 0.4f, 0.25f, 0.4f, 0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::SceneObject& object = Element(c.name);
    auto& action = object.AddComponent<UIAnimationAction>();
    // The lead time cannot exceed the transition time, so 1.0 s first makes room for 0.2 s;
    // shortening the animation to 0.1 s must then pull the lead time down to 0.1 s.
    if (c.branchFirst) {
      action.SetTransitionTime(1.0f);
      action.SetBranchTime(c.branch);
      action.SetTransitionTime(c.transition);
    } else {
      action.SetTransitionTime(c.transition);
      action.SetBranchTime(c.branch);
    }
    // NaN equals nothing, itself included, so a NaN that got through would fail here as well.
    EXPECT_EQ(action.transitionTime(), c.expectedTransition);
    EXPECT_EQ(action.branchTime(), c.expectedBranch);
  }
}

}  // namespace
