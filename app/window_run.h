#pragma once

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>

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
// call while the app is in the background. `stop` set (by a signal) ends it within a second, as
// closing the window does. `presented`, if set, is called after each frame's swap, and its true
// ends the run there. Returns the exit status.
int RunWindow(engine::Engine& engine, const AppOptions& options, app::GlWindow& window,
              engine::Renderer& renderer, const volatile std::sig_atomic_t& stop,
              const std::function<bool()>& presented = {});

// The system's language as a locale: on a desktop the environment's ("de_DE.UTF-8"), in a browser
// the page's first language ("pt-BR"). Empty when nothing says.
std::string SystemLocale();
