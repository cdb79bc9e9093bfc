#include "engine/ui/event_system.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/ui/translucent_image.h"
#include "tests/engine/ui/ui_fixture.h"
#include "tests/support/alloc_counter.h"

namespace {

using engine::Canvas;
using engine::Image;
using engine::Input;
using engine::InterfaceEvents;
using engine::Rect;
using engine::RectTransform;
using engine::Vector2;

class EventSystemTest : public ui_test::UiTest {
 protected:
  // The name of the image on top at a point, or "" over no interface.
  std::string HitAt(Vector2 at) {
    const Image* hit = InterfaceEvents().Raycast(at);
    return hit ? hit->sceneObject().name() : "";
  }
  static constexpr Rect kWhole{{0, 0}, {1080, 1920}};
};

TEST_F(EventSystemTest, CanvasesAreTriedHighestSortOrderFirstThenTheOneSwitchedOnLater) {
  struct Case {
    const char* name;
    int first, second;  // sort orders, the second canvas made after the first
    bool cycleFirst;    // switch the first canvas off and on again after both are made
    const char* top;
  };
  const Case cases[] = {
      {"higher order on top", 2, 1, false, "A"},
      {"higher order on top, made later", 1, 2, false, "B"},
      {"negative orders count", -1, -3, false, "A"},
      {"equal: the later one", 0, 0, false, "B"},
      {"equal: switched on again is later", 0, 0, true, "A"},
      {"order beats switching on", 0, 1, true, "B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RectTransform& a = MakeCanvas(c.first, "canvas A");
    Box(a, "A", kWhole);
    RectTransform& b = MakeCanvas(c.second, "canvas B");
    Box(b, "B", kWhole);
    if (c.cycleFirst) {
      a.sceneObject().SetActive(false);
      a.sceneObject().SetActive(true);
    }
    EXPECT_EQ(HitAt({540, 960}), c.top);
    // The drawing order agrees: bottom first.
    const auto order = InterfaceEvents().canvases();
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order.back()->sceneObject().name(), std::string("canvas ") + c.top);
    engine::Destroy(a.sceneObject());
    engine::Destroy(b.sceneObject());
  }
  EXPECT_TRUE(InterfaceEvents().canvases().empty());
}

TEST_F(EventSystemTest, WithinACanvasLaterChildrenAndChildrenOverParentsAreOnTop) {
  RectTransform& canvas = MakeCanvas();
  Image& panel = Box(canvas, "panel", {{100, 100}, {900, 900}});
  Image& first = Box(RectOf(panel), "first", {{0, 0}, {400, 400}});
  Box(RectOf(first), "first's icon", {{200, 200}, {400, 400}});
  Box(RectOf(panel), "second", {{300, 300}, {700, 700}});
  struct Case {
    Vector2 at;
    const char* top;
  };
  // Panel at 100..900; first at 100..500 with its icon at 300..500; second at 400..800.
  const Case cases[] = {
      {{850, 850}, "panel"},         // only the panel
      {{150, 150}, "first"},         // a child over its parent
      {{350, 350}, "first's icon"},  // a grandchild over its parent
      {{450, 450}, "second"},        // a later sibling over the earlier one's whole subtree
      {{750, 750}, "second"},       {{950, 950}, ""},  // beside the interface
  };
  for (const Case& c : cases) EXPECT_EQ(HitAt(c.at), c.top) << c.at.x;

  // Moving the first child to the end of the list draws it, and its icon, on top.
  first.transform().SetSiblingIndex(1);
  EXPECT_EQ(HitAt({450, 450}), "first's icon");
  EXPECT_EQ(HitAt({150, 150}), "first");
  EXPECT_EQ(HitAt({650, 650}), "second");
}

TEST_F(EventSystemTest, WhatTakesThePointer) {
  struct Case {
    const char* name;
    void (*change)(Image& probe);
    bool hit;  // the probe, else the background under it
  };
  const Case cases[] = {
      {"an image on an active object", [](Image&) {}, true},
      {"a transparent image still blocks", [](Image& i) { i.SetAlpha(0.0f); }, true},
      {"not a raycast target", [](Image& i) { i.raycastTarget = false; }, false},
      {"a disabled image", [](Image& i) { i.SetEnabled(false); }, false},
      {"an inactive object", [](Image& i) { i.sceneObject().SetActive(false); }, false},
      {"an inactive parent",
       [](Image& i) { i.transform().parent()->sceneObject().SetActive(false); }, false},
      {"scaled to nothing about the point",
       [](Image& i) {
         RectOf(i).SetPivot({0.5f, 0.5f});
         RectOf(i).SetAnchoredPosition({400, 400});
         i.transform().SetLocalScale({0, 0, 1});
       },
       false},
      {"the point on the edge",
       [](Image& i) {
         RectOf(i).SetAnchoredPosition({200, 200});
       },
       true},
      {"moved away",
       [](Image& i) {
         RectOf(i).SetAnchoredPosition({600, 600});
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RectTransform& canvas = MakeCanvas();
    Box(canvas, "background", kWhole);
    Image& holder = Box(canvas, "holder", kWhole);
    holder.raycastTarget = false;
    Image& probe = Box(RectOf(holder), "probe", {{300, 300}, {500, 500}});
    c.change(probe);
    // The probe covers 300..500 on both axes; moved to 200 it has its upper-right corner at 400.
    EXPECT_EQ(HitAt({400, 400}), c.hit ? "probe" : "background");
    engine::Destroy(canvas.sceneObject());
  }
}

TEST_F(EventSystemTest, APointIsTurnedIntoEachCanvassUnits) {
  engine.SetScreenSize(2160, 3840);  // two pixels a unit
  RectTransform& canvas = MakeCanvas();
  Box(canvas, "corner", {{0, 0}, {100, 100}});
  Tick();
  EXPECT_EQ(HitAt({190, 190}), "corner");
  EXPECT_EQ(HitAt({210, 210}), "");
}

TEST_F(EventSystemTest, TranslucentImagesTakeThePointerToo) {
  RectTransform& canvas = MakeCanvas();
  engine::SceneObject& o = engine::CreateObject("frosted", &canvas.transform());
  o.AddComponent<RectTransform>().Stretch();
  o.AddComponent<engine::TranslucentImage>();
  EXPECT_EQ(HitAt({10, 10}), "frosted");
}

// What the game reads in each frame of a gesture, with a panel covering the top half of the
// screen. Over the panel is "ui", the lower half is the board.
TEST_F(EventSystemTest, PressesAndReleasesOnTheInterfaceAreTakenFromTheGame) {
  RectTransform& canvas = MakeCanvas();  // before the input module is touched
  Box(canvas, "panel", {{0, 960}, {1080, 1920}});
  const Vector2 ui{540, 1500};
  const Vector2 board{540, 400};
  enum class Ev { PressUi, PressBoard, ReleaseUi, ReleaseBoard };
  struct Read {
    bool down, up, held;
    bool operator==(const Read&) const = default;
  };
  struct Case {
    const char* name;
    std::vector<std::vector<Ev>> frames;
    std::vector<Read> expected;
  };
  const std::vector<Case> cases = {
      {"a tap on the board", {{Ev::PressBoard, Ev::ReleaseBoard}}, {{true, true, false}}},
      {"a tap on the interface", {{Ev::PressUi, Ev::ReleaseUi}}, {{false, false, false}}},
      {"held on the interface",
       {{Ev::PressUi}, {}, {Ev::ReleaseUi}},
       {{false, false, false}, {false, false, false}, {false, false, false}}},
      {"pressed on the interface, released on the board",
       {{Ev::PressUi}, {Ev::ReleaseBoard}},
       {{false, false, false}, {false, false, false}}},
      {"pressed on the board, released on the interface",
       {{Ev::PressBoard}, {Ev::ReleaseUi}},
       {{true, false, true}, {false, false, false}}},
      {"a tap on the interface, then one on the board, in one frame",
       {{Ev::PressUi, Ev::ReleaseUi, Ev::PressBoard, Ev::ReleaseBoard}},
       {{true, true, false}}},
      {"after a taken gesture the next press is the game's",
       {{Ev::PressUi, Ev::ReleaseBoard}, {Ev::PressBoard}, {Ev::ReleaseBoard}},
       {{false, false, false}, {true, false, true}, {false, true, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (std::size_t f = 0; f < c.frames.size(); ++f) {
      for (Ev e : c.frames[f]) {
        switch (e) {
          case Ev::PressUi:
            Press(ui);
            break;
          case Ev::PressBoard:
            Press(board);
            break;
          case Ev::ReleaseUi:
            Release(ui);
            break;
          case Ev::ReleaseBoard:
            Release(board);
            break;
        }
      }
      Tick();
      const Read seen{Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0),
                      Input::GetMouseButton(0)};
      EXPECT_EQ(seen, c.expected[f])
          << "frame " << f << ": down " << seen.down << " up " << seen.up << " held " << seen.held;
    }
  }
}

TEST_F(EventSystemTest, OtherPointerButtonsAreTakenTooAndMovesNever) {
  RectTransform& canvas = MakeCanvas();
  Box(canvas, "panel", kWhole);
  Input().PushPointerDown({10, 10}, 1);
  Move({20, 20});
  Tick();
  EXPECT_FALSE(Input::GetMouseButtonDown(1));
  EXPECT_FALSE(Input::GetMouseButton(1));
  EXPECT_EQ(Input::mousePosition(), Vector2(20, 20));
}

TEST_F(EventSystemTest, TheGameSeesTheInterfacesAnswerInItsFirstUpdate) {
  RectTransform& canvas = MakeCanvas();
  engine::Button& button = MakeButton(canvas, "button", {{0, 0}, {200, 200}});
  int clicks = 0;
  button.onClick.AddListener([&] { ++clicks; });
  std::vector<int> clicksSeen;
  std::vector<bool> downSeen;
  auto& probe = engine::CreateObject("probe").AddComponent<support::Recorder>(&events, "probe");
  probe.onStart = [&] { clicksSeen.push_back(clicks); };
  probe.onUpdate = [&] {
    clicksSeen.push_back(clicks);
    downSeen.push_back(Input::GetMouseButtonDown(0));
  };
  engine::Click(Input(), {100, 100});
  Tick();
  // The click was raised at step 1: Start and Update of the same frame see it.
  EXPECT_EQ(clicksSeen, (std::vector<int>{1, 1}));
  EXPECT_EQ(downSeen, (std::vector<bool>{false}));
}

// What every tap does alike (its sound) hears each click once, names the button, comes before
// the button's own listeners, and cannot keep them from running when it fails.
TEST_F(EventSystemTest, EveryClickOfAnyButtonIsRaisedOnceBeforeItsOwnListeners) {
  RectTransform& canvas = MakeCanvas();
  engine::Button& a = MakeButton(canvas, "a", {{0, 0}, {200, 200}});
  engine::Button& b = MakeButton(canvas, "b", {{300, 0}, {500, 200}});
  std::vector<std::string> heard;
  a.onClick.AddListener([&] { heard.push_back("a.onClick"); });
  b.onClick.AddListener([&] { heard.push_back("b.onClick"); });
  InterfaceEvents().onAnyClick.AddListener([&](engine::Button& button) {
    heard.push_back("any " + button.sceneObject().name());
    if (button.sceneObject().name() == "b") throw std::runtime_error("broken");
  });
  engine::Click(Input(), {100, 100});
  engine::Click(Input(), {400, 100});
  engine::Click(Input(), {700, 100});  // on no button
  Tick();
  EXPECT_EQ(heard, (std::vector<std::string>{"any a", "a.onClick", "any b", "b.onClick"}));
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].text.find("click listener of Button on 'b'"), std::string::npos);
}

TEST_F(EventSystemTest, EveryCanvasIsRefreshedAtTheStartOfTheFrame) {
  RectTransform& canvas = MakeCanvas();
  Canvas& c = support::Must(canvas.GetComponent<Canvas>());
  std::vector<float> widthSeen;
  auto& probe = engine::CreateObject("probe").AddComponent<support::Recorder>(&events, "probe");
  probe.onUpdate = [&] { widthSeen.push_back(canvas.worldRect().max.x); };
  Tick();
  engine.SetScreenSize(1920, 1080);
  Tick();
  EXPECT_EQ(widthSeen, (std::vector<float>{1080.0f, 1920.0f}));
  EXPECT_FLOAT_EQ(c.size().y, 1080.0f);
}

TEST_F(EventSystemTest, ASteadyFrameAllocatesNothingAndLaysNothingOut) {
  RectTransform& canvas = MakeCanvas();
  MakeCanvas(1, "overlay");
  Image& panel = Box(canvas, "panel", {{0, 960}, {1080, 1920}});
  for (int i = 0; i < 20; ++i) {
    const float x = static_cast<float>(i % 5) * 200.0f;
    const float y = static_cast<float>(i / 5) * 200.0f;
    MakeButton(RectOf(panel), "button", {{x, y}, {x + 180, y + 180}});
  }
  // Taps on a button, on the panel beside the buttons, and on the board: the game's steady
  // traffic. A button's press scales it, which lays its rectangle out again; the others change
  // nothing, so they lay nothing out.
  auto taps = [&](bool onButton) {
    if (onButton) engine::Click(Input(), {90, 1050});
    engine::Click(Input(), {1070, 1910});
    engine::Click(Input(), {540, 300});
    Move({300, 300});
  };
  taps(true);
  Tick(30);
  const std::uint64_t before = support::AllocationCount();
  for (int i = 0; i < 10; ++i) {
    taps(true);
    Tick(10);
  }
  EXPECT_EQ(support::AllocationCount() - before, 0u);

  // The first hit test after the presses lays the button out once, at its rest scale again.
  taps(false);
  Tick();
  const std::uint64_t layouts = RectTransform::layoutCount();
  for (int i = 0; i < 10; ++i) {
    taps(false);
    Tick();
  }
  Tick(10);
  EXPECT_EQ(RectTransform::layoutCount(), layouts);
}

}  // namespace
