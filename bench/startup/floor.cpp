// The floor of start-up: a bare SDL2 window with an OpenGL ES 3.0 context, made as the game's
// window is (the same hint, attributes, flags and size), that clears and swaps one frame. It
// prints the seconds from the program's start to that first presented frame and its peak
// memory, in the lines the game's --startup-report prints, and exits.
#include <SDL.h>

#include <cstdio>

#include "app/gl_window.h"
#include "app/startup_clock.h"

namespace {

using ClearColorFn = void (*)(float, float, float, float);
using ClearFn = void (*)(unsigned);
constexpr unsigned kColorAndDepth = 0x00004000 | 0x00000100;

int Fail(const char* what) {
  std::fprintf(stderr, "floor: %s: %s\n", what, SDL_GetError());
  return 1;
}

}  // namespace

int main(int, char**) {
  SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Fail("no video");
  SDL_Rect usable{0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
    usable = {0, 0, 720, 1400};
  }
  int width = 0;
  int height = 0;
  app::FitPortrait(usable.w, usable.h, width, height);
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 4);
  SDL_Window* window =
      SDL_CreateWindow("Floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                       SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) return Fail("no window");
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) return Fail("no OpenGL ES 3.0 context with 4x multisampling");
  SDL_GL_SetSwapInterval(1);
  const double windowSeconds = app::SecondsSinceProgramStart();
  const long windowKibibytes = app::PeakResidentKibibytes();
  auto clearColor = reinterpret_cast<ClearColorFn>(SDL_GL_GetProcAddress("glClearColor"));
  auto clear = reinterpret_cast<ClearFn>(SDL_GL_GetProcAddress("glClear"));
  if (!clearColor || !clear) return Fail("no glClear");
  // Events first, as the game's loop looks at them before its first frame.
  for (SDL_Event event; SDL_PollEvent(&event);) {
  }
  clearColor(0.1f, 0.2f, 0.3f, 1.0f);
  clear(kColorAndDepth);
  SDL_GL_SwapWindow(window);
  const double seconds = app::SecondsSinceProgramStart();
  std::printf("startup.first_frame_ms %.1f\n", seconds * 1000.0);
  std::printf("startup.first_frame_wall %.6f\n", app::ProgramStartWallSeconds() + seconds);
  std::printf("startup.peak_rss_kib %ld\n", app::PeakResidentKibibytes());
  std::printf("startup.frames 1\n");
  std::printf("startup.phase_ms %-12s %7.1f\n", "window", windowSeconds * 1000.0);
  std::printf("startup.phase_peak_kib %-12s %7ld\n", "window", windowKibibytes);
  std::printf("startup.phase_ms %-12s %7.1f\n", "first frame", (seconds - windowSeconds) * 1000.0);
  std::printf("startup.phase_peak_kib %-12s %7ld\n", "first frame", app::PeakResidentKibibytes());
  std::fflush(stdout);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
