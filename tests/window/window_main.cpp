#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tests/window/shared_window.h"

namespace window_test {
namespace {

SharedWindow* shared = nullptr;

// Keeps every library loaded so far until the process ends. The GL driver and the libraries
// under it keep some memory to the end; a library that was unloaded can no longer be named in
// a leak report, and then the leak checker's suppressions (tests/lsan.supp) cannot match it.
void PinLoadedLibraries() {
  std::vector<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* out) {
        if (info->dlpi_name && info->dlpi_name[0] != '\0') {
          static_cast<std::vector<std::string>*>(out)->emplace_back(info->dlpi_name);
        }
        return 0;
      },
      &names);
  for (const std::string& name : names)
    dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

// Closes the window after the last test, while the process is still whole.
class CloseWindow : public ::testing::Environment {
 public:
  void TearDown() override {
    if (!shared) return;
    PinLoadedLibraries();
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

}  // namespace window_test

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new window_test::CloseWindow);
  return RUN_ALL_TESTS();
}
