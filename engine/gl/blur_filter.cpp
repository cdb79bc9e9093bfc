#include "engine/gl/blur_filter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/gl/shader_sources.h"

namespace engine::gl {
namespace {

// Desktop GL names the default framebuffer's back buffer so; OpenGL ES calls it GL_BACK.
constexpr GLenum kBackLeft = 0x0402;
constexpr int kMaxIterations = 4;
// Taps more than this many pixels apart would show as copies of the picture.
constexpr float kWidestTapSpacing = 1.5f;

}  // namespace

BlurFilter::~BlurFilter() {
  Delete(resolved_);
  Delete(copy_);
  Delete(ping_);
  if (emptyArray_) gl_.DeleteVertexArrays(1, &emptyArray_);
  if (program_) gl_.DeleteProgram(program_);
}

bool BlurFilter::Init(std::string& error) {
  program_ = BuildProgram(gl_, BlurShader(), es_, error);
  if (program_ == 0) return false;
  step_ = gl_.GetUniformLocation(program_, "u_step");
  gl_.UseProgram(program_);
  gl_.Uniform1i(gl_.GetUniformLocation(program_, "u_source"), 0);
  gl_.GenVertexArrays(1, &emptyArray_);
  return true;
}

void BlurFilter::Delete(Target& target) {
  if (target.framebuffer) gl_.DeleteFramebuffers(1, &target.framebuffer);
  if (target.texture) gl_.DeleteTextures(1, &target.texture);
  target = {};
}

void BlurFilter::Fit(Target& target, int width, int height, GLenum format) {
  if (target.texture && target.width == width && target.height == height) return;
  if (!target.texture) {
    gl_.GenTextures(1, &target.texture);
    gl_.GenFramebuffers(1, &target.framebuffer);
  }
  gl_.BindTexture(GL_TEXTURE_2D, target.texture);
  const bool rgba = format == GL_RGBA8;
  gl_.TexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), width, height, 0,
                 rgba ? GL_RGBA : GL_RGB,
                 format == GL_RGB565 ? GL_UNSIGNED_SHORT_5_6_5 : GL_UNSIGNED_BYTE, nullptr);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  gl_.BindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
  gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.texture, 0);
  target.width = width;
  target.height = height;
  if (const GLenum status = gl_.CheckFramebufferStatus(GL_FRAMEBUFFER);
      status != GL_FRAMEBUFFER_COMPLETE && !warned_) {
    // The translucent images then show whatever the copy holds; the rest draws on.
    Log::Warning("the blur cannot draw into its copy of the screen (framebuffer status ", status,
                 ")");
    warned_ = true;
  }
}

GLenum BlurFilter::ScreenFormat() {
  if (screenFormat_) return screenFormat_;
  gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
  const GLenum back = es_ ? GL_BACK : kBackLeft;
  GLint red = 8;
  GLint alpha = 0;
  gl_.GetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, back, GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE,
                                          &red);
  gl_.GetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, back,
                                          GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alpha);
  screenFormat_ = red == 5 ? GL_RGB565 : alpha > 0 ? GL_RGBA8 : GL_RGB8;
  return screenFormat_;
}

void BlurFilter::Pass(const Target& from, const Target& to, float stepX, float stepY) {
  gl_.BindFramebuffer(GL_FRAMEBUFFER, to.framebuffer);
  gl_.BindTexture(GL_TEXTURE_2D, from.texture);
  gl_.Uniform2f(step_, stepX / static_cast<float>(from.width),
                stepY / static_cast<float>(from.height));
  gl_.DrawArrays(GL_TRIANGLES, 0, 3);
}

void BlurFilter::Run(int width, int height, int downsample, float radius) {
  const int d = std::max(downsample, 1);
  const int copyWidth = std::max(width / d, 1);
  const int copyHeight = std::max(height / d, 1);
  if (samples_ < 0) {
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl_.GetIntegerv(GL_SAMPLES, &samples_);
  }
  gl_.Disable(GL_SCISSOR_TEST);
  gl_.Disable(GL_BLEND);
  gl_.Disable(GL_DEPTH_TEST);
  gl_.Disable(GL_CULL_FACE);
  gl_.ActiveTexture(GL_TEXTURE0);
  Fit(copy_, copyWidth, copyHeight, GL_RGBA8);
  Fit(ping_, copyWidth, copyHeight, GL_RGBA8);

  GLuint source = 0;
  if (samples_ > 0) {
    Fit(resolved_, width, height, ScreenFormat());
    gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_.framebuffer);
    gl_.BlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    source = resolved_.framebuffer;
  }
  gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, source);
  gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, copy_.framebuffer);
  gl_.BlitFramebuffer(0, 0, width, height, 0, 0, copyWidth, copyHeight, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);

  const float sigma = std::clamp(radius, 0.0f, 1e4f) / 3.0f;
  if (!(sigma > 0.0f)) return;
  // Gaussians add up by their variances: n passes of sigma / sqrt(n) make one of sigma.
  const float spread = sigma / (2.0f * kWidestTapSpacing);
  const int iterations =
      std::clamp(static_cast<int>(std::ceil(spread * spread)), 1, kMaxIterations);
  // Two taps to a standard deviation.
  const float spacing = sigma / std::sqrt(static_cast<float>(iterations)) / 2.0f;
  gl_.Viewport(0, 0, copyWidth, copyHeight);
  gl_.UseProgram(program_);
  gl_.BindVertexArray(emptyArray_);
  for (int i = 0; i < iterations; ++i) {
    Pass(copy_, ping_, spacing, 0.0f);
    Pass(ping_, copy_, 0.0f, spacing);
  }
  gl_.BindVertexArray(0);
}

}  // namespace engine::gl
