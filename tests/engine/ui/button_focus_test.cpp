#include "engine/ui/button_focus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/atlas/glyph_atlas.h"
#include "engine/atlas/ui_draw_list.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

using engine::Button;
using engine::ButtonFocus;
using engine::Rect;

// A screen of buttons as a panel lays them out, with one of each kind a tap cannot reach:
//   top row:    A (left)  B (right, its top a little higher than A's)
//   second row: C (left)  Locked (not interactable)
//   below:      Covered (under a blocker), Hidden (switched off), Away (off the screen)
class ButtonFocusTest : public ui_test::UiTest {
 protected:
  void SetUp() override {
    canvas = &MakeCanvas();
    a = &Make(*canvas, "A", {{100, 1500}, {400, 1700}});
    b = &Make(*canvas, "B", {{600, 1520}, {900, 1720}});
    c = &Make(*canvas, "C", {{100, 1100}, {400, 1300}});
    locked = &Make(*canvas, "Locked", {{600, 1100}, {900, 1300}});
    locked->SetInteractable(false);
    covered = &Make(*canvas, "Covered", {{100, 600}, {400, 800}});
    Box(*canvas, "blocker", {{0, 500}, {500, 900}});  // drawn later, so over Covered
    hidden = &Make(*canvas, "Hidden", {{600, 600}, {900, 800}});
    hidden->sceneObject().SetActive(false);
    away = &Make(*canvas, "Away", {{1200, 100}, {1400, 300}});
    Tick();
  }
  Button& Make(ui_test::RectTransform& parent, const char* name, Rect area) {
    Button& button = MakeButton(parent, name, area);
    button.onClick.AddListener([this, name] { clicks.emplace_back(name); });
    return button;
  }
  ButtonFocus& Focus() { return engine::InterfaceFocus(); }
  std::string Focused() {
    const Button* f = Focus().focused();
    return f ? f->sceneObject().name() : "none";
  }

  ui_test::RectTransform* canvas = nullptr;
  Button* a = nullptr;
  Button* b = nullptr;
  Button* c = nullptr;
  Button* locked = nullptr;
  Button* covered = nullptr;
  Button* hidden = nullptr;
  Button* away = nullptr;
  std::vector<std::string> clicks;
};

TEST_F(ButtonFocusTest, TabGoesInReadingOrderOverTheButtonsATapCouldReach) {
  std::vector<std::string> order;
  for (int i = 0; i < 4; ++i) {
    Focus().Next();
    order.push_back(Focused());
  }
  EXPECT_EQ(order, (std::vector<std::string>{"A", "B", "C", "A"}));
  std::vector<std::string> back;
  for (int i = 0; i < 3; ++i) {
    Focus().Previous();
    back.push_back(Focused());
  }
  EXPECT_EQ(back, (std::vector<std::string>{"C", "B", "A"}));
  EXPECT_TRUE(Focus().shown());
}

TEST_F(ButtonFocusTest, NothingToReachClearsTheFocus) {
  for (Button* button : {a, b, c}) button->SetInteractable(false);
  Focus().Next();
  EXPECT_EQ(Focus().focused(), nullptr);
  EXPECT_FALSE(Focus().shown());
  EXPECT_FALSE(Focus().Press());
}

TEST_F(ButtonFocusTest, PressingTapsTheFocusedButtonInTheNextFrame) {
  Focus().Next();
  Focus().Next();  // B
  EXPECT_TRUE(Focus().Press());
  EXPECT_TRUE(clicks.empty()) << "a tap counts in the next frame";
  Tick();
  EXPECT_EQ(clicks, (std::vector<std::string>{"B"}));
  EXPECT_TRUE(Focus().shown()) << "its own tap hid the ring";
  EXPECT_FALSE(Input().buttonDown(0)) << "the tap reached the game under the button";
}

