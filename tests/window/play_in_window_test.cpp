// Level 1 played in the real window from the gender choice to the result, every tap a mouse
// event the window system delivers: the path a person's clicks take.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/gl_window.h"
#include "app/sdl_input.h"
#include "engine/core/engine.h"
#include "engine/render/interface_drawing.h"
#include "engine/render/png.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "game/match/board_manager.h"
#include "game/scenes/game_scenes.h"
#include "game/ui/ui_manager.h"
#include "tests/app/sdl_events.h"
#include "tests/support/must.h"
#include "tests/window/pixel_probe.h"
#include "tests/window/shared_window.h"
#include "tools/sim/button_press.h"
#include "tools/sim/headless_game.h"
#include "tools/sim/match_bot.h"

namespace {

using window_test::Bytes;

// A click at a point of the drawn frame (drawable pixels from the bottom left), as the window
// system reports one: in window points from the top left.
void Click(engine::Vector2 at, const WindowMetrics& m) {
  const auto [x, y] = sdl_events::WindowPointOf(at, m);
  for (Uint32 type : {Uint32{SDL_MOUSEBUTTONDOWN}, Uint32{SDL_MOUSEBUTTONUP}}) {
    SDL_Event e = sdl_events::MouseButton(type, SDL_BUTTON_LEFT, x, y);
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
}

TEST(PlayInWindow, LevelOneFromTheGenderChoiceToTheResultWithMouseClicks) {
  window_test::SharedWindow& shared = window_test::Shared();
  HeadlessSession session{TILETABLE_CONTENT_DIR};
  engine::Engine& engine = session.engine();
  WindowMetrics metrics;
  SDL_GetWindowSize(shared.window->sdl(), &metrics.windowWidth, &metrics.windowHeight);
  shared.window->DrawableSize(metrics.drawableWidth, metrics.drawableHeight);
  engine.SetScreenSize(metrics.drawableWidth, metrics.drawableHeight);
  std::string error;
  const auto drawing =
      engine::InterfaceDrawing::Create(*shared.renderer, TILETABLE_CONTENT_DIR, error);
  ASSERT_TRUE(drawing) << error;
  RegisterGameScenes(session.content());
  engine.scenes().LoadNow(kFirstScene);
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

  SdlInput input(engine);
  MatchBot bot;
  bool chosen = false;
  engine::Ref<engine::Button> onward;
  for (int frame = 0; frame < 60 * 120 && !onward; ++frame) {
    UIManager& ui = support::Must(UIManager::Instance.get());
    if (!chosen && button_press::CanPress(ui.selectBoyButton)) {
      Click(button_press::ScreenPointOf(*ui.selectBoyButton), metrics);
      chosen = true;
    } else if (chosen) {
      if (const auto at = bot.NextTap()) Click(*at, metrics);
    }
    for (SDL_Event e; SDL_PollEvent(&e);) input.Handle(e, metrics);
    engine.Tick(HeadlessGame::kFrame);
    // Drawn as the window would, though not every frame, to keep the test quick.
    if (frame % 6 == 0)
      shared.renderer->Draw(engine, metrics.drawableWidth, metrics.drawableHeight);
    for (const auto* button : {&ui.nextLevelButton, &ui.retryButton}) {
      if (button_press::CanPress(*button)) onward = *button;
    }
  }
  ASSERT_TRUE(chosen) << "the gender choice never showed";
  ASSERT_TRUE(onward) << "no result screen within two minutes of game time";
  const BoardManager& match = support::Must(BoardManager::Instance.get());
  EXPECT_FALSE(match.enabled()) << "the match is over";
  EXPECT_EQ(match.OurPlayer(), PlayerGender::Male) << "the click chose the boy";

  shared.renderer->Draw(engine, metrics.drawableWidth, metrics.drawableHeight);
  const engine::Pixels pixels = shared.renderer->ReadPixels();
  EXPECT_TRUE(engine::WritePng(window_test::OutputFolder() / "played_result.png", pixels, error))
      << error;
  // The result screen is on the screen: its button shows in its own colour.
  const InterfaceStyle& style = session.content().interface();
  UIManager& ui = support::Must(UIManager::Instance.get());
  const engine::Color face = onward.get() == ui.nextLevelButton.get()
                                 ? style.colors.primaryButton
                                 : style.colors.secondaryButton;
  EXPECT_GT(window_test::CountAround(pixels, button_press::ScreenPointOf(*onward), 30, 4,
                                     Bytes(face), 40),
            100);
}

}  // namespace
