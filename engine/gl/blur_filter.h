#pragma once

#include <string>

#include "engine/gl/gl_functions.h"

namespace engine::gl {

// The blurred copy of what the screen shows, for the interface's translucent images.
//
// The default framebuffer is copied at 1 / downsample of its size (through a single-sampled
// copy at full size first when it is multisampled, since a multisampled picture can only be
// resolved at its own size) and blurred by a separable gaussian: a horizontal and a vertical
// pass of 13 taps, repeated up to four times for wide radii so the taps stay about a pixel
// apart. Its textures are made at the first Run and follow the screen's size.
class BlurFilter {
 public:
  BlurFilter(const Functions& gl, bool es) : gl_(gl), es_(es) {}
  ~BlurFilter();
  BlurFilter(const BlurFilter&) = delete;
  BlurFilter& operator=(const BlurFilter&) = delete;

  // False, with `error`, when its shader does not build.
  bool Init(std::string& error);
  // Blurs what the default framebuffer (width x height) holds now. `radius` is in pixels of the
  // copy; it reaches three standard deviations. Leaves its own framebuffer bound.
  void Run(int width, int height, int downsample, float radius);
  // The blurred copy, covering the whole screen.
  GLuint texture() const { return copy_.texture; }

 private:
  struct Target {
    GLuint texture = 0;
    GLuint framebuffer = 0;
    int width = 0;
    int height = 0;
  };
  void Fit(Target& target, int width, int height, GLenum format);
  void Delete(Target& target);
  void Pass(const Target& from, const Target& to, float stepX, float stepY);
  // The format a single-sampled copy of the default framebuffer must have to take its resolve.
  GLenum ScreenFormat();

  Functions gl_;
  bool es_;
  GLuint program_ = 0;
  GLint step_ = -1;
  GLuint emptyArray_ = 0;  // core contexts draw only with a vertex array bound
  int samples_ = -1;       // of the default framebuffer; asked once
  GLenum screenFormat_ = 0;
  Target resolved_;
  Target copy_;
  Target ping_;
  bool warned_ = false;  // an unusable copy is told once
};

}  // namespace engine::gl
