#pragma once

// The interface's quads as vertices for one shader, in drawable pixels, and the draws they make.
// Worked out without GL, so it is tested headless.
//
// Every quad is four vertices (two triangles from a shared index pattern). The shader tells the
// kinds apart by `shape.w`: a flat rectangle, a sprite picture, a glyph's coverage, the blur.
// Rectangles, pictures and the blur are cut to their rounded rectangle in the fragment shader
// from `local` (pixels from the rectangle's centre, before any turn) and `shape` (half size and
// corner radius in pixels), so a turned element keeps its rounded corners; flat rectangles and
// the blur are drawn one pixel larger all round for the antialiased edge to fall inside. A shadow
// is drawn its softness (and a pixel) larger all round, its edge a ramp over the softness each
// side of the rounded rectangle's. A ring is the band of its line width inside the rounded
// rectangle's edge, drawn a pixel larger all round.
//
// Consecutive quads share a draw until one needs another sprite page or glyph page than the draw
// has bound; flat rectangles, shadows and the blur need neither, so they join any draw.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/atlas/atlas_page.h"
#include "engine/atlas/ui_draw_list.h"
#include "engine/math/vector.h"

namespace engine {
class BlurSource;
class Sprite;
}  // namespace engine

namespace engine::gl {

// The shader's numbers for the kinds of quad.
inline constexpr float kUIRect = 0.0f;
inline constexpr float kUISprite = 1.0f;
inline constexpr float kUIGlyph = 2.0f;
inline constexpr float kUIBlur = 3.0f;
inline constexpr float kUIShadow = 4.0f;
inline constexpr float kUIRing = 5.0f;

struct UIVertex {
  Vector2 position{0.0f};  // drawable pixels from the lower left
  Vector2 uv{0.0f};        // in the picture's or the glyph's page, v0 at the top row; a
                           // shadow's softness or a ring's width in pixels in x
  Vector4 color{0.0f};     // premultiplied by its alpha
  Vector2 local{0.0f};
  Vector4 shape{0.0f};  // half width, half height, corner radius (pixels), kind
};
static_assert(sizeof(UIVertex) == 14 * sizeof(float), "the shader reads UIVertex as 14 floats");

// One draw of quads [firstQuad, firstQuad + quadCount) with these pages bound (0: none needed).
struct UIBatch {
  std::uint32_t spriteTexture = 0;
  std::uint32_t glyphTexture = 0;
  std::uint32_t firstQuad = 0;
  std::uint32_t quadCount = 0;
};

// Where the quads' pictures are.
class UIQuadTextures {
 public:
  struct Picture {
    std::uint32_t texture = 0;  // 0: no picture; the quad is drawn as a flat rectangle
    UVRect uv;                  // v0 at the picture's top row
  };
  virtual ~UIQuadTextures() = default;
  virtual Picture SpritePicture(const Sprite& sprite) = 0;
  virtual std::uint32_t GlyphTexture(int page) = 0;
};

class UIVertices {
 public:
  // Empties the lists, keeping their storage.
  void Clear();
  // Appends a canvas's quads, in their order; `scale` is the canvas's pixels per unit.
  void Add(std::span<const UIQuad> quads, float scale, UIQuadTextures& textures);

  std::span<const UIVertex> vertices() const { return vertices_; }
  std::span<const UIBatch> batches() const { return batches_; }
  std::size_t quadCount() const { return vertices_.size() / 4; }
  // The source of the first blur quad since Clear (its settings blur the frame), or null.
  const BlurSource* blur() const { return blur_; }

 private:
  void Push(const UIQuad& quad, float scale, float kind, const UVRect& uv, float grow);
  void Join(std::uint32_t spriteTexture, std::uint32_t glyphTexture);

  std::vector<UIVertex> vertices_;
  std::vector<UIBatch> batches_;
  const BlurSource* blur_ = nullptr;
};

}  // namespace engine::gl
