/*
 * Makes a framebuffer with colour and depth textures, and reads pixels back as rows from the top.
 * Make comes first, then the drawing, then Read, which uses the size that Make stored.
 * ReadBoundFramebuffer does the reading for whichever framebuffer is bound, so it also serves
 * callers without an OffscreenTarget.
 */
#include "engine/gl/offscreen_target.h"

#include <algorithm>
#include <cstddef>

namespace engine::gl {

OffscreenTarget::~OffscreenTarget() {
  // Ids are 0 if Make refused the size. After an incomplete framebuffer they are set, and the
  // objects are deleted here.
  if (framebuffer_) gl_.DeleteFramebuffers(1, &framebuffer_);
  if (colour_) gl_.DeleteTextures(1, &colour_);
  if (depth_) gl_.DeleteTextures(1, &depth_);
}

bool OffscreenTarget::Make(int width, int height, std::string& error) {
  GLint largest = 0;
  gl_.GetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
  // Checked before any GL object is made. With a limit of 4096, a width of 4096 passes and 4097
  // fails.
  if (width < 1 || height < 1 || width > largest || height > largest) {
    error = "an offscreen picture of " + std::to_string(width) + " x " + std::to_string(height) +
            " pixels is outside the context's 1 to " + std::to_string(largest);
    return false;
  }
  width_ = width;
  height_ = height;
  gl_.GenFramebuffers(1, &framebuffer_);
  gl_.GenTextures(1, &colour_);
  gl_.GenTextures(1, &depth_);
  gl_.ActiveTexture(GL_TEXTURE0);
  for (const GLuint texture : {colour_, depth_}) {
    gl_.BindTexture(GL_TEXTURE_2D, texture);
    // The default minifying filter needs mipmaps, which are not made here, so the textures would
    // be incomplete for sampling without this.
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (texture == colour_) {
      gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
    } else {
      // ES 3.0 accepts only certain format and type pairs for a sized format, and unsigned int is
      // valid for 24-bit depth. The null data reserves storage without filling it.
      gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
    }
  }
  gl_.BindTexture(GL_TEXTURE_2D, 0);
  gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
  gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
  if (const GLenum status = gl_.CheckFramebufferStatus(GL_FRAMEBUFFER);
      status != GL_FRAMEBUFFER_COMPLETE) {
    error = "the offscreen framebuffer is not complete (status " + std::to_string(status) + ")";
    return false;
  }
  return true;
}

Pixels OffscreenTarget::Read() {
  // Another framebuffer may have been bound since Make. This one stays bound afterwards.
  gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  return ReadBoundFramebuffer(gl_, width_, height_);
}

Pixels ReadBoundFramebuffer(const Functions& gl, int width, int height) {
  Pixels pixels;
  pixels.width = width;
  pixels.height = height;
  const std::size_t row = static_cast<std::size_t>(width) * 4u;
  pixels.rgba.resize(row * static_cast<std::size_t>(height));
  // Also keeps a height of 0 from wrapping round in the height - 1 below.
  if (pixels.rgba.empty()) return pixels;
  // Packs the rows tightly, as the buffer is sized. Under an alignment of 8, a 3-pixel row of 12
  // bytes would take 16 and the read would run past the end.
  gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.rgba.data());
  // GL counts rows from the bottom.
  for (std::size_t top = 0, bottom = static_cast<std::size_t>(height) - 1; top < bottom;
       ++top, --bottom) {
    // Swaps rows in pairs from the outside in: with 5 rows, 0 and 4, then 1 and 3, while row 2
    // stays.
    std::swap_ranges(pixels.rgba.begin() + static_cast<std::ptrdiff_t>(top * row),
                     pixels.rgba.begin() + static_cast<std::ptrdiff_t>((top + 1) * row),
                     pixels.rgba.begin() + static_cast<std::ptrdiff_t>(bottom * row));
  }
  return pixels;
}

}  // namespace engine::gl
