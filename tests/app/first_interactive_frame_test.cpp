// The start-up report stops at the first frame a selection card takes a tap: a tap queued then
// makes the choice, and the same tap a frame earlier does not.
#include <gtest/gtest.h>

#include "app/startup_report.h"
#include "engine/input/input_system.h"
#include "engine/ui/button.h"
#include "game/scenes/game_scenes.h"
#include "game/ui/ui_manager.h"
#include "tools/sim/button_press.h"
#include "tools/sim/headless_game.h"

namespace {

constexpr int kMostFrames = 600;

struct Launch {
  Launch() {
    RegisterGameScenes(session.content());
    session.engine().scenes().LoadNow(kFirstScene);
  }
  void Tick() { session.engine().Tick(HeadlessGame::kFrame); }
  static UIManager& Ui() { return *UIManager::Instance.get(); }
  // Whether the choice was taken: the cards stop taking taps as the panel leaves.
  static bool Chosen() {
    const engine::Button* boy = Ui().selectBoyButton.get();
    return boy && !boy->interactable();
  }
  // A tap at `at` on the screen; true when it made the choice.
  bool TapTakesTheChoice(engine::Vector2 at) {
    engine::Inputs().PushPointerDown(at);
    engine::Inputs().PushPointerUp(at);
    for (int i = 0; i < 3 && !Chosen(); ++i) Tick();
    return Chosen();
  }

  HeadlessSession session;
};

// The frame at which the check first holds, ticking a fresh launch; -1 when it never does.
int FirstFrameTakingTaps(Launch& launch) {
  for (int frame = 0; frame < kMostFrames; ++frame) {
    launch.Tick();
    if (GenderChoiceTakesTaps()) return frame;
  }
  return -1;
}

TEST(FirstInteractiveFrameTest, IsTheFirstFrameATapOnACardMakesTheChoice) {
  int first = -1;
  engine::Vector2 card;  // where the boy's card shows at that frame
  {
    Launch launch;
    first = FirstFrameTakingTaps(launch);
    ASSERT_GT(first, 0) << "the cards never took taps, or took them on the first frame";
    EXPECT_FALSE(Launch::Chosen());
    // The boy's card comes in first, from the left: a tap on what shows of it, near the edge.
    card = {4.0f, button_press::ScreenPointOf(*Launch::Ui().selectBoyButton.get()).y};
    EXPECT_TRUE(launch.TapTakesTheChoice(card));
  }
  {
    // The same launch on the fixed clock, one frame short: a tap where the card is about to
    // show is lost.
    Launch launch;
    for (int frame = 0; frame < first; ++frame) {
      launch.Tick();
      ASSERT_FALSE(GenderChoiceTakesTaps()) << "at frame " << frame;
    }
    EXPECT_FALSE(launch.TapTakesTheChoice(card));
  }
}

}  // namespace
