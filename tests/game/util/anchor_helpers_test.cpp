#include "game/util/anchor_helpers.h"

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/ui_canvas.h"

namespace {

using engine::RectTransform;
using engine::Vector2;
using namespace ExtensionMethods;

class AnchorHelpersTest : public support::EngineTest {
 protected:
  AnchorHelpersTest() {
    rt = &engine::CreateObject("panel", &support::MakeCanvas().transform())
              .AddComponent<RectTransform>();
    rt->Stretch();
  }
  void ExpectAnchors(Vector2 min, Vector2 max) const {
    EXPECT_NEAR(rt->anchorMin().x, min.x, 1e-5f);
    EXPECT_NEAR(rt->anchorMin().y, min.y, 1e-5f);
    EXPECT_NEAR(rt->anchorMax().x, max.x, 1e-5f);
    EXPECT_NEAR(rt->anchorMax().y, max.y, 1e-5f);
  }
  RectTransform* rt = nullptr;
};

TEST_F(AnchorHelpersTest, ADurationOfZeroMovesAtOnceAndCallsBackBeforeReturning) {
  struct Case {
    const char* name;
    engine::Tween (*slide)(RectTransform&, float, float, SlideCallback);
    Vector2 min, max;
  };
  const Case cases[] = {{"left", newMoveLeft, {-1, 0}, {0, 1}},
                        {"right", newMoveRight, {1, 0}, {2, 1}},
                        {"up", newMoveUp, {0, 1}, {1, 2}},
                        {"down", newMoveDown, {0, -1}, {1, 0}}};
  for (const Case& c : cases) {
    rt->Stretch();
    bool called = false;
    const engine::Tween handle = c.slide(*rt, 1.0f, 0.0f, [&] { called = true; });
    EXPECT_TRUE(called) << c.name;
    EXPECT_FALSE(handle.isActive()) << c.name;
    ExpectAnchors(c.min, c.max);
  }
}

TEST_F(AnchorHelpersTest, AbsoluteMakesTheAnchorSpanOneParentSize) {
  rt->SetAnchors({0.2f, 0.2f}, {0.5f, 0.5f});
  newMoveAbsolute(*rt, {0, 0}, 0.0f);
  ExpectAnchors({0, 0}, {1, 1});
}

TEST_F(AnchorHelpersTest, AnOvershootingEaseEndsExactlyOnTheTarget) {
  bool done = false;
  newMoveLeft(*rt, 1.0f, 0.3f, [&] { done = true; }).SetEase(engine::Ease::OutBack);
  float lowest = 0.0f;
  for (int i = 0; i < 20; ++i) {
    Tick();
    lowest = std::min(lowest, rt->anchorMin().x);
  }
  EXPECT_LT(lowest, -1.0f) << "the ease carries the panel past its target";
  EXPECT_TRUE(done);
  ExpectAnchors({-1, 0}, {0, 1});
}

TEST_F(AnchorHelpersTest, ASecondSlideStartsFromWhereTheFirstHasGot) {
  newMoveLeft(*rt, 1.0f, 0.2f);
  Tick(6);  // 0.1 s: half way
  const float from = rt->anchorMin().x;
  newMoveUp(*rt, 1.0f, 0.4f);
  Tick(30);
  // The first ends on its own target (x = -1), the second on the anchors it saw plus one height.
  EXPECT_NEAR(rt->anchorMin().x, from, 1e-5f);
  EXPECT_NEAR(rt->anchorMin().y, 1.0f, 1e-5f);
}

TEST_F(AnchorHelpersTest, TheMoveFamilyShiftsTheAnchoredPosition) {
  moveRight(*rt, 100.0f, 0.2f);
  moveDown(*rt, 50.0f, 0.2f);
  Tick(13);
  EXPECT_EQ(rt->anchoredPosition(), (Vector2{100.0f, -50.0f}));
}

}  // namespace
