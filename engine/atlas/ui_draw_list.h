#pragma once

// The interface as the renderer draws it: one canvas's elements as a list of quads in drawing
// order, in canvas units (origin at the lower left, y up), worked out without any GPU.
//
// The walk goes down the canvas's tree, parents before children and children in their order,
// through active objects only, and within an object through its enabled components in their
// order:
// - Image: its world rectangle in `drawnColor()` with its `cornerRadius` (scaled with the
//   element); a sprite over the rectangle, or with `preserveAspect` over the largest centred
//   rectangle of the sprite's aspect; no sprite, a flat rectangle. A shadow it casts comes first,
//   a Shadow quad of its rectangle moved by the offset (both scaled with the element).
// - TranslucentImage: the blur of its source through its rectangle, tinted by its colour (a
//   flat rectangle when the source is gone or off).
// - Text: a quad per visible glyph, from the text's own layout (lines, alignment, baselines)
//   and the GlyphAtlas's metrics, in the text's colour. The pen positions along each line are
//   fitted to the width the layout measured, so the drawn line is exactly as wide.
// - SpriteRenderer: its sprite, `size` canvas units large (times the element's scale), at the
//   centre of its rectangle (its own, else the nearest above it).
// - ParticleSystem: each live particle a flat rectangle of its colour, `size` canvas units
//   across (times the element's scale), moved from the centre of its rectangle (its own, else
//   the nearest above it) by how far it has gone from the emitter; its rotation turns it
//   clockwise and its tumble narrows it to an edge and back (a sliver at the narrowest). Sphere
//   particles are round.
// Last, over the canvas's elements, the keyboard focus ring round the focused button when it
// shows and this canvas draws the button (button_focus.h): a Ring quad.
// An element's alpha is its own colour's: a parent's alpha does not fade its children. Quads of
// alpha 0 or of no area are left out.
//
// Turning: an element's Transform rotation about z turns what it and everything inside it draw
// about its pivot; a negative scale mirrors what it draws. Both go into each quad's `turn`,
// which is the identity for an unturned element; `rect` is always the unturned rectangle.
//
// The list is kept between frames: BuildUIDrawList clears it, keeping its storage, so a frame
// in which nothing new appears allocates nothing.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/atlas/atlas_page.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/ui/rect.h"

namespace engine {

class BlurSource;
class Canvas;
class Component;
class GlyphAtlas;
class Sprite;

enum class UIQuadKind : std::uint8_t {
  Rect,    // a flat rectangle of `color`, corners rounded by `cornerRadius`
  Sprite,  // `sprite` (its picture from the SpriteAtlas) times `color`
  Blur,    // the blurred view of `blur` through the rectangle, rounded, tinted by `color`
  Glyph,   // coverage from page `page` of the GlyphAtlas at `uv`, times `color`
  Shadow,  // a rounded rectangle of `color` whose edge fades over `softness` each side of it
  Ring,    // a rounded outline of `color`, `lineWidth` wide inside the rectangle's edge
};

// A map of the canvas onto itself: p -> x * p.x + y * p.y + offset.
struct UITurn {
  Vector2 x{1.0f, 0.0f};
  Vector2 y{0.0f, 1.0f};
  Vector2 offset{0.0f, 0.0f};

  Vector2 Apply(Vector2 p) const { return x * p.x + y * p.y + offset; }
  bool identity() const;
  // Counter-clockwise by `radians` about `pivot`.
  static UITurn About(Vector2 pivot, float radians);
  // Mirrored across the vertical (flipX) or horizontal (flipY) line through `centre`.
  static UITurn Mirror(Vector2 centre, bool flipX, bool flipY);
  // `outer` after `inner`.
  friend UITurn operator*(const UITurn& outer, const UITurn& inner);
};

struct UIQuad {
  UIQuadKind kind = UIQuadKind::Rect;
  Rect rect;  // canvas units, before `turn`
  UITurn turn;
  Color color;
  float cornerRadius = 0.0f;           // canvas units
  float softness = 0.0f;               // Shadow: canvas units
  float lineWidth = 0.0f;              // Ring: canvas units
  const Sprite* sprite = nullptr;      // Sprite
  const BlurSource* blur = nullptr;    // Blur
  int page = -1;                       // Glyph
  UVRect uv;                           // Glyph: v0 at the rectangle's top edge
  const Component* element = nullptr;  // the Image, Text or SpriteRenderer that drew it

  // The corners on the canvas: lower left, lower right, upper right, upper left of `rect`,
  // turned.
  std::array<Vector2, 4> Corners() const;
};

class UIDrawList {
 public:
  // The atlas the texts' glyphs come from; it must outlive the list.
  explicit UIDrawList(GlyphAtlas& glyphs) : glyphs_(&glyphs) {}

  GlyphAtlas& glyphs() const { return *glyphs_; }
  std::span<const UIQuad> quads() const { return quads_; }
  std::size_t size() const { return quads_.size(); }
  // Keeps the storage.
  void clear() { quads_.clear(); }
  void push_back(const UIQuad& quad) { quads_.push_back(quad); }

 private:
  GlyphAtlas* glyphs_;
  std::vector<UIQuad> quads_;
};

// Replaces `out` with what `canvas` draws (nothing when the canvas is off). Glyphs new to the
// atlas are rasterised on the way, at the canvas's scale: when that scale differs from the
// atlas's, the atlas is regenerated for it first, so all canvases should share one scale.
void BuildUIDrawList(const Canvas& canvas, UIDrawList& out);

}  // namespace engine
