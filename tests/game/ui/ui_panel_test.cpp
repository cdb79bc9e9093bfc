/*
 * Takes one panel through its openings and closings frame by frame and checks its anchors, its
 * events and the moment its callbacks run. The panel starts open and at rest, so tests of an
 * opening first call CloseAtOnce. The panel's events, the fake sequence and the callbacks made by
 * Note all write to one list, which lets a test compare their order. With a sequence attached, the
 * callback of an opening stays pending after the slide until the test calls Finish.
 */
#include "game/ui/ui_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/ui_animation.h"
#include "tests/support/alloc_counter.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/must.h"
#include "tests/support/ui_canvas.h"

namespace {

using engine::RectTransform;
using engine::SceneObject;
using engine::Vector2;
using Direction = UIPanel::Direction;

// Stands in for the panel's animation sequence: it notes each play and reset, and holds the
// play's callback until the test finishes the play.
class FakeSequence : public engine::Component, public IUIAnimationSequence {
 public:
  // The list belongs to the test and has to outlive the sequence. Sharing it puts plays and resets
  // in order among the panel's own events.
  explicit FakeSequence(std::vector<std::string>* events) : events_(events) {}

  UIActionType ActionType() const override { return UIActionType::Append; }
  void PlayAction(std::function<void()> callback) override {
    ++plays;
    events_->push_back("play");
    // Only one callback is held: a second play before Finish replaces the first callback, which
    // then never runs.
    pending = std::move(callback);
  }
  // A reset leaves a pending callback where it is, so a later Finish would still run it.
  void ResetObjects() override {
    ++resets;
    events_->push_back("reset");
  }
  void Finish() {
    // The callback is taken out before it is called, because it may reopen the panel and so store
    // a new one, which clearing afterwards would lose. With nothing pending, Finish does nothing.
    std::function<void()> callback = std::move(pending);
    pending = {};
    if (callback) callback();
  }

  int plays = 0;
  int resets = 0;
  std::function<void()> pending;

 private:
  std::vector<std::string>* events_;
};

class UIPanelTest : public support::EngineTest {
 protected:
  // 0.3 s at 60 frames a second.
  static constexpr int kSlideFrames = 18;  // the default 0.3 s

  UIPanelTest() {
    SceneObject& canvasObject = support::MakeCanvas().sceneObject();
    canvas = &canvasObject;
    object = &engine::CreateObject("Panel", &canvasObject.transform());
    rect = &object->AddComponent<RectTransform>();
    rect->Stretch();
    panel = &object->AddComponent<UIPanel>();
    // The first entry is the side the panel is placed on, the second the way it then moves: here
    // it starts above its parent and comes down.
    panel->showMovementDirection = {Direction::Up, Direction::Down};
    panel->hideDirection = Direction::Up;
    sequence =
        &engine::CreateObject("Sequence", &object->transform()).AddComponent<FakeSequence>(&events);
    panel->animationSeqeunce = sequence;
    panel->Opening.AddListener([this] { events.push_back("Opening"); });
    panel->Closing.AddListener([this] { events.push_back("Closing"); });
    panel->Closed.AddListener([this] { events.push_back("Closed"); });
  }

  // As the interface controller does before it first shows a panel.
  void CloseAtOnce() {
    // On a panel that is already closed the toggle changes nothing, so loops may call this at the
    // top of each case. The log and the reset count are cleared so that a test sees only its own
    // events; the play count is left as it is.
    panel->TogglePanel(0.0f, false);
    events.clear();
    sequence->resets = 0;
  }
  UIPanel::Callback Note(std::string what) {
    // The text is copied into the callback, which often runs frames after the caller's string has
    // gone.
    return [this, what] { events.push_back(what); };
  }
  int Count(const std::string& what) const {
    return static_cast<int>(std::count(events.begin(), events.end(), what));
  }
  bool Heard(const std::string& what) const { return Count(what) > 0; }
  // Frames ticked until `done` holds; limit + 1 when it never does.
  int FramesUntil(const std::function<bool()>& done, int limit = 120) {
    // A frame is ticked before each check, so the result is at least 1 even if the condition
    // already held.
    for (int frame = 1; frame <= limit; ++frame) {
      Tick();
      if (done()) return frame;
    }
    return limit + 1;
  }
  // The anchors of a panel one parent size across, lower-left corner at `min`.
  void ExpectAt(Vector2 min, const std::string& where = {}) const {
    // Checking both corners also catches a slide that moves one anchor and so stretches the panel.
    EXPECT_NEAR(rect->anchorMin().x, min.x, 1e-5f) << where;
    EXPECT_NEAR(rect->anchorMin().y, min.y, 1e-5f) << where;
    EXPECT_NEAR(rect->anchorMax().x, min.x + 1.0f, 1e-5f) << where;
    EXPECT_NEAR(rect->anchorMax().y, min.y + 1.0f, 1e-5f) << where;
  }

