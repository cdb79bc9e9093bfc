#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/loaded_libraries.h"
#include "engine/render/png.h"
#include "tests/window/shared_window.h"

namespace window_test {
namespace {

SharedWindow* shared = nullptr;

// Closes the window after the last test, while the process is still whole.
class CloseWindow : public ::testing::Environment {
 public:
  void TearDown() override {
    if (!shared) return;
    app::KeepLoadedLibraries();
    shared->renderer.reset();  // its GL objects go while the context is current
    shared->window.reset();
    delete shared;
    shared = nullptr;
  }
};

}  // namespace

bool DesktopGlOnly() {
  const char* asked = std::getenv("TILETABLE_WINDOW_TEST_GL");
  return asked && std::string_view(asked) == "desktop";
}

SharedWindow& Shared() {
  if (shared) return *shared;
  std::string error;
  app::GlWindow::Options options{kWidth, kHeight, "Tiletable window tests"};
  options.tryEs = !DesktopGlOnly();
  auto window = app::GlWindow::Open(options, error);
  if (!window) throw std::runtime_error("no window: " + error);
  auto renderer = engine::Renderer::Create(&app::GlWindow::GetProcAddress, window->isEs(), error);
  if (!renderer) throw std::runtime_error("no renderer: " + error);
  shared = new SharedWindow{std::move(window), std::move(renderer)};
  return *shared;
}

std::filesystem::path OutputFolder() {
  return TILETABLE_WINDOW_TEST_OUTPUT;
}

engine::Pixels DrawAndKeep(engine::Engine& engine, int width, int height, const std::string& file) {
  engine::Renderer& renderer = *Shared().renderer;
  renderer.Draw(engine, width, height);
  engine::Pixels pixels = renderer.ReadPixels();
  std::string error;
  EXPECT_TRUE(engine::WritePng(OutputFolder() / file, pixels, error)) << error;
  return pixels;
}

}  // namespace window_test

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new window_test::CloseWindow);
  return RUN_ALL_TESTS();
}
