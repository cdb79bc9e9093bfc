/*
 * Checks how a sequence plays its entries one after another: an Append entry holds the next one
 * back until it has ended, a Branch entry only for its lead time, and the sequence calls back once
 * the last entry has released it. An entry may be a sequence itself and follows the same rules.
 * Timing is tested by noting the frame in which an element is switched on, since it stays hidden
 * until its turn. Other tests cover empty, unusable and self-listing sequences, stopping a run,
 * and hiding the elements again with ResetObjects.
 */
#include "game/ui/ui_animation_seqeunce.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/tween/tween_service.h"
#include "game/ui/ui_animation_action.h"
#include "tests/game/ui/ui_fixture.h"

namespace {

using Kind = UIAnimationAction::AnimationAction;

class UIAnimationSeqeunceTest : public support::UITest {
 protected:
  // Takes plain Component pointers so that a test can also list a nested sequence, a component
  // without an animation, or null. The entries are not made children of the sequence's object, so
  // switching that object off leaves them on.
  UIAnimationSeqeunce& Sequence(const std::string& name, std::vector<engine::Component*> entries,
                                engine::SceneObject* parent = nullptr) {
    engine::SceneObject& object =
        engine::CreateObject(name, &(parent ? parent : panel)->transform());
    auto& sequence = object.AddComponent<UIAnimationSeqeunce>();
    for (engine::Component* entry : entries) sequence.animationSequence.emplace_back(entry);
    return sequence;
  }

