/*
 * Bundles the picture and glyph atlases, their textures and the interface pass into one object and
 * hooks it onto a GL renderer. Create rejects other renderers, builds the object and runs Init,
 * which registers the pass and the sprite textures once the shaders have built. The renderer then
 * holds pointers into the object until the destructor takes them back.
 */
#include "engine/gl/interface_drawing.h"

#include "engine/atlas/glyph_atlas.h"
#include "engine/atlas/sprite_atlas.h"
#include "engine/gl/atlas_textures.h"
#include "engine/gl/gl_renderer.h"
#include "engine/gl/interface_pass.h"

namespace engine::gl {
namespace {

class GlInterfaceDrawing final : public InterfaceDrawing {
 public:
  GlInterfaceDrawing(GlRenderer& renderer, const std::filesystem::path& contentFolder)
      : renderer_(renderer),
        atlas_(contentFolder),
        textures_(renderer.functions(), atlas_),
        pass_(renderer.functions(), renderer.es(), textures_, glyphs_) {}
  ~GlInterfaceDrawing() override {
    // False when Init failed, so there is nothing to take off. This body runs before the members
    // are destroyed, so the renderer lets go of them while they still exist.
    if (registered_) {
      renderer_.RemovePass(pass_);
      renderer_.SetSpriteTextures(nullptr);
    }
  }
  GlInterfaceDrawing(const GlInterfaceDrawing&) = delete;
  GlInterfaceDrawing& operator=(const GlInterfaceDrawing&) = delete;

  bool Init(std::string& error) {
    // Done before registering, so a failure leaves the renderer untouched.
    if (!pass_.Init(error)) return false;
    renderer_.AddPass(0, pass_);
    renderer_.SetSpriteTextures(&textures_);
    registered_ = true;
    return true;
  }

  SpriteAtlas& sprites() override { return atlas_; }
  GlyphAtlas& glyphs() override { return glyphs_; }
  std::size_t lastQuadCount() const override { return pass_.lastQuadCount(); }
  std::size_t lastDrawCount() const override { return pass_.lastDrawCount(); }
  bool lastBlurred() const override { return pass_.lastBlurred(); }

 private:
  GlRenderer& renderer_;
  // Declaration order matters from here: textures_ is built from atlas_, and pass_ from textures_
  // and glyphs_, so they must be constructed in this order and destroyed in reverse.
  SpriteAtlas atlas_;
  GlyphAtlas glyphs_;
  AtlasTextures textures_;
  InterfacePass pass_;
  bool registered_ = false;
};

}  // namespace
}  // namespace engine::gl

namespace engine {

std::unique_ptr<InterfaceDrawing> InterfaceDrawing::Create(
    Renderer& renderer, const std::filesystem::path& contentFolder, std::string& error) {
  auto* gl = dynamic_cast<gl::GlRenderer*>(&renderer);
  if (!gl) {
    error = "the interface is drawn only by the GL renderer";
    return nullptr;
  }
  auto drawing = std::make_unique<gl::GlInterfaceDrawing>(*gl, contentFolder);
  if (!drawing->Init(error)) return nullptr;
  return drawing;
}

}  // namespace engine