  SceneObject* canvas = nullptr;
  SceneObject* object = nullptr;
  RectTransform* rect = nullptr;
  UIPanel* panel = nullptr;
  FakeSequence* sequence = nullptr;
};

TEST_F(UIPanelTest, ARequestForTheStateItIsInOrHeadingForCallsBackAtOnceAndChangesNothing) {
  struct Case {
    const char* name;
    bool startsOpen;
    // A slide towards `show` is under way, begun with a callback "first done".
    bool underWay;
    bool show;
  };
  // The last two rows ask again for the end a slide is already heading for, which has to be
  // answered like a request for a state already reached.
  const Case cases[] = {{"open", true, false, true},
                        {"closed", false, false, false},
                        {"opening", false, true, true},
                        {"closing", true, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.startsOpen) CloseAtOnce();
    if (c.underWay) {
      panel->TogglePanel(c.show, Note("first done"));
      // Three of the 18 frames leave the slide clearly under way.
      Tick(3);
    }
    events.clear();
    const Vector2 min = rect->anchorMin();
    const bool active = object->activeSelf();

    bool called = false;
    // A time of zero would finish at once if the request were carried out, so unchanged anchors
    // show that it was not. The callback runs straight away even while an opening is still on its
    // slide.
    panel->TogglePanel(0.0f, c.show, [&] { called = true; });
    EXPECT_TRUE(called);
    EXPECT_TRUE(events.empty()) << "no callback of the panel is raised";
    EXPECT_EQ(rect->anchorMin(), min);
    EXPECT_EQ(object->activeSelf(), active);
    EXPECT_EQ(panel->isOpen, c.show);

    // A slide under way goes on to its end as if nothing had been asked.
    Tick(kSlideFrames);
    // Needed for the "opening" case, whose first callback waits for the sequence. In the other
    // cases nothing is pending.
    sequence->Finish();
    EXPECT_EQ(Count("first done"), c.underWay ? 1 : 0);
    EXPECT_EQ(object->activeSelf(), c.show);
    ExpectAt(c.show ? Vector2{0, 0} : Vector2{0, 1});

    // Back to an open panel at rest for the next case.
    panel->TogglePanel(0.0f, true);
    sequence->Finish();
  }
}

// With no duration the whole close happens inside the call and in a fixed order. By the time the
// caller's callback runs, the panel is already one parent width to the right and switched off.
TEST_F(UIPanelTest, HidingInstantlyEndsEverythingBeforeTogglePanelReturns) {
  panel->hideDirection = Direction::Right;
  panel->TogglePanel(0.0f, false, [this] {
    events.push_back("callback");
    EXPECT_FALSE(object->activeSelf());
    ExpectAt({1, 0}, "inside the callback");
  });
  EXPECT_EQ(events, (std::vector<std::string>{"Closing", "reset", "Closed", "callback"}));
  EXPECT_FALSE(panel->isOpen);
  EXPECT_EQ(engine::Tweens().activeCount(), 0u);
}

// Zero time shortens the slide only. The sequence still has to play, so the callback comes no
// earlier than its end.
TEST_F(UIPanelTest, ShowingInstantlyLandsInPlaceAndStartsTheSequenceAtOnce) {
  CloseAtOnce();
  bool called = false;
  panel->TogglePanel(0.0f, true, [&] { called = true; });
  ExpectAt({0, 0});
  EXPECT_TRUE(object->activeSelf());
  EXPECT_EQ(sequence->plays, 1);
  EXPECT_EQ(engine::Tweens().activeCount(), 0u) << "no slide runs, so there is none to ease";
  EXPECT_FALSE(called) << "the callback waits for the sequence";
  sequence->Finish();
  EXPECT_TRUE(called);
}

TEST_F(UIPanelTest, AnOpeningCallsBackWhenItsSlideEndsOrWhenItsSequenceHasPlayed) {
  for (const bool withSequence : {false, true}) {
    SCOPED_TRACE(withSequence ? "with a sequence" : "without a sequence");
    panel->animationSeqeunce = withSequence ? sequence : nullptr;
    CloseAtOnce();
    panel->TogglePanel(true, Note("callback"));
    // The end of the slide shows itself by the first thing that follows it: the sequence's play if
    // there is one, otherwise the callback.
    const int frames = FramesUntil([&] { return Heard(withSequence ? "play" : "callback"); });
    EXPECT_NEAR(frames, kSlideFrames, 1);
    ExpectAt({0, 0});
    if (withSequence) {
      EXPECT_FALSE(Heard("callback"));
      Tick(10);
      EXPECT_FALSE(Heard("callback")) << "the sequence has not finished";
      sequence->Finish();
      EXPECT_EQ(Count("callback"), 1);
    }
  }
}

TEST_F(UIPanelTest, OpeningListenersSeeTheAnchorsWhereTheLastSlideOutLeftThem) {
  panel->hideDirection = Direction::Left;
  CloseAtOnce();
  // A value no slide reaches here, so a listener that is never called cannot pass for one that saw
  // the right place.
  Vector2 seen{9, 9};
  bool activeWhenHeard = false;
  panel->Opening.AddListener([&] {
    seen = rect->anchorMin();
    activeWhenHeard = object->activeSelf();
  });
  // Opening is raised between two steps: the object is already switched on, but the anchors still
  // hold the place of the last slide out, (-1, 0). Only then is the panel moved to its starting
  // edge at (0, 1).
  panel->ShowPanel();
  EXPECT_EQ(seen, (Vector2{-1, 0}));
  EXPECT_TRUE(activeWhenHeard);
  ExpectAt({0, 1}, "placed beyond the top edge once the listeners have run");
}

TEST_F(UIPanelTest, APanelThatLeftToTheLeftComesBackInFromTheRight) {
  panel->hideDirection = Direction::Left;
  panel->showMovementDirection = {Direction::Right, Direction::Left};
  panel->HidePanel();
  // One frame more than the slide needs, in case it takes its first step a frame late.
  Tick(kSlideFrames + 1);
  ExpectAt({-1, 0});
  panel->ShowPanel();
  Tick();
  EXPECT_GT(rect->anchorMin().x, 0.9f) << "it starts at the right-hand edge";
  float leftmost = rect->anchorMin().x;
  for (int i = 0; i < kSlideFrames; ++i) {
    Tick();
    leftmost = std::min(leftmost, rect->anchorMin().x);
  }
  // A panel that came back from where it had left would show -1 here. Slightly negative values are
  // allowed, since the ease may carry it past 0 before it settles.
  EXPECT_GT(leftmost, -0.2f) << "only the ease's overshoot carries it past its place";
  ExpectAt({0, 0});
}

TEST_F(UIPanelTest, EachDirectionPlacesAndSlidesByOneParentSize) {
  struct Case {
    Direction direction, opposite;
    Vector2 unit;
  };
  // Anchors count upwards in y and to the right in x, so Up is (0, 1). The same vector gives the
  // starting place of a slide in and the end of a slide out.
  const Case cases[] = {{Direction::Up, Direction::Down, {0, 1}},
                        {Direction::Down, Direction::Up, {0, -1}},
                        {Direction::Left, Direction::Right, {-1, 0}},
                        {Direction::Right, Direction::Left, {1, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.direction));
    EXPECT_EQ(UIPanel::UnitVector(c.direction), c.unit);
    panel->showMovementDirection = {c.direction, c.opposite};
    panel->hideDirection = c.direction;
    CloseAtOnce();
    rect->SetAnchors({0.3f, 0.3f}, {0.4f, 0.4f});  // wherever it was, the placement is absolute
    panel->ShowPanel();
    ExpectAt(c.unit, "placed beyond the edge");
    Tick(kSlideFrames + 1);
    ExpectAt({0, 0}, "slid in");
    panel->HidePanel();
    Tick(kSlideFrames + 1);
    ExpectAt(c.unit, "slid out");
    EXPECT_FALSE(object->activeSelf());
  }
}

TEST_F(UIPanelTest, BothSlidesUseThePanelsEase) {
  struct Case {
    engine::Ease ease;
    float halfway;  // the eased progress at half the duration
  };
  // The values follow from the curves at t = 0.5: OutQuad gives 1 - 0.5 * 0.5 = 0.75 and InQuad
  // 0.5 * 0.5 = 0.25. They lie 0.25 apart, far more than the slack of about 0.056, so one ease
  // cannot pass for another.
  const Case cases[] = {
      {engine::Ease::Linear, 0.5f}, {engine::Ease::OutQuad, 0.75f}, {engine::Ease::InQuad, 0.25f}};
  // One frame of linear progress: the slack allowed for when the slide takes its first step.
  const float slack = 1.0f / kSlideFrames;
  for (const Case& c : cases) {
    SCOPED_TRACE(engine::EaseName(c.ease));
    panel->easingCurve = c.ease;
    CloseAtOnce();
    panel->ShowPanel();  // from y = 1 down to 0
    // Nine of the 18 frames. With OutQuad the panel coming in has covered 0.75 of its way, so y
    // has dropped from 1 to about 0.25.
    Tick(kSlideFrames / 2);
    EXPECT_NEAR(rect->anchorMin().y, 1.0f - c.halfway, slack) << "in";
    Tick(kSlideFrames);
    sequence->Finish();
    panel->HidePanel();  // from y = 0 up to 1
    Tick(kSlideFrames / 2);
    EXPECT_NEAR(rect->anchorMin().y, c.halfway, slack) << "out";
    Tick(kSlideFrames);
  }
}

// Only one slide may own the panel. If the first were left running, its late end would move the
// panel, switch it off or start its sequence after the second had finished.
TEST_F(UIPanelTest, AToggleThatReversesASlideUnderWayTakesOver) {
  struct Case {
    const char* name;
    bool first;  // the slide under way: an opening or a closing, over 0.5 s
    float secondTime;
  };
  // The reversing toggle comes 0.1 s in and ends well before the first slide would have.
  const Case cases[] = {{"reopened while closing", false, 0.1f},
                        {"reopened at once while closing", false, 0.0f},
                        {"closed while opening", true, 0.1f},
                        {"closed at once while opening", true, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.first) CloseAtOnce();
    events.clear();
    // CloseAtOnce does not clear the play count, and reopening the panel at the end of the
    // previous case has raised it.
    sequence->plays = sequence->resets = 0;
    panel->TogglePanel(0.5f, c.first, Note("first done"));
    // Six frames are 0.1 s, a fifth of the first slide.
    Tick(6);
    const bool second = !c.first;
    // A close slides out from wherever the opening has got to.
    const Vector2 end = second ? Vector2{0, 0} : rect->anchorMin() + Vector2{0, 1};
    // The expected end has to be worked out before this call, which may move the anchors at once.
    // An opening that had come down to y = 0.8 would be closed to y = 1.8, not to 1.
    panel->TogglePanel(c.secondTime, second, Note("second done"));
    Tick(60);  // past the end of the first slide
    sequence->Finish();

    EXPECT_EQ(panel->isOpen, second);
    EXPECT_EQ(object->activeSelf(), second) << "a late end of the first slide changed it";
    ExpectAt(end);
    EXPECT_EQ(Count("first done"), 0) << "the slide taken over never ends";
    EXPECT_EQ(Count("second done"), 1);
    // Play, reset and Closed belong to the end of a slide, so only the second toggle causes them.
    // Opening and Closing belong to the start, so each is heard once, whichever toggle came first.
    EXPECT_EQ(sequence->plays, second ? 1 : 0);
    EXPECT_EQ(sequence->resets, second ? 0 : 1);
    EXPECT_EQ(Count("Closed"), second ? 0 : 1);
    EXPECT_EQ(Count("Opening"), 1);
    EXPECT_EQ(Count("Closing"), 1);

    panel->TogglePanel(0.0f, true);  // open again for the next case
    sequence->Finish();
  }
}

// At Closing, isOpen is already false but the panel is still switched on and in place, so
// listeners can work with what is on screen. At Closed the object is already off.
TEST_F(UIPanelTest, ClosingIsRaisedWhenACloseStartsAndClosedWhenItHasEnded) {
  bool activeAtClosing = false;
  Vector2 atClosing{9, 9};
  panel->Closing.AddListener([&] {
    activeAtClosing = object->activeSelf();
    atClosing = rect->anchorMin();
    EXPECT_FALSE(panel->isOpen);
  });
  panel->Closed.AddListener([&] { EXPECT_FALSE(object->activeSelf()); });
  panel->HidePanel();
  EXPECT_EQ(events, (std::vector<std::string>{"Closing"}));
  EXPECT_TRUE(activeAtClosing);
  EXPECT_EQ(atClosing, (Vector2{0, 0}));

  const int frames = FramesUntil([&] { return Heard("Closed"); });
  EXPECT_NEAR(frames, kSlideFrames, 1);
  EXPECT_EQ(Count("Closing"), 1);

  events.clear();
  panel->TogglePanel(true, Note("callback"));
  Tick(kSlideFrames + 1);
  sequence->Finish();
  EXPECT_EQ(events, (std::vector<std::string>{"Opening", "play", "callback"}));
}

// Switching off, the reset and Closed must all be over before the callback runs. Any of them
// coming later would undo the opening that the callback has just started.
TEST_F(UIPanelTest, TheClosedStepsRunBeforeTheCallerHearsAndMayReopenThePanel) {
  panel->TogglePanel(false, [this] {
    events.push_back("callback");
    panel->TogglePanel(0.0f, true);
  });
  Tick(kSlideFrames + 1);
  EXPECT_EQ(events, (std::vector<std::string>{"Closing", "reset", "Closed", "callback", "Opening",
                                              "play"}));
  EXPECT_TRUE(object->activeSelf()) << "reopened by the callback";
  ExpectAt({0, 0});
}

TEST_F(UIPanelTest, AListenerThatTurnsThePanelRoundTakesOver) {
  CloseAtOnce();
  // Closes the panel from inside the outer TogglePanel call. That call must notice the change when
  // the listeners return and drop its own slide, or it would slide a closed panel in and report it
  // opened.
  panel->Opening.AddListener([this] { panel->TogglePanel(0.0f, false); });
  panel->TogglePanel(true, Note("opened"));
  Tick(kSlideFrames + 1);
  EXPECT_FALSE(panel->isOpen);
  EXPECT_FALSE(object->activeSelf());
  EXPECT_EQ(sequence->plays, 0);
  EXPECT_FALSE(Heard("opened"));
}

TEST_F(UIPanelTest, ASlideStartedByTheCallbackOfAnInstantToggleCanStillBeReversed) {
  panel->animationSeqeunce = nullptr;
  CloseAtOnce();
  // Without a sequence the callback runs inside the outer call and starts a 0.5 s slide out there.
  // The outer call must not lose track of that slide as it returns, since the toggle below can
  // stop only a slide the panel still knows of.
  panel->TogglePanel(0.0f, true, [this] { panel->TogglePanel(0.5f, false); });
  Tick(6);
  panel->TogglePanel(0.1f, true);
  // Runs past the 0.5 s of the slide out, so its late end would show.
  Tick(60);
  EXPECT_TRUE(object->activeSelf()) << "the slide out ended late and hid the panel";
  ExpectAt({0, 0});
}

TEST_F(UIPanelTest, ACopyMadeDuringASlideLeavesThatSlideToTheOriginal) {
  CloseAtOnce();
  panel->ShowPanel();
  Tick(6);
  SceneObject& copy = engine::Instantiate(*object, &canvas->transform());
  // The copy is made in mid-slide. Hiding it must not stop the original's slide, as it would if
  // the copy took over the original's hold on it.
  support::Must(copy.GetComponent<UIPanel>()).HidePanel();
  Tick(kSlideFrames);
  EXPECT_EQ(sequence->plays, 1) << "the original's slide ran to its end";
  ExpectAt({0, 0});
}

TEST_F(UIPanelTest, APanelThatHasNeverBeenActiveClosesAtOnceLikeAnyOther) {
  SceneObject& asleep = engine::CreateObject("Asleep", &canvas->transform());
  // Switched off before the panel component is added, so the panel has never been awake when it is
  // told to close. It must still end at (0, -1) and log no error.
  asleep.SetActive(false);
  RectTransform& r = asleep.AddComponent<RectTransform>();
  r.Stretch();
  UIPanel& p = asleep.AddComponent<UIPanel>();
  p.hideDirection = Direction::Down;
  p.TogglePanel(0.0f, false);
  EXPECT_EQ(r.anchorMin(), (Vector2{0, -1}));
  EXPECT_FALSE(p.isOpen);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(UIPanelTest, APanelWithoutARectangleStillOpensAndCloses) {
  SceneObject& bare = engine::CreateObject("Bare", &canvas->transform());
  UIPanel& p = bare.AddComponent<UIPanel>();
  // Without a rectangle there is nothing to slide, so the toggle ends within the call even at its
  // default time. Each of the two toggles logs the error once.
  p.TogglePanel(false, Note("closed"));
  EXPECT_TRUE(Heard("closed"));
  EXPECT_FALSE(bare.activeSelf());
  p.TogglePanel(true, Note("opened"));
  EXPECT_TRUE(Heard("opened"));
  EXPECT_TRUE(bare.activeSelf());
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "panel 'Bare' has no interface rectangle"), 2u);
}

