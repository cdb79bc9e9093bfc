// Level 1 played in the real window from the gender choice to the result, every tap a mouse
// event the window system delivers: the path a person's clicks take.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/gl_window.h"
#include "app/sdl_input.h"
#include "engine/anim/rig.h"
#include "engine/core/engine.h"
#include "engine/gl/interface_drawing.h"
#include "engine/render/png.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/match/board_manager.h"
#include "game/scenes/game_scenes.h"
#include "game/ui/ui_manager.h"
#include "tests/app/sdl_events.h"
#include "tests/support/must.h"
#include "tests/window/pixel_probe.h"
#include "tests/window/screen_checks.h"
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

// What the player sees at the moments that matter, kept as PNGs beside the tests.
engine::Pixels Screenshot(engine::Engine& engine, const WindowMetrics& m, const char* file) {
  engine::Pixels pixels = window_test::DrawAndKeep(engine, m.drawableWidth, m.drawableHeight, file);
  EXPECT_TRUE(window_test::ShowsAPicture(pixels)) << file << " is blank";
  return pixels;
}

// A match past its opening, waiting on the user: every tile of both boards shows where its
// projected position says.
void ExpectTheBoardsWhereProjected(const engine::Pixels& pixels) {
  const BoardManager& match = support::Must(BoardManager::Instance.get());
  for (const Board* board : {match.PlayerBoard(), match.EnemyBoard()}) {
    EXPECT_EQ(window_test::TilesNotWhereProjected(pixels, support::Must(board),
                                                  window_test::MainCamera()),
              "");
  }
}

// The shared window at another size for as long as it lives, then back.
class WindowSized {
 public:
  WindowSized(int width, int height) : window_(window_test::Shared().window->sdl()) {
    SDL_GetWindowSize(window_, &width_, &height_);
    SDL_SetWindowSize(window_, width, height);
    // The window system takes the new size in its own time: wait until it reports it.
    for (int i = 0; i < 200; ++i) {
      int w = 0, h = 0;
      SDL_GetWindowSize(window_, &w, &h);
      if (w == width && h == height) break;
      SDL_Delay(5);
    }
    SDL_PumpEvents();
    // The GL surface takes the window's new size at a swap.
    for (int i = 0; i < 2; ++i) window_test::Shared().window->Swap();
  }
  ~WindowSized() {
    SDL_SetWindowSize(window_, width_, height_);
    SDL_PumpEvents();
    for (int i = 0; i < 2; ++i) window_test::Shared().window->Swap();
  }
  WindowSized(const WindowSized&) = delete;
  WindowSized& operator=(const WindowSized&) = delete;

 private:
  SDL_Window* window_;
  int width_ = 0, height_ = 0;
};

