// The window's main loop through a phone's life: in front, sent to the background, back, and
// closed, each as the event the window system delivers. In the background the game saves and
// makes no GL call at all.
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <string>

#include "app/app_options.h"
#include "app/window_run.h"
#include "engine/core/engine.h"
#include "engine/core/prefs.h"
#include "engine/gl/interface_drawing.h"
#include "game/scenes/game_scenes.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_folder.h"
#include "tests/window/shared_window.h"
#include "tools/sim/headless_game.h"

namespace {

void Push(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  SDL_PushEvent(&e);
}

// The real renderer, with every call counted by the phase of the app's life it came in. The
// second frame sends the app to the background; a timer brings it back, so nothing the loop
// draws is needed for that; the first frame back closes the window.
class LifeRenderer final : public engine::Renderer {
 public:
  enum Phase { kFront, kBackground, kBack, kPhases };

  explicit LifeRenderer(engine::Renderer& real, std::filesystem::path prefsFile)
      : real_(real), prefsFile_(std::move(prefsFile)) {}

  int calls[kPhases] = {};
  std::atomic<bool> savedBeforeReturn{false};

  void Draw(engine::Engine& engine, int width, int height) override {
    Count();
    real_.Draw(engine, width, height);
    if (phase_ == kFront && calls[kFront] == 2) {
      // Something worth saving, not yet on disk: the pause must write it.
      engine::Prefs::SetInt("lifecycleProbe", 7);
      phase_ = kBackground;
      Push(SDL_APP_WILLENTERBACKGROUND);
      Push(SDL_APP_DIDENTERBACKGROUND);
      timer_ = SDL_AddTimer(500, &LifeRenderer::BringBack, this);
    } else if (phase_ == kBack) {
      Push(SDL_QUIT);
    }
  }
  engine::Pixels ReadPixels() override {
    Count();
    return real_.ReadPixels();
  }
  engine::Pixels DrawOffscreen(engine::Engine& engine, const engine::Camera& camera, int width,
                               int height) override {
    Count();
    return real_.DrawOffscreen(engine, camera, width, height);
  }
  engine::FrameStats lastFrame() const override { return real_.lastFrame(); }
  void AddPass(int afterDepth, engine::RenderPass& pass) override {
    Count();
    real_.AddPass(afterDepth, pass);
  }
  void RemovePass(engine::RenderPass& pass) override {
    Count();
    real_.RemovePass(pass);
  }
  void SetSpriteTextures(engine::SpriteTextures* textures) override {
    Count();
    real_.SetSpriteTextures(textures);
  }
  void SetLighting(const engine::Lighting& lighting) override {
    Count();
    real_.SetLighting(lighting);
  }

  ~LifeRenderer() override {
    if (timer_) SDL_RemoveTimer(timer_);
    if (fallback_) SDL_RemoveTimer(fallback_);
  }

 private:
  void Count() { ++calls[phase_.load()]; }

  // On the timer's thread: what the pause left on disk, then the return to the front.
  static Uint32 BringBack(Uint32, void* self) {
    auto& r = *static_cast<LifeRenderer*>(self);
    r.savedBeforeReturn =
        support::ReadFile(r.prefsFile_).find("lifecycleProbe 7") != std::string::npos;
    r.phase_ = kBack;
    Push(SDL_APP_WILLENTERFOREGROUND);
    Push(SDL_APP_DIDENTERFOREGROUND);
    // A fallback, so a loop that never draws again still ends and the test can say so.
    r.fallback_ = SDL_AddTimer(3000, &LifeRenderer::Close, self);
    return 0;
  }
  static Uint32 Close(Uint32, void*) {
    Push(SDL_QUIT);
    return 0;
  }

  engine::Renderer& real_;
  std::filesystem::path prefsFile_;
  std::atomic<Phase> phase_{kFront};
  SDL_TimerID timer_ = 0;
  std::atomic<SDL_TimerID> fallback_{0};
};

TEST(WindowLifecycle, TheBackgroundSavesAndDrawsNothingAndTheFrontDrawsAgain) {
  window_test::SharedWindow& shared = window_test::Shared();
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_TIMER), 0) << SDL_GetError();
  support::TempFolder data;
  HeadlessSession session{TILETABLE_CONTENT_DIR, data.path()};
  engine::Engine& engine = session.engine();
  std::string error;
  const auto drawing =
      engine::InterfaceDrawing::Create(*shared.renderer, TILETABLE_CONTENT_DIR, error);
  ASSERT_TRUE(drawing) << error;
  RegisterGameScenes(session.content());
  engine.scenes().LoadNow(kFirstScene);
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

  LifeRenderer renderer(*shared.renderer, data.path() / "prefs.txt");
  const AppOptions options;
  const volatile std::sig_atomic_t stop = 0;
  EXPECT_EQ(RunWindow(engine, options, *shared.window, renderer, stop), 0);

  EXPECT_EQ(renderer.calls[LifeRenderer::kFront], 2);
  EXPECT_EQ(renderer.calls[LifeRenderer::kBackground], 0) << "GL calls in the background";
  EXPECT_TRUE(renderer.savedBeforeReturn) << "the pause did not save";
  EXPECT_GE(renderer.calls[LifeRenderer::kBack], 1) << "no frame on the return to the front";
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

}  // namespace
