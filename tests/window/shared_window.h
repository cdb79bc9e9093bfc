#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "app/gl_window.h"
#include "engine/render/renderer.h"

namespace window_test {

inline constexpr int kWidth = 360;
inline constexpr int kHeight = 640;

// One window and renderer for the whole run, opened at first use (so a test that needs no
// display never opens one) and closed after the last test. A test that adds passes or sprite
// textures to the renderer takes them off again.
struct SharedWindow {
  std::unique_ptr<app::GlWindow> window;
  std::unique_ptr<engine::Renderer> renderer;
};

// Fails the calling test (by throwing) when no window or renderer can be made.
SharedWindow& Shared();

// Whether this run asked for desktop OpenGL only (TILETABLE_WINDOW_TEST_GL=desktop), so the
// suite also runs on the context the window falls back on.
bool DesktopGlOnly();

// Where the tests leave the pictures they draw, for a person to look at.
std::filesystem::path OutputFolder();

// Draws the engine's frame with the shared renderer, keeps it as `file` in the output folder
// (a failed write fails the test) and returns it.
engine::Pixels DrawAndKeep(engine::Engine& engine, int width, int height, const std::string& file);

}  // namespace window_test
