#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/gl/draw_list.h"
#include "engine/gl/gl_functions.h"
#include "engine/gl/shader_program.h"
#include "engine/gl/shape_meshes.h"
#include "engine/render/renderer.h"

namespace engine {
class Camera;
class RenderWorld;
}  // namespace engine

namespace engine::gl {

// The renderer on an OpenGL ES 3.0 or desktop 3.3 core context. Every GL object it makes is
// deleted with it, so destroy it while its context is still current.
class GlRenderer final : public Renderer {
 public:
  // Null, with `error`, when the context lacks a function or a shader fails.
  static std::unique_ptr<GlRenderer> Make(void* (*getProc)(const char*), bool es,
                                          std::string& error);
  ~GlRenderer() override;
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  void Draw(Engine& engine, int width, int height) override;
  Pixels ReadPixels() override;
  Pixels DrawOffscreen(Engine& engine, const Camera& camera, int width, int height) override;
  void AddPass(int afterDepth, RenderPass& pass) override;
  void RemovePass(RenderPass& pass) override;
  void SetSpriteTextures(SpriteTextures* textures) override { textures_ = textures; }
  void SetLighting(const Lighting& lighting) override { lighting_ = lighting; }

  // The context's functions and kind, for the passes that draw with it.
  const Functions& functions() const { return gl_; }
  bool es() const { return es_; }

  FrameStats lastFrame() const override { return last_; }

 private:
  struct GpuMesh {
    GLuint vertexArray = 0;
    GLuint vertices = 0;
    GLuint indices = 0;
    GLsizei indexCount = 0;
  };
  struct Shader {
    GLuint program = 0;
    GLint viewProjection = -1;
    GLint keyDirection = -1;
    GLint keyColor = -1;
    GLint skyColor = -1;
    GLint groundColor = -1;
    GLint texture = -1;
  };
  struct PassEntry {
    int afterDepth = 0;
    RenderPass* pass = nullptr;
  };
  // The GL state the batches change, so each call is made only when it changes something.
  struct State {
    int program = -1;
    int blended = -1;
    int cull = -1;
    int frontCw = -1;
    int decal = -1;
    std::int64_t texture = -1;
  };

  GlRenderer(const Functions& gl, bool es) : gl_(gl), es_(es) {}
  bool Init(std::string& error);
  bool MakeShader(const ShaderSource& source, Shader& shader, std::string& error);
  void MakeMesh(int index);
  void DrawCamera(const RenderWorld& world, const Camera& camera);
  void DrawBatch(const Batch& batch, State& state);
  void Upload(std::span<const Instance> instances);
  // Runs the passes from `next` on that come before a camera of `beforeDepth` (all when null).
  void RunPasses(Engine& engine, std::size_t& next, const int* beforeDepth);

  Functions gl_;
  bool es_;
  Shader lit_;
  Shader sprite_;
  std::array<GpuMesh, kMeshCount> meshes_{};
  GLuint instanceBuffer_ = 0;
  std::size_t instanceCapacity_ = 0;  // bytes
  GLuint whiteTexture_ = 0;
  // How far a decal is drawn in front of the face it lies on, in polygon offset units.
  float decalUnits_ = -2.0f;

  Lighting lighting_;
  SpriteTextures* textures_ = nullptr;
  std::vector<PassEntry> passes_;
  DrawList list_;
  std::vector<const Camera*> cameras_;
  int width_ = 0;
  int height_ = 0;
  // Where DrawCamera draws: 0 for the screen, else an offscreen picture's framebuffer.
  GLuint target_ = 0;
  FrameStats last_;
};

}  // namespace engine::gl
