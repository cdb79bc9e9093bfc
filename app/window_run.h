#pragma once

#include <filesystem>

struct AppOptions;
namespace app {
class GlWindow;
}

namespace engine {
class Engine;
class Renderer;
}  // namespace engine

// The window's main loop: events in, a frame when something moves (or an event asks for one),
// sleep in the event wait otherwise, the screenshot and the timed end of the command line. No GL
// call while the app is in the background. Returns the exit status.
int RunWindow(engine::Engine& engine, const AppOptions& options, app::GlWindow& window,
              engine::Renderer& renderer);
