/*
 * Turns the canvases into one vertex buffer of quads and draws it to the screen in batches. Draw
 * gathers the quads first, and vertices_ gets the pass itself as its source of sprite and glyph
 * textures. The atlas pages are then brought up to date, the blur is made if a quad asks for it,
 * and Upload fills the buffers before the batches are drawn. Init must have succeeded before Draw,
 * which relies on the program, vertex array and buffers it makes.
 */
#include "engine/gl/interface_pass.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/atlas/glyph_atlas.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/gl/shader_sources.h"
#include "engine/ui/blur_source.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"

namespace engine::gl {
namespace {

// With a buffer bound, GL reads its pointer arguments as byte offsets into that buffer.
const void* Offset(std::size_t bytes) {
  return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(bytes));
}

// Drawn as part of the canvas it is inside.
bool Nested(const Canvas& canvas) {
  // The search begins at the parent so that the canvas cannot find itself. A canvas without a
  // parent is an outer one.
  const Transform* parent = canvas.transform().parent();
  return parent && parent->sceneObject().GetComponentInParent<Canvas>() != nullptr;
}

}  // namespace

InterfacePass::InterfacePass(const Functions& gl, bool es, AtlasTextures& sprites,
                             GlyphAtlas& glyphs)
    : gl_(gl),
      es_(es),
      sprites_(sprites),
      glyphs_(glyphs),
      glyphPages_(gl),
      blur_(gl, es),
      list_(glyphs) {}

InterfacePass::~InterfacePass() {
  // An id is still 0 when Init stopped before making that object.
  if (vertexArray_) gl_.DeleteVertexArrays(1, &vertexArray_);
  if (vertexBuffer_) gl_.DeleteBuffers(1, &vertexBuffer_);
  if (indexBuffer_) gl_.DeleteBuffers(1, &indexBuffer_);
  if (blackTexture_) gl_.DeleteTextures(1, &blackTexture_);
  if (program_) gl_.DeleteProgram(program_);
}

bool InterfacePass::Init(std::string& error) {
  if (!blur_.Init(error)) return false;
  program_ = BuildProgram(gl_, InterfaceShader(), es_, error);
  if (program_ == 0) return false;
  screen_ = gl_.GetUniformLocation(program_, "u_screen");
  // Uniform1i writes to the program in use, so this comes first. Units 0, 1 and 2 must match the
  // ones Draw binds the sprite page, glyph page and blur to.
  gl_.UseProgram(program_);
  gl_.Uniform1i(gl_.GetUniformLocation(program_, "u_sprites"), 0);
  gl_.Uniform1i(gl_.GetUniformLocation(program_, "u_glyphs"), 1);
  gl_.Uniform1i(gl_.GetUniformLocation(program_, "u_blur"), 2);

  gl_.GenVertexArrays(1, &vertexArray_);
  gl_.GenBuffers(1, &vertexBuffer_);
  gl_.GenBuffers(1, &indexBuffer_);
  gl_.BindVertexArray(vertexArray_);
  gl_.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  constexpr GLsizei stride = sizeof(UIVertex);
  // The position in this table is the attribute's location, so its order has to agree with the
  // inputs of the vertex shader. The sizes count floats.
  const struct {
    GLint size;
    std::size_t offset;
  } attributes[] = {{2, offsetof(UIVertex, position)},
                    {2, offsetof(UIVertex, uv)},
                    {4, offsetof(UIVertex, color)},
                    {2, offsetof(UIVertex, local)},
                    {4, offsetof(UIVertex, shape)}};
  for (GLuint i = 0; i < std::size(attributes); ++i) {
    gl_.EnableVertexAttribArray(i);
    // Records the buffer bound to GL_ARRAY_BUFFER at this moment, so vertexBuffer_ must already be
    // bound.
    gl_.VertexAttribPointer(i, attributes[i].size, GL_FLOAT, GL_FALSE, stride,
                            Offset(attributes[i].offset));
  }
  gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);  // kept by the vertex array
  gl_.BindVertexArray(0);

  const std::uint8_t black[4] = {0, 0, 0, 255};
  gl_.GenTextures(1, &blackTexture_);
  gl_.BindTexture(GL_TEXTURE_2D, blackTexture_);
  gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, black);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // The GL calls above report nothing themselves, so a failed allocation shows up here.
  if (const GLenum failure = gl_.GetError(); failure != GL_NO_ERROR) {
    error = "GL error " + std::to_string(failure) + " while setting up the interface";
    return false;
  }
  return true;
}

InterfacePass::Picture InterfacePass::SpritePicture(const Sprite& sprite) {
  const SpriteAtlas::Region& region = sprites_.atlas().Lookup(&sprite);
  // A sprite without a valid region gets an empty Picture, and no page is looked up for it.
  if (!region.valid()) return {};
  return {sprites_.pages().Texture(region.page), region.uv};
}

