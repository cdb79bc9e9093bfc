#include "game/ui/ui_reveal_sequencer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/fx/particle_system.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_service.h"
#include "game/ui/ui_panel.h"
#include "game/ui/ui_reveal_handler.h"
#include "tests/game/ui/ui_fixture.h"
#include "tests/support/must.h"

namespace {

using engine::SceneObject;
using Type = UIRevealHandler::RevealType;

class UIRevealSequencerTest : public support::UITest {
 protected:
  UIRevealSequencerTest()
      : uiPanel(panel->AddComponent<UIPanel>()),
        sequencer(panel->AddComponent<UIRevealSequencer>()) {}

  // An element with a reveal handler, woken as content would leave it: shown where it was laid
  // out, at anchored position (0, 0).
  UIRevealHandler& Revealer(const std::string& name, Type type, float transitionTime,
                            SceneObject* particles = nullptr, float alpha = 1.0f) {
    SceneObject& object = Element(name);
    ImageOf(object).SetAlpha(alpha);
    auto& handler = object.AddComponent<UIRevealHandler>();
    handler.revealType = type;
    handler.transitionTime = transitionTime;
    handler.revealParticles = particles;
    object.SetActive(true);
    return handler;
  }

  // A burst template that would play as soon as it wakes, were it not stopped.
  static SceneObject& Burst() {
    SceneObject& root = engine::CreateTemplate("Burst");
    auto& system = root.AddComponent<engine::ParticleSystem>();
    system.looping = false;
    system.duration = 0.5f;
    return root;
  }
  static engine::ParticleSystem& BurstOf(const UIRevealHandler& handler) {
    const auto& children = handler.transform().children();
    if (children.empty()) throw std::logic_error("the element has no burst");
    return support::Must(children.front()->sceneObject().GetComponent<engine::ParticleSystem>());
  }

  // What the panel does when it starts to open, whatever the duration of its slide.
  void StartOpening() { uiPanel.Opening.Invoke(); }

