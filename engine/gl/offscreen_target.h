#pragma once

#include <string>

#include "engine/gl/gl_functions.h"
#include "engine/render/pixels.h"

namespace engine::gl {

// A picture drawn away from the screen: an RGBA8 colour texture and a 24-bit depth texture on a
// framebuffer of their own, made for one draw and deleted with the object (while the context
// is current).
class OffscreenTarget {
 public:
  explicit OffscreenTarget(const Functions& gl) : gl_(gl) {}
  ~OffscreenTarget();
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;

  // False, with `error`, when the size is out of the context's range or the framebuffer is not
  // complete. Leaves the target's framebuffer bound.
  bool Make(int width, int height, std::string& error);
  GLuint framebuffer() const { return framebuffer_; }
  // What the framebuffer holds, rows from the top.
  Pixels Read();

 private:
  Functions gl_;
  GLuint framebuffer_ = 0;
  GLuint colour_ = 0;
  GLuint depth_ = 0;
  int width_ = 0;
  int height_ = 0;
};

// Reads `width` x `height` pixels of the bound framebuffer, turned so the rows run from the top.
Pixels ReadBoundFramebuffer(const Functions& gl, int width, int height);

}  // namespace engine::gl