void InterfacePass::Upload(int width, int height) {
  const std::size_t quads = vertices_.quadCount();
  // The index buffer binding belongs to the vertex array, so binding the array first makes the
  // index upload below go to indexBuffer_.
  gl_.BindVertexArray(vertexArray_);
  if (quads > indexQuads_) {
    // Grown with room to spare; the same two triangles for every quad.
    indexQuads_ = std::max(quads + quads / 2, std::size_t{256});
    // For 300 quads over a smaller buffer, indexQuads_ becomes 450 and this holds 2700 indices;
    // for 10 quads the floor of 256 applies. The contents depend on the quad's number alone, so
    // they stay right until the next growth.
    std::vector<std::uint32_t> indices(indexQuads_ * 6);
    for (std::size_t q = 0; q < indexQuads_; ++q) {
      // Quad 2 starts at vertex 8 and gets 8, 9, 10 and 8, 10, 11, so its four corners must be
      // stored in order around the quad.
      const auto v = static_cast<std::uint32_t>(q * 4);
      const std::uint32_t six[6] = {v, v + 1, v + 2, v, v + 2, v + 3};
      std::copy(std::begin(six), std::end(six),
                indices.begin() + static_cast<std::ptrdiff_t>(q * 6));
    }
    gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                   GL_STATIC_DRAW);
  }
  const std::size_t bytes = vertices_.vertices().size_bytes();
  gl_.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  if (bytes > vertexCapacity_) {
    // The floor of 1024 vertices matches 256 quads of four. BufferData with a null pointer just
    // reserves the storage, which BufferSubData then fills; frames that fit reuse it.
    vertexCapacity_ = std::max(bytes + bytes / 2, 1024 * sizeof(UIVertex));
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity_), nullptr,
                   GL_DYNAMIC_DRAW);
  }
  gl_.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes),
                    vertices_.vertices().data());
  gl_.UseProgram(program_);
  gl_.Uniform2f(screen_, static_cast<float>(width), static_cast<float>(height));
}

void InterfacePass::Draw(Engine& engine, int width, int height) {
  // Cleared before the early return, so a frame without interface reports zeros and not the
  // previous frame's counts.
  lastQuads_ = 0;
  lastDraws_ = 0;
  lastBlurred_ = false;
  vertices_.Clear();
  for (Canvas* canvas : engine.Module<EventSystem>().canvases()) {
    if (Nested(*canvas)) continue;
    // list_ is reused for the next canvas, so its quads are added to vertices_ straight away,
    // scaled from canvas units to pixels.
    BuildUIDrawList(*canvas, list_);
    vertices_.Add(list_.quads(), canvas->scaleFactor(), *this);
  }
  if (vertices_.batches().empty()) return;

  // Pictures and glyphs new in this frame are on the pages now.
  sprites_.BeforeDraw();
  glyphPages_.Upload(glyphs_.pages());
  if (const BlurSource* source = vertices_.blur()) {
    // Runs before the state below is set, so the framebuffer, viewport and program the interface
    // needs are put in place after whatever the blur has bound.
    blur_.Run(width, height, source->clampedDownsample(), source->radiusInCopy());
    lastBlurred_ = true;
  }

  // Cameras and other passes have drawn before this, so the state the quads depend on is set
  // outright and not assumed.
  gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl_.Viewport(0, 0, width, height);
  gl_.Disable(GL_DEPTH_TEST);
  gl_.Disable(GL_CULL_FACE);
  gl_.Disable(GL_SCISSOR_TEST);
  gl_.Disable(GL_STENCIL_TEST);
  gl_.Disable(GL_POLYGON_OFFSET_FILL);
  gl_.DepthMask(GL_FALSE);
  gl_.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  gl_.Enable(GL_BLEND);
  // Colours arrive already multiplied by alpha, hence the factor of one for the source. White at
  // half alpha is 0.5 in each channel, and over a 0.2 background it gives 0.5 + 0.2 * 0.5 = 0.6.
  gl_.BlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  Upload(width, height);
  gl_.ActiveTexture(GL_TEXTURE2);
  // Bound once because the batches share a single blur picture.
  gl_.BindTexture(GL_TEXTURE_2D, lastBlurred_ ? blur_.texture() : blackTexture_);

  // What earlier drawing left on units 0 and 1 is unknown, so starting from 0 makes the first
  // batch that needs a page bind it.
  std::uint32_t boundSprites = 0;
  std::uint32_t boundGlyphs = 0;
  for (const UIBatch& batch : vertices_.batches()) {
    // A texture of 0 means the batch uses no sprite page, so the bound one stays for a later
    // batch.
    if (batch.spriteTexture && batch.spriteTexture != boundSprites) {
      gl_.ActiveTexture(GL_TEXTURE0);
      gl_.BindTexture(GL_TEXTURE_2D, boundSprites = batch.spriteTexture);
    }
    if (batch.glyphTexture && batch.glyphTexture != boundGlyphs) {
      gl_.ActiveTexture(GL_TEXTURE1);
      gl_.BindTexture(GL_TEXTURE_2D, boundGlyphs = batch.glyphTexture);
    }
    // Six indices of four bytes per quad: a batch that starts at quad 10 begins 240 bytes into the
    // index buffer.
    gl_.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.quadCount * 6), GL_UNSIGNED_INT,
                     Offset(static_cast<std::size_t>(batch.firstQuad) * 6 * sizeof(std::uint32_t)));
  }
  // Unbound so that a later index buffer binding does not change this vertex array.
  gl_.BindVertexArray(0);
  gl_.ActiveTexture(GL_TEXTURE0);
  gl_.Disable(GL_BLEND);
  // Depth clears obey the depth mask too, so leaving it off would stop a later clear from working.
  gl_.DepthMask(GL_TRUE);
  lastQuads_ = vertices_.quadCount();
  lastDraws_ = vertices_.batches().size();
}

}  // namespace engine::gl