  UIPanel& uiPanel;
  UIRevealSequencer& sequencer;
};

// Frames at 60 a second: each event no earlier than due and at most one frame later (a call
// scheduled inside the tween step waits for the next step).
void ExpectAtTime(std::int64_t frame, double seconds, const std::string& what) {
  const auto due = std::llround(seconds * 60.0);
  EXPECT_GE(frame, due) << what;
  EXPECT_LE(frame, due + 1) << what;
}

// The panel's slide takes its default 0.3 s; A (0.3 s), an empty entry, B (0.5 s) and C (0.3 s)
// each burst when they have arrived.
TEST_F(UIRevealSequencerTest, ElementsAreRevealedOneAfterAnotherOnceThePanelHasSlidIn) {
  SceneObject& burst = Burst();
  UIRevealHandler& a = Revealer("A", Type::MoveLeft, 0.3f, &burst);
  UIRevealHandler& b = Revealer("B", Type::ScaleUp, 0.5f, &burst);
  UIRevealHandler& c = Revealer("C", Type::FadeIn, 0.3f, &burst);
  sequencer.uIRevealers = {&a, nullptr, &b, &c};
  EXPECT_FLOAT_EQ(sequencer.TransitionDuration(), 1.1f);
  const UIRevealHandler* elements[] = {&a, &b, &c};
  for (const UIRevealHandler* e : elements) {
    EXPECT_FALSE(BurstOf(*e).isPlaying()) << "stopped when the element wakes";
  }

  const std::int64_t begin = Frame();
  StartOpening();
  for (const UIRevealHandler* e : elements) EXPECT_FALSE(e->sceneObject().activeSelf());
  std::int64_t revealedAt[3] = {-1, -1, -1};
  std::int64_t burstAt[3] = {-1, -1, -1};
  for (int frame = 0; frame < 100; ++frame) {
    Tick();
    for (int k = 0; k < 3; ++k) {
      if (revealedAt[k] < 0 && elements[k]->sceneObject().activeSelf()) {
        revealedAt[k] = Frame() - begin;
      }
      if (burstAt[k] < 0 && BurstOf(*elements[k]).isPlaying()) burstAt[k] = Frame() - begin;
    }
  }

  const double revealTimes[] = {0.3, 0.6, 1.1};
  const double burstTimes[] = {0.6, 1.1, 1.4};
  for (int k = 0; k < 3; ++k) {
    const std::string name = elements[k]->sceneObject().name();
    ExpectAtTime(revealedAt[k], revealTimes[k], name + " is revealed");
    ExpectAtTime(burstAt[k], burstTimes[k], name + " bursts");
  }
  EXPECT_EQ(Rect(a.sceneObject()).anchoredPosition(), (engine::Vector2{0.0f, 0.0f}));
  EXPECT_EQ(b.transform().localScale(), engine::vec3::one);
  EXPECT_EQ(ImageOf(c.sceneObject()).alpha(), 1.0f);
}

TEST_F(UIRevealSequencerTest, AnEmptyListPreparesAndSchedulesNothing) {
  StartOpening();
  EXPECT_EQ(engine::Tweens().activeCount(), 1u) << "only the wait for the slide";
  Tick(19);
  EXPECT_EQ(engine::Tweens().activeCount(), 0u) << "the reveal itself scheduled nothing";
}

// The slides go a whole canvas width or height (1080 x 1920). Only MoveLeft follows the
// element's ease (linear here): the others always ease in-out back, which pulls back before it
// leaves and overshoots before it arrives.
TEST_F(UIRevealSequencerTest, EachSlideStartsACanvasSizeAwayAndComesBackIntoPlace) {
  struct Case {
    const char* name;
    Type type;
    engine::Vector2 prepared;
    bool overshoots;
  };
  const Case cases[] = {
      {"MoveLeft", Type::MoveLeft, {1080.0f, 0.0f}, false},
      {"MoveRight", Type::MoveRight, {-1080.0f, 0.0f}, true},
      {"MoveUp", Type::MoveUp, {0.0f, -1920.0f}, true},
      {"MoveDown", Type::MoveDown, {0.0f, 1920.0f}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UIRevealHandler& handler = Revealer(c.name, c.type, 0.3f);
    handler.easingCurve = engine::Ease::Linear;
    sequencer.uIRevealers = {&handler};
    const engine::RectTransform& rect = Rect(handler.sceneObject());
    StartOpening();
    Tick();
    EXPECT_EQ(rect.anchoredPosition(), c.prepared) << "prepared while switched off";
    EXPECT_FALSE(handler.sceneObject().activeSelf());

    // Distance along the slide, from the prepared place (0) to the laid-out one (1).
    const engine::Vector2 path = engine::Vector2{0.0f, 0.0f} - c.prepared;
    const float length = engine::Magnitude(path);
    float lowest = 0.0f, highest = 0.0f;
    for (int frame = 0; frame < 45; ++frame) {
      Tick();
      const float along =
          engine::Dot(rect.anchoredPosition() - c.prepared, path) / (length * length);
      lowest = std::min(lowest, along);
      highest = std::max(highest, along);
    }
    EXPECT_EQ(rect.anchoredPosition(), (engine::Vector2{0.0f, 0.0f}));
    EXPECT_EQ(lowest < -0.01f, c.overshoots) << "pulls back first";
    EXPECT_EQ(highest > 1.01f, c.overshoots) << "overshoots its place";
  }
}

// The scale runs linear whatever the element's ease; the fade follows the element's ease
// (linear here) from 0 back to the alpha the element was laid out with.
TEST_F(UIRevealSequencerTest, ScaleAndFadeStartFromNothingAndEndAsLaidOut) {
  struct Case {
    const char* name;
    Type type;
    float laidOutAlpha;
    float (*read)(const UIRevealHandler&);
    float prepared, halfWay, end;
  };
  const auto scale = [](const UIRevealHandler& h) { return h.transform().localScale().x; };
  const auto alpha = [](const UIRevealHandler& h) { return ImageOf(h.sceneObject()).alpha(); };
  const Case cases[] = {
      {"ScaleUp", Type::ScaleUp, 1.0f, scale, 0.0f, 0.5f, 1.0f},
      {"FadeIn, half transparent", Type::FadeIn, 0.5f, alpha, 0.0f, 0.25f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UIRevealHandler& handler = Revealer(c.name, c.type, 0.3f, nullptr, c.laidOutAlpha);
    handler.easingCurve = c.type == Type::ScaleUp ? engine::Ease::OutBack : engine::Ease::Linear;
    sequencer.uIRevealers = {&handler};
    StartOpening();
    Tick();
    EXPECT_NEAR(c.read(handler), c.prepared, 1e-5f) << "prepared";
    // Revealed at the first step after the slide's 0.3 s; half of its own 0.3 s later:
    Tick(18 + 9);
    EXPECT_NEAR(c.read(handler), c.halfWay, 0.06f) << "half way";
    Tick(20);
    EXPECT_FLOAT_EQ(c.read(handler), c.end);
  }
}

TEST_F(UIRevealSequencerTest, ClosingThePanelSwitchesItsElementsOff) {
  UIRevealHandler& a = Revealer("A", Type::ScaleUp, 0.3f);
  UIRevealHandler& b = Revealer("B", Type::FadeIn, 0.3f);
  sequencer.uIRevealers = {&a, nullptr, &b};
  uiPanel.Closed.Invoke();
  EXPECT_FALSE(a.sceneObject().activeSelf());
  EXPECT_FALSE(b.sceneObject().activeSelf());
}

TEST_F(UIRevealSequencerTest, AnElementWithoutParticlesRevealsWithoutABurst) {
  UIRevealHandler& handler = Revealer("A", Type::ScaleUp, 0.3f);
  sequencer.uIRevealers = {&handler};
  StartOpening();
  Tick(19);
  ASSERT_TRUE(handler.sceneObject().activeSelf());
  EXPECT_EQ(engine::Tweens().activeCount(), 1u) << "the scale alone; no burst waits";
  EXPECT_TRUE(handler.transform().children().empty());
}

}  // namespace