TEST_F(ButtonFocusTest, AButtonLockedAfterItWasFocusedKeepsTheFocusAndDoesNotClick) {
  Focus().Next();  // A
  a->SetInteractable(false);
  Tick();
  EXPECT_EQ(Focused(), "A");
  EXPECT_TRUE(Focus().shown());
  EXPECT_TRUE(Focus().Press());
  Tick();
  EXPECT_TRUE(clicks.empty());
  // Locked between the press and the frame that taps it: no click either.
  a->SetInteractable(true);
  EXPECT_TRUE(Focus().Press());
  a->SetInteractable(false);
  Tick();
  EXPECT_TRUE(clicks.empty());
}

TEST_F(ButtonFocusTest, APointerTapHidesTheRingUntilTheNextTab) {
  Focus().Next();
  Focus().Next();                       // B
  engine::Click(Input(), {1000, 100});  // open screen
  Tick();
  EXPECT_FALSE(Focus().shown());
  EXPECT_FALSE(Focus().Press()) << "Enter pressed a button the player cannot see is focused";
  Tick();
  EXPECT_TRUE(clicks.empty());
  Focus().Next();  // shows it again where it was
  EXPECT_EQ(Focused(), "B");
  EXPECT_TRUE(Focus().shown());
}

// A panel closing, or another opening over it, takes the focus with it.
TEST_F(ButtonFocusTest, TheFocusGoesWhenItsButtonCanNoLongerBeReached) {
  Focus().Next();
  Focus().Next();
  Focus().Next();  // C
  ASSERT_EQ(Focused(), "C");
  c->sceneObject().SetActive(false);
  Tick();
  EXPECT_EQ(Focused(), "none") << "switched off";
  EXPECT_FALSE(Focus().shown());

  Focus().Next();
  Focus().Next();  // B
  ASSERT_EQ(Focused(), "B");
  engine::Destroy(b->sceneObject());
  Tick();
  EXPECT_EQ(Focused(), "none") << "destroyed";

  Focus().Next();  // A
  ASSERT_EQ(Focused(), "A");
  Box(*canvas, "panel", {{0, 1000}, {1080, 1920}});
  Tick();
  EXPECT_EQ(Focused(), "none") << "covered";
  EXPECT_FALSE(Focus().Press());
}

// The ring is drawn last, over everything of the canvas, round the button with its gap.
TEST_F(ButtonFocusTest, TheCanvasDrawsTheRingRoundTheFocusedButtonWhileItShows) {
  engine::GlyphAtlas glyphs{1.0f, 512};
  engine::UIDrawList list{glyphs};
  const engine::Canvas& drawn = support::Must(canvas->GetComponent<engine::Canvas>());
  const auto rings = [&] {
    engine::BuildUIDrawList(drawn, list);
    std::vector<engine::UIQuad> found;
    for (const engine::UIQuad& q : list.quads()) {
      if (q.kind == engine::UIQuadKind::Ring) found.push_back(q);
    }
    return found;
  };
  EXPECT_TRUE(rings().empty());
  Focus().Next();
  Focus().Next();  // B
  const auto shown = rings();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(list.quads().back().kind, engine::UIQuadKind::Ring);
  const float grow = Focus().ringGap + Focus().ringWidth;
  EXPECT_EQ(shown[0].rect, (Rect{{600 - grow, 1520 - grow}, {900 + grow, 1720 + grow}}));
  EXPECT_FLOAT_EQ(shown[0].lineWidth, Focus().ringWidth);
  // A panel opened over it later in the frame: no ring over the panel, even before the focus
  // hears of it.
  engine::SceneObject& panel = Box(*canvas, "panel", {{500, 1400}, {1000, 1800}}).sceneObject();
  EXPECT_TRUE(rings().empty()) << "drawn over the panel that covers the button";
  engine::Destroy(panel);
  ASSERT_EQ(rings().size(), 1u);
  engine::Click(Input(), {1000, 100});
  Tick();
  EXPECT_TRUE(rings().empty()) << "a pointer tap hides it";
}

}  // namespace
