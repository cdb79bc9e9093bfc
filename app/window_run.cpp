#include "app/window_run.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "app/app_options.h"
#include "app/frame_pacing.h"
#include "app/gl_window.h"
#include "app/sdl_input.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/renderer.h"

namespace {

using Clock = std::chrono::steady_clock;

WindowMetrics MetricsOf(app::GlWindow& window) {
  WindowMetrics m;
  SDL_GetWindowSize(window.sdl(), &m.windowWidth, &m.windowHeight);
  window.DrawableSize(m.drawableWidth, m.drawableHeight);
  return m;
}

bool Screenshot(engine::Renderer& renderer, const std::filesystem::path& file) {
  std::string error;
  if (!engine::WritePng(file, renderer.ReadPixels(), error)) {
    std::fprintf(stderr, "tiletable: the screenshot %s was not written: %s\n", file.c_str(),
                 error.c_str());
    return false;
  }
  engine::Log::Info("screenshot written to ", file.string());
  return true;
}

}  // namespace

int RunWindow(engine::Engine& engine, const AppOptions& options, app::GlWindow& window,
              engine::Renderer& renderer, const volatile std::sig_atomic_t& stop,
              const std::function<bool()>& presented) {
  SdlInput input(engine);
  FramePacer pacer;
  // Where the swap does not wait for the display, the loop holds frames to its refresh.
  if (!window.vsync()) pacer.SetShortestFrame(1.0 / window.refreshRate());
  RunSchedule schedule(options);
  WindowMetrics metrics = MetricsOf(window);
  engine.SetScreenSize(metrics.drawableWidth, metrics.drawableHeight);
  Clock::time_point last = Clock::now();
  const double start = engine.clock().time;
  int status = 0;
  bool woken = false;  // an event asked for a frame that has not run yet
  for (;;) {
    const double since = std::chrono::duration<double>(Clock::now() - last).count();
    SDL_Event event;
    const int wait = pacer.WaitMilliseconds(since, woken);
    bool got = wait > 0 ? SDL_WaitEventTimeout(&event, wait) != 0 : SDL_PollEvent(&event) != 0;
    while (got) {
      woken = input.Handle(event, metrics) || woken;
      got = SDL_PollEvent(&event) != 0;
    }
    if (input.quitRequested() || engine.quitRequested() || stop) break;
    if (input.TakeResized()) {
      metrics = MetricsOf(window);
      engine.SetScreenSize(metrics.drawableWidth, metrics.drawableHeight);
    }
    pacer.SetInBackground(input.inBackground());
    const double elapsed = std::chrono::duration<double>(Clock::now() - last).count();
    if (!pacer.FrameDue(elapsed, woken)) continue;
    woken = false;
    last = Clock::now();
    engine.Tick(pacer.FrameDelta(elapsed));
    renderer.Draw(engine, metrics.drawableWidth, metrics.drawableHeight);
    const double time = engine.clock().time - start;
    if (schedule.ScreenshotDue(time)) {
      if (!Screenshot(renderer, options.screenshot)) status = 1;
      schedule.ScreenshotTaken();
    }
    window.Swap();
    if (schedule.QuitDue(time) || (presented && presented())) break;
    pacer.FrameDone(engine.NeedsFrame(), std::min(engine.NextWake(), schedule.NextWake(time)));
  }
  return status;
}

std::string SystemLocale() {
  // As the C library picks the language of its messages: LC_ALL over LC_MESSAGES over LANG, the
  // first that is set and not empty.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return value;
  }
  return {};
}
