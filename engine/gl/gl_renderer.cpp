/*
 * Draws the world's cameras to the screen in depth order, with the added passes run between them,
 * and can draw one camera into an offscreen picture instead. Make loads the GL functions and Init
 * builds the programs, the mesh buffers and the white texture. For each camera DrawCamera clears,
 * lets the draw list turn the world into sorted batches, uploads all their instances into one
 * shared buffer and issues one instanced call per batch. The members width_, height_ and target_
 * decide where that goes, so whoever changes them must put them back. The GL context has to be
 * current for every call, destruction included.
 */
#include "engine/gl/gl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/gl/offscreen_target.h"
#include "engine/gl/shader_sources.h"
#include "engine/math/vector.h"
#include "engine/render/camera.h"
#include "engine/render/render_world.h"

namespace engine::gl {
namespace {

// A matrix of 16 floats and three vectors of 4 make 28, or 112 bytes. Padding or a new field would
// shift what the attributes read, so the layout and the attribute count must change together.
static_assert(sizeof(Instance) == 28 * sizeof(float), "the shaders read Instance as 7 vec4s");
// Locations 0 and 1 hold the vertex position and normal, so the instance takes 2 to 8: the matrix
// columns in 2 to 5, then color, a and b.
constexpr GLuint kFirstInstanceAttribute = 2;
constexpr GLuint kInstanceAttributes = 7;
constexpr GLsizei kVertexStride = 6 * sizeof(float);

// With a buffer bound, GL takes the pointer argument of an attribute as a byte offset into that
// buffer.
const void* Offset(std::size_t bytes) {
  return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(bytes));
}

void SetColor(const Functions& gl, GLint location, Color color) {
  const float rgb[3] = {color.r, color.g, color.b};
  gl.Uniform3fv(location, 1, rgb);
}

}  // namespace

// Returns null with `error` set on any failure. When Init fails halfway, the renderer is destroyed
// here and its destructor deletes just the names that were made.
std::unique_ptr<GlRenderer> GlRenderer::Make(void* (*getProc)(const char*), bool es,
                                             std::string& error) {
  Functions gl;
  if (!getProc) {
    error = "no GL function loader";
    return nullptr;
  }
  if (!gl.Load(getProc, error)) return nullptr;
  std::unique_ptr<GlRenderer> renderer(new GlRenderer(gl, es));
  if (!renderer->Init(error)) return nullptr;
  return renderer;
}

GlRenderer::~GlRenderer() {
  for (const GpuMesh& mesh : meshes_) {
    if (mesh.vertexArray) gl_.DeleteVertexArrays(1, &mesh.vertexArray);
    if (mesh.vertices) gl_.DeleteBuffers(1, &mesh.vertices);
    if (mesh.indices) gl_.DeleteBuffers(1, &mesh.indices);
  }
  if (instanceBuffer_) gl_.DeleteBuffers(1, &instanceBuffer_);
  if (whiteTexture_) gl_.DeleteTextures(1, &whiteTexture_);
  if (lit_.program) gl_.DeleteProgram(lit_.program);
  if (sprite_.program) gl_.DeleteProgram(sprite_.program);
}

bool GlRenderer::MakeShader(const ShaderSource& source, Shader& shader, std::string& error) {
  shader.program = BuildProgram(gl_, source, es_, error);
  if (shader.program == 0) return false;
  const GLuint p = shader.program;
  shader.viewProjection = gl_.GetUniformLocation(p, "u_viewProjection");
  shader.keyDirection = gl_.GetUniformLocation(p, "u_keyDirection");
  shader.keyColor = gl_.GetUniformLocation(p, "u_keyColor");
  shader.skyColor = gl_.GetUniformLocation(p, "u_skyColor");
  shader.groundColor = gl_.GetUniformLocation(p, "u_groundColor");
  shader.texture = gl_.GetUniformLocation(p, "u_texture");
  // A uniform the program does not use has location -1. The sampler's unit is kept by the program,
  // so setting it once is enough as long as draws bind their picture to unit 0.
  if (shader.texture >= 0) {
    gl_.UseProgram(p);
    gl_.Uniform1i(shader.texture, 0);
  }
  return true;
}