// The shipped game in the shared window, on its first scene, with the window's events flushed.
struct WindowGame {
  WindowGame() {
    SDL_GetWindowSize(shared.window->sdl(), &metrics.windowWidth, &metrics.windowHeight);
    shared.window->DrawableSize(metrics.drawableWidth, metrics.drawableHeight);
    engine.SetScreenSize(metrics.drawableWidth, metrics.drawableHeight);
    drawing = engine::InterfaceDrawing::Create(*shared.renderer, TILETABLE_CONTENT_DIR, error);
    RegisterGameScenes(session.content());
    engine.scenes().LoadNow(kFirstScene);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  // One frame as the app runs it: the window's events, the tick, and a draw when asked.
  void Frame(bool draw) {
    for (SDL_Event e; SDL_PollEvent(&e);) input.Handle(e, metrics);
    engine.Tick(HeadlessGame::kFrame);
    if (draw) shared.renderer->Draw(engine, metrics.drawableWidth, metrics.drawableHeight);
  }

  window_test::SharedWindow& shared = window_test::Shared();
  HeadlessSession session{TILETABLE_CONTENT_DIR};
  engine::Engine& engine = session.engine();
  WindowMetrics metrics;
  std::string error;
  std::unique_ptr<engine::InterfaceDrawing> drawing;
  SdlInput input{engine};
};

struct WindowShape {
  const char* name;
  const char* pictures;  // what its pictures' names begin with
  int width, height;     // 0: the shared window's own size
};

class PlayInWindow : public ::testing::TestWithParam<WindowShape> {};

// Upright at the shared window's own size, and on a wide desktop window.
TEST_P(PlayInWindow, LevelOneFromTheGenderChoiceToTheResultWithMouseClicks) {
  const WindowShape& shape = GetParam();
  std::optional<WindowSized> sized;
  if (shape.width > 0) sized.emplace(shape.width, shape.height);
  const std::string prefix = shape.pictures;
  WindowGame game;
  ASSERT_TRUE(game.drawing) << game.error;
  engine::Engine& engine = game.engine;
  const WindowMetrics& metrics = game.metrics;
  const InterfaceStyle& style = game.session.content().interface();

  MatchBot bot;
  int selectionFrames = 0;  // how long the gender choice has shown
  int chosenAt = -1;        // the frame of the click on the boy
  int claimFrames = 0;      // how long the claim button has shown
  bool seenMidMatch = false;
  bool holding = false;  // the player's hands off the board for the mid-match look
  bool seenHighlight = false;
  constexpr int kSettle = 60;
  constexpr int kMidMatch = 6 * 60;
  engine::Ref<engine::Button> onward;
  const auto atRest = [](const engine::Ref<engine::Rig>& rig) {
    return !rig || rig->weight() == 0.0f;
  };
  for (int frame = 0; frame < 60 * 120 && !onward; ++frame) {
    UIManager& ui = support::Must(UIManager::Instance.get());
    const BoardManager* match = BoardManager::Instance.get();
    if (chosenAt < 0) {
      if (button_press::CanPress(ui.selectBoyButton) && ++selectionFrames == kSettle) {
        const engine::Pixels pixels =
            Screenshot(engine, metrics, (prefix + "selection.png").c_str());
        EXPECT_LE(window_test::Distance(
                      window_test::At(pixels, button_press::ScreenPointOf(*ui.selectBoyButton)),
                      Bytes(style.colors.card)),
                  60)
            << "the boy's card";
        Click(button_press::ScreenPointOf(*ui.selectBoyButton), metrics);
        chosenAt = frame;
      }
    } else {
      claimFrames = button_press::CanPress(ui.claimItemButton) ? claimFrames + 1 : 0;
      // Between the bot's first claim tap, which comes before the item arrives, and its next.
      if (!seenHighlight && claimFrames == 20) {
        const engine::Pixels pixels =
            Screenshot(engine, metrics, (prefix + "highlight.png").c_str());
        window_test::ExpectTheCaptionInLetters(pixels, style.colors.card);
        // The tile shown in front of the highlight camera leaves the item's name in sight.
        const auto [name, area] = window_test::CoverageOf(
            pixels, support::Must(ui.tileNameImage.get()), {255, 255, 255}, 40);
        EXPECT_GT(name, area / 20) << name << " of " << area << " pixels of the item's name";
        seenHighlight = true;
      }
      // Mid-match, on the user's turn, the player holds off until a hand going back to rest
      // no longer lies over a tile; then every tile shows.
      const bool userWaits = match && match->enabled() && match->IsPlayerTurn() &&
                             match->state == BoardManager::State::WaitingForPlayerInput &&
                             claimFrames == 0;
      holding = holding || (!seenMidMatch && frame - chosenAt >= kMidMatch && userWaits);
      if (holding && atRest(match->maleRig) && atRest(match->femaleRig)) {
        ExpectTheBoardsWhereProjected(
            Screenshot(engine, metrics, (prefix + "mid_match.png").c_str()));
        seenMidMatch = true;
        holding = false;
      }
      if (const auto at = bot.NextTap(); at && !holding) Click(*at, metrics);
    }
    // Drawn as the window would, though not every frame, to keep the test quick.
    game.Frame(frame % 6 == 0);
    for (const auto* button : {&ui.nextLevelButton, &ui.retryButton}) {
      if (button_press::CanPress(*button)) onward = *button;
    }
  }
  ASSERT_GE(chosenAt, 0) << "the gender choice never showed";
  EXPECT_TRUE(seenMidMatch) << "the match never waited on the user after its opening";
  EXPECT_TRUE(seenHighlight) << "the user never got an item";
  ASSERT_TRUE(onward) << "no result screen within two minutes of game time";
  const BoardManager& match = support::Must(BoardManager::Instance.get());
  EXPECT_FALSE(match.enabled()) << "the match is over";
  EXPECT_EQ(match.OurPlayer(), PlayerGender::Male) << "the click chose the boy";

  const engine::Pixels pixels = Screenshot(engine, metrics, (prefix + "result.png").c_str());
  // The result screen is on the screen: its button shows in its own colour.
  UIManager& ui = support::Must(UIManager::Instance.get());
  const engine::Color face = onward.get() == ui.nextLevelButton.get()
                                 ? style.colors.primaryButton
                                 : style.colors.secondaryButton;
  EXPECT_GT(window_test::CountAround(pixels, button_press::ScreenPointOf(*onward), 30, 4,
                                     Bytes(face), 40),
            100);
}

INSTANTIATE_TEST_SUITE_P(Windows, PlayInWindow,
                         ::testing::Values(WindowShape{"Upright", "played_", 0, 0},
                                           WindowShape{"Wide", "played_wide_", 1920, 1080}),
                         [](const auto& param) { return std::string(param.param.name); });

// The whole curve played once through in the window, a bot's clicks as the user's, the boy on odd
// levels and the girl on even ones, retrying a lost level until it is won. Too long for every run
// (minutes under a software renderer): tests/long/window_play.sh runs it and keeps a picture of
// every level mid-match and of every result.
TEST(PlayInWindowLong, DISABLED_EveryLevelOnceThroughWithMouseClicks) {
  WindowGame game;
  ASSERT_TRUE(game.drawing) << game.error;
  const int levels = static_cast<int>(game.session.content().levels().size());
  MatchBot bot;
  int level = 1, tries = 0, frames = 0, moveFrames = 0;
  bool seenMidMatch = false, wasWaiting = false;
  std::printf("level  gender  tries  seconds  moves\n");
  for (int frame = 0; frame < 60 * 60 * 90 && level <= levels; ++frame) {
    UIManager& ui = support::Must(UIManager::Instance.get());
    const BoardManager* match = BoardManager::Instance.get();
    const engine::Ref<engine::Button>& card = level % 2 ? ui.selectBoyButton : ui.selectGirlButton;
    if (button_press::CanPress(card)) {
      Click(button_press::ScreenPointOf(*card), game.metrics);
      ++tries;
      seenMidMatch = false;
    } else if (button_press::CanPress(ui.nextLevelButton) ||
               button_press::CanPress(ui.retryButton)) {
      const bool won = button_press::CanPress(ui.nextLevelButton);
      const std::string name = "every_level_" + std::to_string(level) + "_try_" +
                               std::to_string(tries) + (won ? "_won.png" : "_lost.png");
      Screenshot(game.engine, game.metrics, name.c_str());
      if (won) {
        std::printf("%5d  %-6s  %5d  %7.1f  %5d\n", level, level % 2 ? "boy" : "girl", tries,
                    frames / 60.0, moveFrames);
        ++level;
        tries = 0;
        frames = 0;
        moveFrames = 0;
      }
      Click(button_press::ScreenPointOf(won ? *ui.nextLevelButton : *ui.retryButton), game.metrics);
    } else if (match && match->enabled()) {
      const bool waiting = match->state == BoardManager::State::WaitingForPlayerInput;
      moveFrames += waiting && !wasWaiting ? 1 : 0;  // landings, one a move
      wasWaiting = waiting;
      if (!seenMidMatch && waiting && match->IsPlayerTurn() && moveFrames >= 6) {
        Screenshot(game.engine, game.metrics,
                   ("every_level_" + std::to_string(level) + "_mid_match.png").c_str());
        seenMidMatch = true;
      }
      if (const auto at = bot.NextTap()) Click(*at, game.metrics);
    }
    ++frames;
    game.Frame(frame % 6 == 0);
  }
  EXPECT_GT(level, levels) << "stopped at level " << level;
}

}  // namespace
