// A turn of the screen in the middle of a screen's entrance: nothing is left where the old
// shape put it.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/levels/content_store.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_panel.h"
#include "tests/game/analytics/memory_clients.h"
#include "tests/support/must.h"
#include "tests/support/shipped_game.h"
#include "tools/sim/button_press.h"

namespace {

using engine::Rect;
using engine::Vector2;

constexpr double kFrame = 1.0 / 60.0;

// The screen turns while the gender choice slides in: the slide ends where it would have, and
// the choice is laid out for the new shape, its cards on the screen and taking taps.
TEST(ScreenTurn, ATurnMidSlideLeavesTheScreenInPlaceAndLaidOutAgain) {
  analytics_test::UsingMemoryClients clients;
  engine::EngineConfig config;
  config.screenWidth = 1080;
  config.screenHeight = 1920;
  std::optional<engine::Engine> running(std::in_place, config);
  std::unique_ptr<ContentStore> content = support::StartShippedGame(*running);
  ASSERT_TRUE(content);
  UIManager& ui = support::Must(UIManager::Instance.get());
  UIPanel& choice = support::Must(ui.selectGenderPanel.get());
  for (int i = 0; i < 600 && !choice.sceneObject().activeInHierarchy(); ++i) running->Tick(kFrame);
  ASSERT_TRUE(choice.sceneObject().activeInHierarchy());
  running->Tick(kFrame);  // under way
  running->SetScreenSize(1920, 1080);
  for (int i = 0; i < 600 && !button_press::CanPress(ui.selectBoyButton); ++i) {
    running->Tick(kFrame);
  }
  ASSERT_TRUE(button_press::CanPress(ui.selectBoyButton));
  for (int i = 0; i < 90; ++i) running->Tick(kFrame);  // the girl's card comes in after the boy's
  const engine::RectTransform& panel = support::Must(choice.GetComponent<engine::RectTransform>());
  EXPECT_EQ(panel.anchoredPosition(), (Vector2{0.0f, 0.0f}));
  const Vector2 canvas = support::Must(ui.uiCanvas.get()).size();
  EXPECT_EQ(panel.worldRect().max, canvas);
  for (const auto* card : {&ui.selectBoyButton, &ui.selectGirlButton}) {
    const engine::RectTransform& rect =
        support::Must(support::Must(card->get()).GetComponent<engine::RectTransform>());
    EXPECT_EQ(rect.anchoredPosition(), (Vector2{0.0f, 0.0f})) << "the card came to rest elsewhere";
    const Rect& r = rect.worldRect();
    EXPECT_GE(r.min.y, 0.0f);
    EXPECT_LE(r.max.y, canvas.y);
    EXPECT_GE(r.min.x, 0.0f);
    EXPECT_LE(r.max.x, canvas.x);
  }
  running.reset();
}

}  // namespace
