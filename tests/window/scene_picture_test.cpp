// The room, the table and the tiles as the game draws them: the opening view and a level-12
// match under way, read back from the real renderer.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/world.h"
#include "engine/gl/interface_drawing.h"
#include "engine/render/camera.h"
#include "engine/render/png.h"
#include "engine/render/renderer.h"
#include "game/levels/level_manager.h"
#include "game/match/board_manager.h"
#include "game/scenes/game_scenes.h"
#include "tests/support/must.h"
#include "tests/window/pixel_probe.h"
#include "tests/window/screen_checks.h"
#include "tests/window/shared_window.h"
#include "tools/sim/headless_game.h"

namespace {

using window_test::At;
using window_test::Rgb;

int Brightness(Rgb c) {
  return c.r + c.g + c.b;
}

// How far the pixel's hue is from the colour's: light and shade scaled away first.
int HueDistance(Rgb pixel, engine::Color colour) {
  const Rgb reference = window_test::Bytes(colour);
  const float scale = static_cast<float>(Brightness(reference)) /
                      static_cast<float>(std::max(Brightness(pixel), 1));
  const auto at = [scale](int v) {
    return static_cast<int>(std::lround(static_cast<float>(v) * scale));
  };
  return window_test::Distance({at(pixel.r), at(pixel.g), at(pixel.b)}, reference);
}

class ScenePicture : public ::testing::Test {
 protected:
  void SetUp() override {
    session.engine().SetScreenSize(window_test::kWidth, window_test::kHeight);
    std::string error;
    drawing = engine::InterfaceDrawing::Create(renderer(), TILETABLE_CONTENT_DIR, error);
    ASSERT_TRUE(drawing) << error;
  }

  static engine::Renderer& renderer() { return *window_test::Shared().renderer; }

  engine::Pixels Draw(const char* file = nullptr) {
    renderer().Draw(session.engine(), window_test::kWidth, window_test::kHeight);
    engine::Pixels pixels = renderer().ReadPixels();
    if (file) {
      std::string error;
      EXPECT_TRUE(engine::WritePng(window_test::OutputFolder() / file, pixels, error)) << error;
    }
    return pixels;
  }

  // Where a world point lands on the screen; the test fails when it is off it.
  engine::Vector2 OnScreen(engine::Vector3 world) {
    const engine::Vector3 s = window_test::MainCamera().WorldToScreenPoint(world);
    EXPECT_GT(s.z, 0.0f);
    EXPECT_TRUE(s.x >= 0 && s.x < window_test::kWidth && s.y >= 0 && s.y < window_test::kHeight)
        << s.x << "," << s.y;
    return {s.x, s.y};
  }

