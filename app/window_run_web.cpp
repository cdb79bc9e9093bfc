// The main loop in a browser. The page's animation frames run it (emscripten_set_main_loop), a
// frame only when something moves, as on the desktop; at rest the loop is paused, and an event or
// a timer for the next timed change starts it again. The page hidden is the app in the
// background: the game pauses and saves at once, and no frame is drawn until it shows again.
// RunWindow does not return here: main's objects live on under the browser's loop.
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>

#include "app/app_options.h"
#include "app/frame_pacing.h"
#include "app/gl_window.h"
#include "app/sdl_input.h"
#include "app/web_test_hook.h"
#include "app/window_run.h"
#include "engine/core/engine.h"
#include "engine/render/renderer.h"

namespace {

// The browser's first language, as a tag ("pt-BR"), written into `out` (cut to `size` bytes).
EM_JS(void, BrowserLanguage, (char* out, int size), {
  const tag = (navigator.languages && navigator.languages[0]) || navigator.language || "";
  stringToUTF8(tag, out, size);
});

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

WindowMetrics MetricsOf(app::GlWindow& window) {
  WindowMetrics m;
  SDL_GetWindowSize(window.sdl(), &m.windowWidth, &m.windowHeight);
  window.DrawableSize(m.drawableWidth, m.drawableHeight);
  return m;
}

struct WebLoop {
  WebLoop(engine::Engine& e, const AppOptions& o, app::GlWindow& w, engine::Renderer& r,
          const std::function<bool()>& p)
      : engine(e), options(o), window(w), renderer(r), presented(p), input(e), schedule(o) {}

  engine::Engine& engine;
  const AppOptions& options;
  app::GlWindow& window;
  engine::Renderer& renderer;
  std::function<bool()> presented;
  SdlInput input;
  FramePacer pacer;
  RunSchedule schedule;
  WindowMetrics metrics;
  Clock::time_point last = Clock::now();
  double start = 0.0;
  bool woken = false;    // an event asked for a frame that has not run yet
  bool timed = false;    // the last frame left a timed change to wake for
  bool resting = false;  // the browser's loop is paused
  bool ended = false;
  double timerAt = FramePacer::kNever;  // the earliest wake timer pending, in loop seconds
};

// A timer set for one wake; one found stale (a later one) just runs a step that rests again.
struct PendingWake {
  WebLoop* loop;
  double at;
};

double Now() {
  return Seconds(Clock::now().time_since_epoch());
}

void WakeUp(WebLoop& loop) {
  if (!loop.resting || loop.ended) return;
  loop.resting = false;
  emscripten_resume_main_loop();
}

void OnTimer(void* arg) {
  PendingWake* wake = static_cast<PendingWake*>(arg);
  WebLoop& loop = *wake->loop;
  if (loop.timerAt == wake->at) loop.timerAt = FramePacer::kNever;
  delete wake;
  WakeUp(loop);
}

// Stops the browser's loop until an event or, when the game waits for a timed change, a timer.
void Rest(WebLoop& loop, int milliseconds) {
  web_test_hook::CountRest();
  if (!loop.resting) {
    emscripten_pause_main_loop();
    loop.resting = true;
  }
  if (!loop.timed || loop.input.inBackground()) return;
  const double at = Now() + milliseconds / 1000.0;
  if (loop.timerAt <= at) return;  // an earlier timer wakes the loop first
  loop.timerAt = at;
  emscripten_async_call(OnTimer, new PendingWake{&loop, at}, milliseconds);
}

void End(WebLoop& loop) {
  loop.ended = true;
  emscripten_cancel_main_loop();
}

void RunStep(WebLoop& loop) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    loop.woken = loop.input.Handle(event, loop.metrics) || loop.woken;
  }
  if (loop.input.quitRequested() || loop.engine.quitRequested()) return End(loop);
  if (loop.input.TakeResized()) {
    loop.metrics = MetricsOf(loop.window);
    loop.engine.SetScreenSize(loop.metrics.drawableWidth, loop.metrics.drawableHeight);
  }
  loop.pacer.SetInBackground(loop.input.inBackground());
  const double elapsed = Seconds(Clock::now() - loop.last);
  if (!loop.pacer.FrameDue(elapsed, loop.woken)) {
    return Rest(loop, loop.pacer.WaitMilliseconds(elapsed, loop.woken));
  }
  loop.woken = false;
  loop.last = Clock::now();
  loop.engine.Tick(loop.pacer.FrameDelta(elapsed));
  loop.renderer.Draw(loop.engine, loop.metrics.drawableWidth, loop.metrics.drawableHeight);
  web_test_hook::CountFrame();
  const double time = loop.engine.clock().time - loop.start;
  // The browser shows the frame when this step returns; the swap only ends it for SDL.
  loop.window.Swap();
  if (loop.schedule.QuitDue(time) || (loop.presented && loop.presented())) return End(loop);
  const double wake = std::min(loop.engine.NextWake(), loop.schedule.NextWake(time));
  loop.timed = std::isfinite(wake);
  loop.pacer.FrameDone(loop.engine.NeedsFrame(), wake);
}

void Step(void* arg) {
  WebLoop& loop = *static_cast<WebLoop*>(arg);
  if (loop.ended) return;
  try {
    RunStep(loop);
  } catch (const std::exception& e) {
    // As the desktop's main would: one line, and the game stops.
    std::fprintf(stderr, "tiletable: %s\n", e.what());
    End(loop);
  }
}

int WakeOnEvent(void* arg, SDL_Event*) {
  WakeUp(*static_cast<WebLoop*>(arg));
  return 0;
}

// The page hidden or shown, as a phone's app going to the background and back. A hidden page
// gets no animation frames, so the step that pauses and saves runs here, at once.
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* change, void* arg) {
  WebLoop& loop = *static_cast<WebLoop*>(arg);
  SDL_Event event{};
  event.type = change->hidden ? SDL_APP_DIDENTERBACKGROUND : SDL_APP_DIDENTERFOREGROUND;
  SDL_PushEvent(&event);
  if (change->hidden) Step(&loop);
  return EM_FALSE;
}

}  // namespace

int RunWindow(engine::Engine& engine, const AppOptions& options, app::GlWindow& window,
              engine::Renderer& renderer, const volatile std::sig_atomic_t&,
              const std::function<bool()>& presented) {
  // Kept for as long as the page: the browser calls the loop after this returns to it.
  WebLoop* loop = new WebLoop(engine, options, window, renderer, presented);
  loop->metrics = MetricsOf(window);
  engine.SetScreenSize(loop->metrics.drawableWidth, loop->metrics.drawableHeight);
  loop->start = engine.clock().time;
  SDL_AddEventWatch(WakeOnEvent, loop);
  emscripten_set_visibilitychange_callback(loop, EM_FALSE, OnVisibility);
  // The browser's frames pace the loop (0: each animation frame); it takes over from here.
  emscripten_set_main_loop_arg(Step, loop, 0, EM_TRUE);
  return 0;
}

std::string SystemLocale() {
  char tag[64] = {};
  BrowserLanguage(tag, static_cast<int>(sizeof tag));
  return tag;
}