TEST_F(UIPanelTest, ASequenceThatCannotPlayIsReportedAndSkipped) {
  CloseAtOnce();
  // A rectangle is a component but not an animation sequence. The opening logs it once and runs
  // the callback itself, so the caller is not left waiting for a play that never ends.
  panel->animationSeqeunce = rect;
  bool called = false;
  panel->TogglePanel(0.0f, true, [&] { called = true; });
  EXPECT_TRUE(called);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "panel 'Panel' has a"), 1u);
}

TEST_F(UIPanelTest, AnOpenPanelAtRestDoesNoLayoutAndAllocatesNothing) {
  std::vector<RectTransform*> rects{rect};
  for (int i = 0; i < 12; ++i) {
    SceneObject& child = engine::CreateObject("Item", &object->transform());
    RectTransform& r = child.AddComponent<RectTransform>();
    r.SetAnchors({0.1f, 0.05f + 0.07f * static_cast<float>(i)},
                 {0.9f, 0.1f + 0.07f * static_cast<float>(i)});
    child.AddComponent<engine::Image>();
    rects.push_back(&r);
  }
  panel->animationSeqeunce = nullptr;
  CloseAtOnce();
  panel->ShowPanel();
  // Two frames beyond the slide let the panel come to rest before anything is measured.
  Tick(kSlideFrames + 2);
  // What the renderer reads every frame.
  auto draw = [&] {
    float sum = 0.0f;
    for (const RectTransform* r : rects) sum += r->worldRect().min.x;
    return sum;
  };
  // Reading the rectangles once settles any layout the slide has left to do; otherwise that work
  // would be counted against the panel at rest.
  draw();
  const std::uint64_t layouts = RectTransform::layoutCount();
  const std::uint64_t allocations = support::AllocationCount();
  for (int frame = 0; frame < 60; ++frame) {
    Tick();
    draw();
  }
  // The counters run over the whole program, so only their growth during the 60 frames counts, and
  // it must be exactly zero.
  EXPECT_EQ(RectTransform::layoutCount() - layouts, 0u);
  EXPECT_EQ(support::AllocationCount() - allocations, 0u);
}

}  // namespace