  HeadlessSession session{TILETABLE_CONTENT_DIR};
  std::unique_ptr<engine::InterfaceDrawing> drawing;
};

// Before a gender is chosen: the wall in the level's theme colours with its window, and the
// edges of the picture darker than the middle.
class OpeningView : public ScenePicture, public ::testing::WithParamInterface<int> {};

TEST_P(OpeningView, ShowsTheThemedWallAndDarkensItsEdges) {
  const int level = GetParam();
  engine::Engine& engine = session.engine();
  RegisterGameScenes(session.content(), {.interface = false});
  engine.scenes().LoadNow(kFirstScene);
  support::Must(LevelManager::Instance.get()).SetCurrentLevel(level);
  for (int i = 0; i < 240; ++i) engine.Tick(1.0 / 60.0);
  ASSERT_TRUE(BoardManager::Instance);
  const SceneLook& look = session.content().scene();
  const auto record = static_cast<std::size_t>(level - 1);
  const ThemeLook& theme = look.Theme(session.content().levels().at(record)->theme);
  const std::string file = "opening_view_level" + std::to_string(level) + ".png";
  const engine::Pixels pixels = Draw(file.c_str());
  EXPECT_TRUE(window_test::ShowsAPicture(pixels));

  // Lit and shaded, the wall and the window keep their colours' hue and order of brightness.
  const float wall = look.room.wallDistance;
  const float floor = look.room.floorHeight;
  const Rgb onWall = At(pixels, OnScreen({-5.0f, floor + 9.0f, wall}));
  const Rgb inWindow = At(pixels, OnScreen({-1.5f, floor + 9.0f, wall - 0.2f}));
  EXPECT_LT(HueDistance(onWall, theme.wall), 25) << window_test::Describe(onWall);
  EXPECT_LT(HueDistance(inWindow, theme.window), 25) << window_test::Describe(inWindow);
  EXPECT_GT(HueDistance(inWindow, theme.wall), 40) << window_test::Describe(inWindow);

  // The same frame without the darkening: the corners lose light, the middle keeps it.
  engine::SceneObject& vignette = support::Must(engine::FindObject("Vignette"));
  vignette.SetActive(false);
  const engine::Pixels plain = Draw();
  vignette.SetActive(true);
  for (auto [x, y] :
       {std::pair{3, 3}, std::pair{window_test::kWidth - 4, window_test::kHeight - 4}}) {
    EXPECT_LT(Brightness(At(pixels, x, y)) * 100, Brightness(At(plain, x, y)) * 85)
        << x << "," << y << ": " << window_test::Describe(At(pixels, x, y)) << " against "
        << window_test::Describe(At(plain, x, y));
  }
  const int cx = window_test::kWidth / 2, cy = window_test::kHeight / 2;
  EXPECT_LE(std::abs(Brightness(At(pixels, cx, cy)) - Brightness(At(plain, cx, cy))), 6);
}

INSTANTIATE_TEST_SUITE_P(FirstAndLast, OpeningView, ::testing::Values(1, 12));

// The characters reach over the boards; pictures that look at every tile leave them out.
void WithoutTheCharacters() {
  support::Must(engine::FindObject("AnimatedChars")).SetActive(false);
}

// A level-12 match waiting on the user: every tile where its projection says (faces by their
// icons, backs by their pattern), the boards on their trays, and each tile's soft shadow on the
// tray beside it.
TEST_F(ScenePicture, ALevelTwelveMatchShowsTilesOnTraysWithSoftShadows) {
  HeadlessGame game(session.content(), 12, PlayerGender::Male, 1);
  for (int i = 0; i < 420; ++i) game.Tick();
  WithoutTheCharacters();
  const engine::Pixels pixels = Draw("match_level12.png");
  const BoardManager& match = support::Must(BoardManager::Instance.get());
  for (const Board* board : {match.PlayerBoard(), match.EnemyBoard()}) {
    EXPECT_EQ(window_test::TilesNotWhereProjected(pixels, support::Must(board),
                                                  window_test::MainCamera()),
              "");
  }

  // The tray shows past the outer side of the first column, in its colour (lit, so by hue).
  const SceneLook& look = session.content().scene();
  const Board& board = support::Must(match.PlayerBoard());
  Tile& tile = *support::Must(board.columns.at(0).get()).tiles.at(1);
  const engine::Vector3 at = tile.transform().position();
  const float trayTop = at.y - 0.15f;
  const engine::Vector2 beside = OnScreen({at.x - 0.58f, trayTop, at.z});
  const engine::Vector2 border = OnScreen({at.x - 0.5f - look.trays.border * 0.9f, trayTop, at.z});
  const Rgb tray = window_test::Bytes(look.trays.color);
  const Rgb seen = At(pixels, border);
  EXPECT_GT(seen.r, seen.b) << window_test::Describe(seen) << " for "
                            << window_test::Describe(tray);
  EXPECT_GE(seen.r, seen.g) << window_test::Describe(seen);

  // Without the shadow the tray beside the tile is lighter.
  engine::SceneObject* found = nullptr;
  for (engine::Transform* child : tile.transform().children()) {
    if (child->sceneObject().name() == "shadow") found = &child->sceneObject();
  }
  engine::SceneObject& shadow = support::Must(found);
  shadow.SetActive(false);
  const engine::Pixels unshaded = Draw();
  shadow.SetActive(true);
  EXPECT_LT(Brightness(At(pixels, beside)) * 100, Brightness(At(unshaded, beside)) * 92)
      << window_test::Describe(At(pixels, beside)) << " against "
      << window_test::Describe(At(unshaded, beside));
}

}  // namespace

namespace {

// The same match at a phone's full resolution: the window made 1080 x 1920 for the one frame.
TEST_F(ScenePicture, ALevelTwelveMatchAtAPhonesResolution) {
  SDL_Window* sdl = window_test::Shared().window->sdl();
  int oldWidth = 0, oldHeight = 0;
  SDL_GetWindowSize(sdl, &oldWidth, &oldHeight);
  SDL_SetWindowSize(sdl, 1080, 1920);
  // The window system resizes the drawing surface at the next swaps.
  for (int i = 0; i < 3; ++i) {
    SDL_PumpEvents();
    window_test::Shared().window->Swap();
  }
  int width = 0, height = 0;
  window_test::Shared().window->DrawableSize(width, height);
  session.engine().SetScreenSize(width, height);
  HeadlessGame game(session.content(), 12, PlayerGender::Female, 3);
  for (int i = 0; i < 420; ++i) game.Tick();
  WithoutTheCharacters();
  renderer().Draw(session.engine(), width, height);
  const engine::Pixels pixels = renderer().ReadPixels();
  std::string error;
  EXPECT_TRUE(
      engine::WritePng(window_test::OutputFolder() / "match_level12_1080.png", pixels, error))
      << error;
  SDL_SetWindowSize(sdl, oldWidth, oldHeight);
  for (int i = 0; i < 3; ++i) {
    SDL_PumpEvents();
    window_test::Shared().window->Swap();
  }
  ASSERT_EQ(pixels.width, width);
  const BoardManager& match = support::Must(BoardManager::Instance.get());
  for (const Board* board : {match.PlayerBoard(), match.EnemyBoard()}) {
    EXPECT_EQ(window_test::TilesNotWhereProjected(pixels, support::Must(board),
                                                  window_test::MainCamera()),
              "");
  }
}

}  // namespace
