// A whole frame in the real window: the tick, the world's cameras, the interface and the swap,
// on a 5 x 4 match at 1080 x 1920. Needs a display (run it under xvfb-run with a screen of at
// least 1080 x 1920); without one it reports that and measures nothing.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/gl_window.h"
#include "engine/core/engine.h"
#include "engine/render/interface_drawing.h"
#include "engine/render/renderer.h"
#include "game/match/board_manager.h"
#include "tools/sim/headless_game.h"
#include "tools/sim/match_bot.h"

namespace {

void BM_WindowFrameOfAMatch(benchmark::State& state) {
  std::string error;
  auto window = app::GlWindow::Open({.width = 1080, .height = 1920, .title = "bench"}, error);
  if (!window) {
    state.SkipWithError(error.c_str());
    return;
  }
  auto renderer = engine::Renderer::Create(&app::GlWindow::GetProcAddress, window->isEs(), error);
  if (!renderer) {
    state.SkipWithError(error.c_str());
    return;
  }
  int width = 0, height = 0;
  window->DrawableSize(width, height);
  {
    HeadlessSession session(TILETABLE_CONTENT_DIR);
    session.engine().SetScreenSize(width, height);
    auto drawing = engine::InterfaceDrawing::Create(*renderer, TILETABLE_CONTENT_DIR, error);
    HeadlessGame game(session.content(), 12, PlayerGender::Male, 1);
    MatchBot bot;
    for (int i = 0; i < 60 * 10; ++i) {  // into the match: the deal shown, a few moves made
      bot.Act();
      game.Tick();
    }
    for (auto _ : state) {
      bot.Act();
      game.Tick();
      renderer->Draw(session.engine(), width, height);
      window->Swap();
    }
    state.counters["width"] = width;
    state.counters["height"] = height;
  }
  renderer.reset();
}
BENCHMARK(BM_WindowFrameOfAMatch)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
