#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace app {

// Width and height of the largest 9:16 portrait window that fits in `usableWidth` x
// `usableHeight`, keeping a tenth of the height free for the window's frame.
void FitPortrait(int usableWidth, int usableHeight, int& width, int& height);

// The game's window with its GL context: OpenGL ES 3.0 where the system offers it (through EGL
// on desktops with Mesa), else desktop OpenGL 3.3 core; 4x multisampling where offered; vsync
// where allowed. Resizable and high-DPI: draw in DrawableSize pixels, not window units.
class GlWindow {
 public:
  struct Options {
    // 0 x 0: a portrait 9:16 window as large as fits the display's usable area.
    int width = 0;
    int height = 0;
    std::string title;
    // False skips OpenGL ES and asks for desktop OpenGL at once.
    bool tryEs = true;
    // False asks for no multisampling (a cheaper frame on a slow GPU).
    bool multisample = true;
  };

  // Null, with `error` set to one short line, when there is no display to open a window on or
  // no context of either kind can be made. SDL's unseen drivers count as no display unless
  // SDL_VIDEODRIVER names one (SDL_VIDEODRIVER=offscreen draws with no screen at all).
  static std::unique_ptr<GlWindow> Open(const Options& options, std::string& error);
  ~GlWindow();
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  SDL_Window* sdl() const { return window_; }
  // The size in drawable pixels, which on a high-DPI screen is larger than the window's size.
  void DrawableSize(int& width, int& height) const;
  void Swap();
  // "OpenGL ES 3.0" or "OpenGL 3.3 core".
  const std::string& contextKind() const { return contextKind_; }
  bool isEs() const { return es_; }
  // Samples per pixel of the window's framebuffer: 4, or 0 without multisampling.
  int multisamples() const { return samples_; }
  // Whether the swap waits for the display, and the display's refresh rate (60 when unknown).
  bool vsync() const { return vsync_; }
  double refreshRate() const;
  // For Renderer::Create: SDL_GL_GetProcAddress.
  static void* GetProcAddress(const char* name);

 private:
  GlWindow() = default;

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  bool es_ = false;
  int samples_ = 0;
  bool vsync_ = false;
  bool videoStarted_ = false;
  std::string contextKind_;
};

}  // namespace app