// Interleaves positions and normals into one buffer and records the whole attribute layout in a
// vertex array. The instance buffer must already have its name, since the layout refers to it.
void GlRenderer::MakeMesh(int index) {
  const Mesh mesh = MakeShapeMesh(index);
  std::vector<float> vertices;
  vertices.reserve(mesh.positions.size() * 6);
  for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
    const Vector3 p = mesh.positions[i];
    const Vector3 n = mesh.normals[i];
    vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
  }
  GpuMesh& gpu = meshes_[static_cast<std::size_t>(index)];
  gpu.indexCount = static_cast<GLsizei>(mesh.triangles.size());
  gl_.GenVertexArrays(1, &gpu.vertexArray);
  gl_.GenBuffers(1, &gpu.vertices);
  gl_.GenBuffers(1, &gpu.indices);
  gl_.BindVertexArray(gpu.vertexArray);
  gl_.BindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
  gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                 vertices.data(), GL_STATIC_DRAW);
  gl_.EnableVertexAttribArray(0);
  gl_.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kVertexStride, Offset(0));
  gl_.EnableVertexAttribArray(1);
  gl_.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, kVertexStride, Offset(3 * sizeof(float)));
  // The index buffer binding is stored in the vertex array, so it is made while that array is
  // bound and not undone before the array is released.
  gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
  gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.triangles.size() * sizeof(std::uint32_t)),
                 mesh.triangles.data(), GL_STATIC_DRAW);
  gl_.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  for (GLuint i = 0; i < kInstanceAttributes; ++i) {
    gl_.EnableVertexAttribArray(kFirstInstanceAttribute + i);
    gl_.VertexAttribPointer(kFirstInstanceAttribute + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            Offset(i * 4 * sizeof(float)));
    // A divisor of 1 advances the attribute once per instance instead of once per vertex.
    gl_.VertexAttribDivisor(kFirstInstanceAttribute + i, 1);
  }
  gl_.BindVertexArray(0);
}

bool GlRenderer::Init(std::string& error) {
  // Polygon offset units are steps of the depth buffer, and a desktop context may have 32 bits
  // of depth: there the same lift takes 256 times as many steps as with 24.
  GLint depthBits = 24;
  gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl_.GetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH,
                                          GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depthBits);
  // Asking also clears the error flag, so a failed query does not make the check at the end of
  // Init fail.
  if (gl_.GetError() != GL_NO_ERROR) depthBits = 24;  // a context that cannot tell
  // With 24 bits this gives -2, with 32 bits -2 * 2^8 = -512; 16 bits are treated as 24.
  decalUnits_ = -2.0f * std::exp2(static_cast<float>(std::clamp(depthBits, 24, 32) - 24));

  if (!MakeShader(LitShader(), lit_, error) || !MakeShader(SpriteShader(), sprite_, error)) {
    return false;
  }
  // Comes before the meshes, whose vertex arrays refer to this buffer. It has no storage until the
  // first Upload.
  gl_.GenBuffers(1, &instanceBuffer_);
  for (int i = 0; i < kMeshCount; ++i) MakeMesh(i);

  const std::uint8_t white[4] = {255, 255, 255, 255};
  gl_.GenTextures(1, &whiteTexture_);
  gl_.BindTexture(GL_TEXTURE_2D, whiteTexture_);
  gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  gl_.BindTexture(GL_TEXTURE_2D, 0);

  if (const GLenum failure = gl_.GetError(); failure != GL_NO_ERROR) {
    error = "GL error " + std::to_string(failure) + " while setting up the renderer";
    return false;
  }
  return true;
}

// The pass is kept by address and not owned, so it must be removed before it is destroyed.
void GlRenderer::AddPass(int afterDepth, RenderPass& pass) {
  // Kept in the order the passes run: by depth, then as added.
  const auto at =
      std::upper_bound(passes_.begin(), passes_.end(), afterDepth,
                       [](int depth, const PassEntry& entry) { return depth < entry.afterDepth; });
  passes_.insert(at, {afterDepth, &pass});
}

void GlRenderer::RemovePass(RenderPass& pass) {
  std::erase_if(passes_, [&](const PassEntry& entry) { return entry.pass == &pass; });
}

// Runs the passes due before a camera of the given depth, or all that remain when it is null. The
// comparison is strict: with cameras at 0, 0 and 1, a pass added after depth 0 runs once both
// cameras at 0 are drawn. `next` carries on between calls, so a pass entry runs once a frame.
void GlRenderer::RunPasses(Engine& engine, std::size_t& next, const int* beforeDepth) {
  while (next < passes_.size() && (!beforeDepth || passes_[next].afterDepth < *beforeDepth)) {
    // Bound again for each pass, because the one before may have left another framebuffer or
    // viewport, as BlurFilter::Run does.
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl_.Viewport(0, 0, width_, height_);
    passes_[next].pass->Draw(engine, width_, height_);
    ++next;
  }
}

