#pragma once

// The interface on the screen: the atlases of pictures and glyphs, their textures and the pass
// that draws every canvas over the main camera's view and under the highlight camera's, with
// the blur behind the translucent images. The app makes one once it has its renderer; nothing
// here names GL, so the app needs no GL headers for it. The pass is described in
// engine/README.md ("The renderer").
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class GlyphAtlas;
class Renderer;
class SpriteAtlas;

class InterfaceDrawing {
 public:
  // Adds the interface pass (after the cameras of depth 0) and the sprite textures to
  // `renderer`, which must outlive it and whose context must be current; both are taken off
  // again when it goes. Icon fonts are found in `contentFolder`. Null, with `error`, when the
  // renderer is not the GL one or a shader does not build.
  static std::unique_ptr<InterfaceDrawing> Create(Renderer& renderer,
                                                  const std::filesystem::path& contentFolder,
                                                  std::string& error);
  virtual ~InterfaceDrawing() = default;

  // The pictures of sprites; Clear it when the sprites it has seen are destroyed (a reload of
  // the content).
  virtual SpriteAtlas& sprites() = 0;
  virtual GlyphAtlas& glyphs() = 0;

  // What the last frame's interface drew, for tests and measurements: quads, draw calls, and
  // whether it blurred the screen for a translucent image.
  virtual std::size_t lastQuadCount() const = 0;
  virtual std::size_t lastDrawCount() const = 0;
  virtual bool lastBlurred() const = 0;
};

}  // namespace engine
