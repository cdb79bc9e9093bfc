#pragma once

#include <memory>
#include <string>

#include "engine/atlas/ui_draw_list.h"
#include "engine/gl/atlas_textures.h"
#include "engine/gl/blur_filter.h"
#include "engine/gl/gl_functions.h"
#include "engine/gl/ui_vertices.h"
#include "engine/render/renderer.h"

namespace engine {
class GlyphAtlas;
}

namespace engine::gl {

// The interface, drawn over the main camera's view: every canvas that is on (not one inside
// another, which its outer canvas draws), by sortOrder, its quads in order in drawable pixels
// (canvas units times the canvas's scale, origin at the lower left). All quads are one shader;
// a run of quads is one draw until it needs another sprite or glyph page. When a blur quad shows,
// the screen is blurred first (BlurFilter) with the first one's source's settings. Blended
// premultiplied; a steady frame allocates nothing.
class InterfacePass final : public RenderPass, private UIQuadTextures {
 public:
  InterfacePass(const Functions& gl, bool es, AtlasTextures& sprites, GlyphAtlas& glyphs);
  ~InterfacePass() override;
  InterfacePass(const InterfacePass&) = delete;
  InterfacePass& operator=(const InterfacePass&) = delete;

  // False, with `error`, when a shader does not build.
  bool Init(std::string& error);
  void Draw(Engine& engine, int width, int height) override;

  // What the last Draw drew, for tests and measurements.
  std::size_t lastQuadCount() const { return lastQuads_; }
  std::size_t lastDrawCount() const { return lastDraws_; }
  bool lastBlurred() const { return lastBlurred_; }

 private:
  Picture SpritePicture(const Sprite& sprite) override;
  std::uint32_t GlyphTexture(int page) override { return glyphPages_.Texture(page); }
  void Upload(int width, int height);

  Functions gl_;
  bool es_;
  AtlasTextures& sprites_;
  GlyphAtlas& glyphs_;
  PageTextures glyphPages_;
  BlurFilter blur_;
  UIDrawList list_;
  UIVertices vertices_;

  GLuint program_ = 0;
  GLint screen_ = -1;
  GLuint vertexArray_ = 0;
  GLuint vertexBuffer_ = 0;
  GLuint indexBuffer_ = 0;
  std::size_t vertexCapacity_ = 0;  // bytes
  std::size_t indexQuads_ = 0;      // quads the index buffer covers
  GLuint blackTexture_ = 0;         // bound for the blur when none was made

  std::size_t lastQuads_ = 0;
  std::size_t lastDraws_ = 0;
  bool lastBlurred_ = false;
};

}  // namespace engine::gl