void GlRenderer::Draw(Engine& engine, int width, int height) {
  // A window without area still gets a size of one pixel, which keeps the viewport and the aspect
  // ratio valid.
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  last_ = {};
  gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl_.Viewport(0, 0, width_, height_);

  // By depth; equal depths keep the order they came on in (an insertion sort: few cameras, and
  // it allocates nothing).
  const RenderWorld& world = RenderWorld::Of(engine);
  cameras_.assign(world.cameras().begin(), world.cameras().end());
  for (std::size_t i = 1; i < cameras_.size(); ++i) {
    for (std::size_t j = i; j > 0 && cameras_[j - 1]->depth > cameras_[j]->depth; --j) {
      std::swap(cameras_[j - 1], cameras_[j]);
    }
  }
  // A first camera that keeps what is there would keep the last frame: start from black.
  if (cameras_.empty() || cameras_.front()->clearDepthOnly) {
    gl_.Disable(GL_SCISSOR_TEST);  // a pass of the last frame may have left it on
    gl_.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl_.ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // Depth is left alone, since each camera clears its own in DrawCamera.
    gl_.Clear(GL_COLOR_BUFFER_BIT);
  }
  std::size_t nextPass = 0;
  for (const Camera* camera : cameras_) {
    RunPasses(engine, nextPass, &camera->depth);
    DrawCamera(world, *camera);
  }
  RunPasses(engine, nextPass, nullptr);
}

void GlRenderer::DrawCamera(const RenderWorld& world, const Camera& camera) {
  gl_.BindFramebuffer(GL_FRAMEBUFFER, target_);
  gl_.Viewport(0, 0, width_, height_);
  gl_.Disable(GL_SCISSOR_TEST);
  gl_.Disable(GL_STENCIL_TEST);
  gl_.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // Clearing obeys the write masks, so depth writes must be on before the clear below.
  gl_.DepthMask(GL_TRUE);
  if (camera.clearDepthOnly) {
    gl_.Clear(GL_DEPTH_BUFFER_BIT);
  } else {
    const Color back = camera.backgroundColor;
    // The window is opaque, so the picture is too, whatever the colour's alpha; an offscreen
    // picture keeps the alpha, premultiplied as everything drawn into it is.
    if (target_) {
      // For example (1, 0.5, 0) at alpha 0.5 is cleared to (0.5, 0.25, 0, 0.5).
      const float a = std::clamp(back.a, 0.0f, 1.0f);
      gl_.ClearColor(back.r * a, back.g * a, back.b * a, a);
    } else {
      gl_.ClearColor(back.r, back.g, back.b, 1.0f);
    }
    gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  list_.Build(world, camera, width_, height_, textures_);
  // The clear has already happened, so a camera that sees nothing still shows its background.
  if (list_.batches().empty()) return;
  if (textures_) textures_->BeforeDraw();
  Upload(list_.instances());

  const Vector3 key = Normalize(lighting_.keyDirection);
  // A light without a direction shines straight down.
  const Vector3 light = key == vec3::zero ? vec3::down : key;
  for (const Shader* shader : {&lit_, &sprite_}) {
    gl_.UseProgram(shader->program);
    gl_.UniformMatrix4fv(shader->viewProjection, 1, GL_FALSE, &list_.viewProjection()[0][0]);
    gl_.Uniform3fv(shader->keyDirection, 1, &light.x);
    SetColor(gl_, shader->keyColor, lighting_.keyColor);
    SetColor(gl_, shader->skyColor, lighting_.skyColor);
    SetColor(gl_, shader->groundColor, lighting_.groundColor);
  }
  gl_.Enable(GL_DEPTH_TEST);
  // An equal depth fails this test, so a decal lying exactly on its surface shows only because the
  // polygon offset below pulls it nearer.
  gl_.DepthFunc(GL_LESS);
  gl_.CullFace(GL_BACK);
  // Both programs give colours premultiplied by their alpha, as the sprite pictures are.
  gl_.BlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  gl_.PolygonOffset(-1.0f, decalUnits_);
  gl_.ActiveTexture(GL_TEXTURE0);

  // Started afresh for each camera, because passes that run in between may change any GL state.
  State state;
  for (const Batch& batch : list_.batches()) DrawBatch(batch, state);
  // Released so that a later index buffer binding elsewhere does not change the last mesh's vertex
  // array.
  gl_.BindVertexArray(0);
  gl_.DepthMask(GL_TRUE);
  gl_.Disable(GL_BLEND);
  gl_.Disable(GL_POLYGON_OFFSET_FILL);
  last_.batches += list_.batches().size();
  last_.instances += list_.instances().size();
}

void GlRenderer::Upload(std::span<const Instance> instances) {
  const std::size_t bytes = instances.size_bytes();
  gl_.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // For 300 instances, 33600 bytes, a smaller buffer grows to 50400, room for 450. The buffer
  // keeps its name when its storage is replaced, so the vertex arrays stay valid.
  if (bytes > instanceCapacity_) {
    // Grown with room to spare, so a scene that adds a few draws does not grow it every frame.
    instanceCapacity_ = std::max(bytes + bytes / 2, 256 * sizeof(Instance));
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr,
                   GL_DYNAMIC_DRAW);
  }
  gl_.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
}

