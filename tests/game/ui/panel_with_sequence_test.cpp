// A panel with a real sequence of actions: what a player sees when a screen comes in and goes.
#include <gtest/gtest.h>

#include "game/ui/ui_animation_seqeunce.h"
#include "game/ui/ui_panel.h"
#include "tests/game/ui/ui_fixture.h"

namespace {

using Kind = UIAnimationAction::AnimationAction;

class PanelWithSequenceTest : public support::UITest {};

TEST_F(PanelWithSequenceTest, ElementsComeInAfterTheSlideAndHideWhenThePanelHasGone) {
  UIAnimationAction& badge = Action("badge", Kind::ScaleUp, UIActionType::Append, 0.3f);
  auto& sequence = panel->AddComponent<UIAnimationSeqeunce>();
  sequence.animationSequence.push_back(badge);
  UIPanel& screen = panel->AddComponent<UIPanel>();
  screen.animationSeqeunce = sequence;
  screen.showMovementDirection = {UIPanel::Direction::Up, UIPanel::Direction::Down};
  screen.hideDirection = UIPanel::Direction::Up;
  screen.TogglePanel(0.0f, false);
  ASSERT_FALSE(panel->activeSelf());

  int opened = 0;
  screen.TogglePanel(true, [&] { ++opened; });
  Tick(17);  // the slide (0.3 s, 18 frames) is not over: the badge waits, hidden
  EXPECT_FALSE(badge.sceneObject().activeSelf());
  Tick(3);
  EXPECT_TRUE(badge.sceneObject().activeSelf());
  EXPECT_LT(badge.transform().localScale().x, 0.5f);
  EXPECT_EQ(opened, 0) << "the panel calls back once its sequence has played";
  Tick(19);
  EXPECT_EQ(opened, 1);
  EXPECT_FLOAT_EQ(badge.transform().localScale().x, 1.0f);

  screen.TogglePanel(false);
  Tick(20);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(badge.sceneObject().activeSelf()) << "reset for the next opening";
}

}  // namespace
