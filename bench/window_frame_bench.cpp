// Whole frames in the real window on a level-12 match (a 5 x 4 board each): the tick, the
// world's cameras, the interface and the swap. Needs a display: run it under
// `xvfb-run -a -s "-screen 0 1200x2000x24"`; without one it reports that and measures nothing.
// With Mesa's software GL the GPU's work is done on this CPU too, most of it in the swap.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/gl_window.h"
#include "engine/core/engine.h"
#include "engine/gl/interface_drawing.h"
#include "engine/render/renderer.h"
#include "game/match/board_manager.h"
#include "game/presentation/particles_manager.h"
#include "tools/sim/headless_game.h"
#include "tools/sim/match_bot.h"

namespace {

// A window and renderer, and a level-12 match ten seconds in: the deal shown and a few moves
// made. The benchmark's arguments are the window's width and height and whether it
// multisamples.
class MatchInAWindow {
 public:
  explicit MatchInAWindow(benchmark::State& state) {
    std::string error;
    window_ = app::GlWindow::Open({.width = static_cast<int>(state.range(0)),
                                   .height = static_cast<int>(state.range(1)),
                                   .title = "bench",
                                   .multisample = state.range(2) != 0},
                                  error);
    if (window_) {
      renderer_ = engine::Renderer::Create(&app::GlWindow::GetProcAddress, window_->isEs(), error);
    }
    if (!renderer_) {
      state.SkipWithError(error.c_str());
      return;
    }
    window_->DrawableSize(width_, height_);
    session_ = std::make_unique<HeadlessSession>(TILETABLE_CONTENT_DIR);
    session_->engine().SetScreenSize(width_, height_);
    drawing_ = engine::InterfaceDrawing::Create(*renderer_, TILETABLE_CONTENT_DIR, error);
    game_ = std::make_unique<HeadlessGame>(session_->content(), 12, PlayerGender::Male, 1);
    for (int i = 0; i < 60 * 10; ++i) Step();
    state.counters["width"] = width_;
    state.counters["height"] = height_;
    state.counters["samples"] = window_->multisamples();
  }
  ~MatchInAWindow() {
    game_.reset();
    drawing_.reset();
    session_.reset();
    renderer_.reset();
  }
  bool ready() const { return game_ != nullptr; }

  void Step() {
    bot_.Act();
    game_->Tick();
    // A burst of the win's confetti every two seconds, as it falls over a match.
    if (confetti_ && frames_++ % 120 == 0) {
      if (ParticlesManager* particles = ParticlesManager::Instance()) {
        particles->SpawnParticle(BoardManager::winParticleName, {0.0f, 5.0f, -4.0f});
      }
    }
  }
  void WithConfetti() { confetti_ = true; }
  void Draw() { renderer_->Draw(session_->engine(), width_, height_); }
  void Swap() { window_->Swap(); }
  void Count(benchmark::State& state) const {
    const engine::FrameStats drawn = renderer_->lastFrame();
    state.counters["draws"] = static_cast<double>(drawn.batches);
    state.counters["instances"] = static_cast<double>(drawn.instances);
    state.counters["triangles"] = static_cast<double>(drawn.triangles);
  }

 private:
  std::unique_ptr<app::GlWindow> window_;
  std::unique_ptr<engine::Renderer> renderer_;
  std::unique_ptr<HeadlessSession> session_;
  std::unique_ptr<engine::InterfaceDrawing> drawing_;
  std::unique_ptr<HeadlessGame> game_;
  MatchBot bot_;
  bool confetti_ = false;
  int frames_ = 0;
  int width_ = 0;
  int height_ = 0;
};

// The whole frame, wall time: with software GL this is mostly the rasteriser's threads.
void BM_WindowFrameOfAMatch(benchmark::State& state) {
  MatchInAWindow match(state);
  if (!match.ready()) return;
  for (auto _ : state) {
    match.Step();
    match.Draw();
    match.Swap();
  }
}
BENCHMARK(BM_WindowFrameOfAMatch)
    ->Args({1080, 1920, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The frame's CPU on the main thread up to the swap: the tick, the draw lists and every GL call
// that submits the frame. The swap, where the driver finishes and presents, is left out.
void MeasureSubmission(benchmark::State& state, MatchInAWindow& match) {
  for (auto _ : state) {
    match.Step();
    match.Draw();
    state.PauseTiming();
    match.Swap();
    state.ResumeTiming();
  }
  match.Count(state);
}

void BM_WindowFrameSubmission(benchmark::State& state) {
  MatchInAWindow match(state);
  if (match.ready()) MeasureSubmission(state, match);
}

// The same with the win's confetti falling over the table.
void BM_WindowFrameWithConfetti(benchmark::State& state) {
  MatchInAWindow match(state);
  if (!match.ready()) return;
  match.WithConfetti();
  for (int i = 0; i < 60; ++i) match.Step();
  MeasureSubmission(state, match);
}
BENCHMARK(BM_WindowFrameWithConfetti)->Args({1080, 1920, 1})->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_WindowFrameSubmission)
    ->Args({1080, 1920, 1})
    ->Args({1080, 1920, 0})
    ->Args({540, 960, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
