#include "app/gl_window.h"

#include <SDL.h>

#include <algorithm>
#include <array>

namespace app {
namespace {

struct ContextAsk {
  bool es;
  int samples;
};

// The kinds of context tried, best first.
constexpr std::array<ContextAsk, 4> kAsks{{{true, 4}, {true, 0}, {false, 4}, {false, 0}}};

void SetAttributes(const ContextAsk& ask) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                      ask.es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, ask.es ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, ask.samples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, ask.samples);
}

void ChooseSize(const GlWindow::Options& options, int& width, int& height) {
  width = options.width;
  height = options.height;
  if (width > 0 && height > 0) return;
  SDL_Rect usable{0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
    usable = {0, 0, 720, 1400};
  }
  FitPortrait(usable.w, usable.h, width, height);
}

}  // namespace

void FitPortrait(int usableWidth, int usableHeight, int& width, int& height) {
  height = std::max(usableHeight - usableHeight / 10, 16);
  width = height * 9 / 16;
  if (width > usableWidth) {
    width = std::max(usableWidth, 9);
    height = width * 16 / 9;
  }
}

std::unique_ptr<GlWindow> GlWindow::Open(const Options& options, std::string& error) {
  // Mesa offers OpenGL ES on desktops through EGL; without this hint SDL would ask GLX, which
  // may not offer an ES context.
  SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
#if defined(__linux__) && !defined(__ANDROID__)
  // Neither an X display nor a Wayland one, and no driver asked for: nothing to probe, and the
  // probing would print the window system's own complaints.
  if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY") && !(asked && *asked)) {
    error = "no display to open a window on";
    return nullptr;
  }
#endif
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no display to open a window on (") + SDL_GetError() + ")";
    return nullptr;
  }
  // With no display SDL falls back on drivers that show nothing; those only when asked for.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
      !(asked && *asked)) {
    error = std::string("no display to open a window on (only SDL's ") + driver + " driver";
    if (const char* why = SDL_GetError(); why && *why) error.append(": ").append(why);
    error += ")";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  std::unique_ptr<GlWindow> window(new GlWindow());
  window->videoStarted_ = true;

  int width = 0;
  int height = 0;
  ChooseSize(options, width, height);
  std::string failure;
  for (const ContextAsk& ask : kAsks) {
    if ((ask.es && !options.tryEs) || (ask.samples > 0 && !options.multisample)) continue;
    SetAttributes(ask);
    SDL_Window* sdl = SDL_CreateWindow(
        options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!sdl) {
      failure = SDL_GetError();
      continue;
    }
    SDL_GLContext context = SDL_GL_CreateContext(sdl);
    if (!context) {
      failure = SDL_GetError();
      // Each kind of context may need its own GL library and window visual.
      SDL_DestroyWindow(sdl);
      continue;
    }
    window->window_ = sdl;
    window->context_ = context;
    window->es_ = ask.es;
    window->contextKind_ = ask.es ? "OpenGL ES 3.0" : "OpenGL 3.3 core";
    int samples = 0;
    if (SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samples) != 0) samples = ask.samples;
    window->samples_ = samples;
    // Vsync where the system allows it; without it the main loop holds frames to the refresh.
    window->vsync_ = SDL_GL_SetSwapInterval(1) == 0 && SDL_GL_GetSwapInterval() != 0;
    return window;
  }
  error = "cannot make a GL context for the window (" + failure + ")";
  return nullptr;
}

GlWindow::~GlWindow() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GlWindow::DrawableSize(int& width, int& height) const {
  SDL_GL_GetDrawableSize(window_, &width, &height);
}

double GlWindow::refreshRate() const {
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) {
    return 60.0;
  }
  return static_cast<double>(mode.refresh_rate);
}

void GlWindow::Swap() {
  SDL_GL_SwapWindow(window_);
}

void* GlWindow::GetProcAddress(const char* name) {
  return SDL_GL_GetProcAddress(name);
}

}  // namespace app