void GlRenderer::DrawBatch(const Batch& batch, State& state) {
  const BatchKey& key = batch.key;
  const bool lit = key.program == Program::Lit;
  // Records the wanted value and tells whether it differed, so GL is called only on a change.
  const auto change = [](auto& current, auto wanted) {
    if (current == wanted) return false;
    current = wanted;
    return true;
  };
  if (change(state.program, lit ? 0 : 1)) gl_.UseProgram(lit ? lit_.program : sprite_.program);
  if (change(state.blended, key.blended ? 1 : 0)) {
    if (key.blended) {
      gl_.Enable(GL_BLEND);
    } else {
      gl_.Disable(GL_BLEND);
    }
    // Blended draws are seen through, so they leave the depth of what is behind them.
    gl_.DepthMask(key.blended ? GL_FALSE : GL_TRUE);
  }
  // Sprites are seen from either side; meshes show only their outsides.
  if (change(state.cull, lit ? 1 : 0)) {
    if (lit) {
      gl_.Enable(GL_CULL_FACE);
    } else {
      gl_.Disable(GL_CULL_FACE);
    }
  }
  // `lit` is tested first so that a sprite, drawn without culling, does not record a winding that
  // was never set.
  if (lit && change(state.frontCw, key.mirrored ? 0 : 1)) {
    gl_.FrontFace(key.mirrored ? GL_CCW : GL_CW);
  }
  if (change(state.decal, key.decal ? 1 : 0)) {
    if (key.decal) {
      gl_.Enable(GL_POLYGON_OFFSET_FILL);
    } else {
      gl_.Disable(GL_POLYGON_OFFSET_FILL);
    }
  }
  if (!lit && change(state.texture, static_cast<std::int64_t>(key.texture))) {
    gl_.BindTexture(GL_TEXTURE_2D, key.texture ? key.texture : whiteTexture_);
  }

  const GpuMesh& mesh = meshes_[key.mesh];
  gl_.BindVertexArray(mesh.vertexArray);
  gl_.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // Neither ES 3.0 nor GL 3.3 can start an instanced draw at a later instance, so the attributes
  // are pointed at the batch's first one instead: instance 10 starts at byte 1120.
  const std::size_t start = batch.first * sizeof(Instance);
  for (GLuint i = 0; i < kInstanceAttributes; ++i) {
    gl_.VertexAttribPointer(kFirstInstanceAttribute + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            Offset(start + i * 4 * sizeof(float)));
  }
  gl_.DrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(batch.count));
  last_.triangles += static_cast<std::size_t>(mesh.indexCount / 3) * batch.count;
}

// Uses the size of the last Draw, and must come before the window's buffers are swapped, after
// which their content is not defined.
Pixels GlRenderer::ReadPixels() {
  gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
  return ReadBoundFramebuffer(gl_, width_, height_);
}

// Draws this camera alone, without the passes. On failure it returns an empty picture before any
// of the screen's values are touched.
Pixels GlRenderer::DrawOffscreen(Engine& engine, const Camera& camera, int width, int height) {
  OffscreenTarget target(gl_);
  std::string error;
  if (!target.Make(width, height, error)) {
    Log::Error("the camera '", camera.sceneObject().name(), "' cannot draw offscreen: ", error);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    return {};
  }
  // The screen's frame is left as it was: its size and what it drew.
  const int screenWidth = width_;
  const int screenHeight = height_;
  const FrameStats screenFrame = last_;
  width_ = width;
  height_ = height;
  target_ = target.framebuffer();
  DrawCamera(RenderWorld::Of(engine), camera);
  // Read while `target` is alive and before the screen is bound again.
  Pixels pixels = target.Read();
  // Left set, it would send the next frame's cameras offscreen.
  target_ = 0;
  width_ = screenWidth;
  height_ = screenHeight;
  last_ = screenFrame;
  gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
  return pixels;
}

}  // namespace engine::gl

namespace engine {

// Lets the rest of the engine make a renderer through the Renderer interface, without including GL
// headers.
std::unique_ptr<Renderer> Renderer::Create(void* (*getProc)(const char*), bool es,
                                           std::string& error) {
  return gl::GlRenderer::Make(getProc, es, error);
}

}  // namespace engine
