#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.h"
#include "engine/gl/interface_drawing.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "tests/support/must.h"
#include "tests/window/shared_window.h"
#include "tools/sim/headless_game.h"

namespace {

// The game's own scene, dealt and settled, drawn as the app would draw it.
TEST(MatchPicture, ADealtMatchShowsTheTableUnderTheMainCamera) {
  HeadlessSession session(TILETABLE_CONTENT_DIR);
  engine::Engine& engine = session.engine();
  engine.SetScreenSize(window_test::kWidth, window_test::kHeight);
  HeadlessGame game(session.content(), 1, PlayerGender::Male, 1);
  for (int i = 0; i < 400; ++i) game.Tick();
  engine::Renderer& renderer = *window_test::Shared().renderer;
  // The sprites' pictures, as the app has them: without them a sprite is a flat rectangle.
  std::string drawingError;
  const auto drawing =
      engine::InterfaceDrawing::Create(renderer, TILETABLE_CONTENT_DIR, drawingError);
  ASSERT_TRUE(drawing) << drawingError;
  renderer.Draw(engine, window_test::kWidth, window_test::kHeight);
  const engine::Pixels pixels = renderer.ReadPixels();
  std::string error;
  EXPECT_TRUE(engine::WritePng(window_test::OutputFolder() / "dealt_match.png", pixels, error))
      << error;

  // A bare spot of the table's top, beside the cloth: wood, red over green over blue.
  const auto& camera =
      support::Must(support::Must(engine::FindObject("MainCamera")).GetComponent<engine::Camera>());
  const engine::Vector3 onTable{3.6f, -0.27f, 0.0f};
  const engine::Vector3 screen = camera.WorldToScreenPoint(onTable);
  ASSERT_GT(screen.z, 0.0f);
  const int x = static_cast<int>(screen.x);
  const int y = pixels.height - 1 - static_cast<int>(screen.y);
  ASSERT_TRUE(x >= 0 && x < pixels.width && y >= 0 && y < pixels.height) << x << "," << y;
  const auto at = static_cast<std::size_t>((y * pixels.width + x) * 4);
  const int r = pixels.rgba[at];
  const int g = pixels.rgba[at + 1];
  const int b = pixels.rgba[at + 2];
  EXPECT_GT(r, g + 20) << r << "," << g << "," << b;
  EXPECT_GT(g, b + 10) << r << "," << g << "," << b;
}

}  // namespace