  // Ticks until `frames` have passed since `begin`, noting the first frame (counted from begin)
  // in which each object is switched on; -1 for one that never is.
  template <std::size_t N>
  std::array<std::int64_t, N> StartFrames(std::array<const engine::SceneObject*, N> objects,
                                          std::int64_t begin, int frames) {
    std::array<std::int64_t, N> starts;
    starts.fill(-1);
    // Looks frames + 1 times but ticks only frames times: the first look comes before a tick, so
    // an entry started inside PlayAction is noted as frame 0.
    for (int i = 0; i <= frames; ++i) {
      for (std::size_t k = 0; k < N; ++k) {
        if (starts[k] < 0 && objects[k]->activeSelf()) starts[k] = Frame() - begin;
      }
      if (i < frames) Tick();
    }
    return starts;
  }
};

// A frame-exact timeline at 60 frames a second. A handover from one entry to the next happens at
// the first frame after the entry has released the sequence, which costs one frame: the expected
// frames are the times the entries are due, each allowed one frame of slack.
void ExpectAtTime(std::int64_t frame, double seconds, const char* what) {
  // Rounding absorbs the floating-point error of the product: 0.4 s is due at frame 24, and 24 or
  // 25 passes.
  const auto due = std::llround(seconds * 60.0);
  EXPECT_GE(frame, due) << what;
  EXPECT_LE(frame, due + 1) << what;
}

TEST_F(UIAnimationSeqeunceTest, BranchEntriesReleaseTheSequenceAtTheirLeadTime) {
  UIAnimationAction& a = Action("A", Kind::ScaleUp, UIActionType::Branch, 0.3f, 0.1f);
  UIAnimationAction& b = Action("B", Kind::ScaleUp, UIActionType::Append, 0.3f);
  UIAnimationAction& c = Action("C", Kind::ScaleUp, UIActionType::Branch, 0.3f, 0.1f);
  UIAnimationSeqeunce& sequence = Sequence("Sequence", {&a, &b, &c});

  const std::int64_t begin = Frame();
  std::int64_t doneAt = -1;
  // Starts at full scale so that the check below also fails if the callback never runs.
  float cScaleWhenDone = 1.0f;
  sequence.PlayAction([&] {
    doneAt = Frame() - begin;
    cScaleWhenDone = c.transform().localScale().x;
  });
  // C is due at frame 24 and animates for 18 more, so 60 frames see it end.
  const auto starts =
      StartFrames<3>({&a.sceneObject(), &b.sceneObject(), &c.sceneObject()}, begin, 60);

  const struct {
    const char* what;
    std::int64_t frame;
    double seconds;
  } timeline[] = {
      {"A starts with the play", starts[0], 0.0},
      {"B starts when A's lead time is over", starts[1], 0.1},
      {"C starts when B has finished", starts[2], 0.4},
      {"the sequence calls back after C's lead time", doneAt, 0.5},
  };
  for (const auto& step : timeline) ExpectAtTime(step.frame, step.seconds, step.what);
  EXPECT_EQ(starts[0], 0) << "the first entry starts inside PlayAction";
  EXPECT_LT(cScaleWhenDone, 0.99f) << "C still animates when the sequence calls back";
  EXPECT_FLOAT_EQ(c.transform().localScale().x, 1.0f);
}

TEST_F(UIAnimationSeqeunceTest, ABranchSequenceReleasesItsCallerWhileItsEntriesGoOn) {
  UIAnimationAction& x = Action("X", Kind::ScaleUp, UIActionType::Append, 0.3f);
  UIAnimationSeqeunce& inner = Sequence("Inner", {&x});
  inner.actionType = UIActionType::Branch;
  // X alone would hold the inner sequence for 0.3 s; as a Branch it lets the outer one go on after
  // 0.1 s. Y is then due at frame 6 and ends 18 frames later, at frame 24 or 0.4 s.
  inner.SetBranchTime(0.1f);
  UIAnimationAction& y = Action("Y", Kind::ScaleUp, UIActionType::Append, 0.3f);
  UIAnimationSeqeunce& outer = Sequence("Outer", {&inner, &y});

  const std::int64_t begin = Frame();
  std::int64_t doneAt = -1;
  outer.PlayAction([&] { doneAt = Frame() - begin; });
  const auto starts = StartFrames<2>({&x.sceneObject(), &y.sceneObject()}, begin, 40);
  ExpectAtTime(starts[0], 0.0, "X starts with the play");
  ExpectAtTime(starts[1], 0.1, "Y starts after the inner sequence's lead time");
  ExpectAtTime(doneAt, 0.4, "the outer sequence ends with Y");
}

TEST_F(UIAnimationSeqeunceTest, AnEmptySequenceCallsBackBeforePlayActionReturns) {
  UIAnimationSeqeunce& sequence = Sequence("Empty", {});
  bool done = false;
  sequence.PlayAction([&] { done = true; });
  EXPECT_TRUE(done);
}

// An Append entry of no duration has ended when its play returns, so the next entry starts in
// the same frame, and the element is already in its laid-out state.
TEST_F(UIAnimationSeqeunceTest, AnAppendEntryOfNoDurationHandsOverInTheSameFrame) {
  const Kind kinds[] = {Kind::MoveLeft, Kind::MoveRight, Kind::MoveUp, Kind::MoveDown,
                        Kind::ScaleUp,  Kind::FadeIn,    Kind::Rotate};
  for (const Kind kind : kinds) {
    SCOPED_TRACE(static_cast<int>(kind));
    UIAnimationAction& instant = Action("Instant", kind, UIActionType::Append, 0.0f);
    UIAnimationAction& next = Action("Next", Kind::ScaleUp, UIActionType::Append, 0.3f);
    UIAnimationSeqeunce& sequence = Sequence("Sequence", {&instant, &next});
    // No frame is ticked after this, so whatever the checks below find was done inside PlayAction.
    sequence.PlayAction({});
    EXPECT_TRUE(next.sceneObject().activeSelf());
    const engine::SceneObject& object = instant.sceneObject();
    EXPECT_EQ(Rect(object).anchorMin(), kMin);
    EXPECT_EQ(object.transform().localScale().x, 1.0f);
    EXPECT_EQ(ImageOf(object).alpha(), 1.0f);
  }
}

TEST_F(UIAnimationSeqeunceTest, ResetObjectsHidesTheElementsOfNestedSequencesToo) {
  // With no duration both elements have played when PlayAction returns, so the reset can be
  // checked without ticking.
  UIAnimationAction& a = Action("A", Kind::FadeIn, UIActionType::Append, 0.0f);
  UIAnimationAction& b = Action("B", Kind::MoveUp, UIActionType::Append, 0.0f);
  UIAnimationSeqeunce& inner = Sequence("Inner", {&b});
  UIAnimationSeqeunce& outer = Sequence("Outer", {&a, &inner});
  outer.PlayAction({});
  ASSERT_TRUE(a.sceneObject().activeSelf());
  ASSERT_TRUE(b.sceneObject().activeSelf());
  outer.ResetObjects();
  EXPECT_FALSE(a.sceneObject().activeSelf());
  EXPECT_FALSE(b.sceneObject().activeSelf());
  EXPECT_TRUE(inner.sceneObject().activeSelf()) << "a nested sequence's own object stays on";
}

TEST_F(UIAnimationSeqeunceTest, AnEntryWithoutAnAnimationIsSkippedWithAWarning) {
  engine::SceneObject& plain = Element("Plain");
  UIAnimationAction& next = Action("Next", Kind::ScaleUp, UIActionType::Append, 0.0f);
  // The first entry is a real component, but one that is no animation; the second is null. Both
  // must be stepped over at once, so that the third still plays and the sequence still calls back
  // in the same call.
  UIAnimationSeqeunce& sequence = Sequence("Sequence", {&Rect(plain), nullptr, &next});
  bool done = false;
  sequence.PlayAction([&] { done = true; });
  EXPECT_TRUE(next.sceneObject().activeSelf());
  EXPECT_TRUE(done);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "entry 0 ('Plain') has no animation"), 1u);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "entry 1 is empty"), 1u);
  // The reset must get past the two unusable entries as well to reach the third.
  sequence.ResetObjects();
  EXPECT_FALSE(next.sceneObject().activeSelf());
}

TEST_F(UIAnimationSeqeunceTest, ARunStopsWithoutCallingBackWhenItsObjectIsSwitchedOff) {
  // A's lead time runs out after the run has stopped: its callback must find nothing gone.
  UIAnimationAction& a = Action("A", Kind::ScaleUp, UIActionType::Branch, 0.3f, 0.2f);
  UIAnimationAction& b = Action("B", Kind::ScaleUp, UIActionType::Append, 0.3f);
  UIAnimationSeqeunce& sequence = Sequence("Sequence", {&a, &b});
  bool done = false;
  sequence.PlayAction([&] { done = true; });
  // Three frames lie well within A's lead time of 0.2 s, or 12 frames, so the run is stopped while
  // it waits for A.
  Tick(3);
  sequence.sceneObject().SetActive(false);
  Tick(60);
  EXPECT_FALSE(b.sceneObject().activeSelf()) << "the stopped run starts nothing more";
  EXPECT_FALSE(done);
  EXPECT_FLOAT_EQ(a.transform().localScale().x, 1.0f) << "A's own animation goes on";
}

TEST_F(UIAnimationSeqeunceTest, ASequenceThatListsItselfIsCutWithAnError) {
  UIAnimationSeqeunce& sequence = Sequence("Loop", {});
  sequence.animationSequence.emplace_back(&sequence);
  bool done = false;
  sequence.PlayAction([&] { done = true; });
  sequence.ResetObjects();
  // The cut still ends the play with its callback, so a caller waiting for it is not left hanging.
  // PlayAction and ResetObjects both go down the list, which accounts for the two errors.
  EXPECT_TRUE(done);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "nested too deeply"), 2u);
}

TEST_F(UIAnimationSeqeunceTest, ABranchTimeIsNeverNegative) {
  UIAnimationSeqeunce& sequence = Sequence("Sequence", {});
  sequence.SetBranchTime(-0.5f);
  EXPECT_EQ(sequence.branchTime(), 0.0f);
  // Unlike a single action, where 0.5 s against a 0.3 s animation is lowered to 0.3 s.
  sequence.SetBranchTime(0.5f);
  EXPECT_EQ(sequence.branchTime(), 0.5f) << "a sequence has no duration to bound it";
}

}  // namespace
