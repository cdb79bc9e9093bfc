#pragma once

// The glyphs of the interface's texts, drawn into coverage pages for the renderer.
//
// A text at font size s (canvas units) on a canvas of scale k (pixels per unit) is drawn from
// glyphs rasterised at round(s * k) pixels, so it is as sharp as the screen allows. Glyphs are
// added the first time a string needs them and kept; `Regenerate(scale)` empties the atlas for a
// new screen scale, and the strings drawn next fill it again. Pages hold one byte of coverage
// per pixel; the renderer multiplies it by the text's colour.
//
// Every measure a lookup gives is in canvas units at the text's size, y up: a glyph's quad
// has its lower-left corner at the pen plus `bearing`, and is `size` large.
//
// Pen positions along a line come from the layout's measure of the line at the text's size
// (unhinted, kerning included), not from the raster size, whose whole pixels would space small
// type unevenly; they are kept per line string: a steady frame looks each line up and allocates
// nothing.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/atlas/atlas_page.h"
#include "engine/math/vector.h"

namespace engine {

class Font;
class RasterFace;

class GlyphAtlas {
 public:
  static constexpr int kDefaultPageSize = 1024;
  // Glyphs are never rasterised larger than this many pixels (em); bigger type is magnified.
  static constexpr int kMaxPixelSize = 256;

  struct Glyph {
    int page = -1;  // -1: nothing to draw (a space, or a character the font lacks)
    PixelRect pixels;
    UVRect uv;
    Vector2 size{0.0f, 0.0f};
    Vector2 bearing{0.0f, 0.0f};
    float advance = 0.0f;
  };

  // A line set at one size: its characters' glyphs and where each one's pen stands, from the
  // line's start. `width` is the whole line's as the font library measures it.
  struct PlacedGlyph {
    const Glyph* glyph;
    float penX;
  };
  struct Run {
    std::vector<PlacedGlyph> glyphs;
    float width = 0.0f;
    std::uint64_t lastUse = 0;
  };

  explicit GlyphAtlas(float scale = 1.0f, int pageSize = kDefaultPageSize);
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  // Pixels per canvas unit the glyphs are drawn for.
  float scale() const { return scale_; }
  // Empties the atlas for drawing at a new scale (the pages' memory is kept).
  void Regenerate(float scale);

  // The glyph of one character of `font` at `fontSize`, rasterised if it is new.
  const Glyph& GlyphOf(const Font& font, int fontSize, std::uint32_t codepoint);
  // A line of UTF-8 at `fontSize`; its glyphs are rasterised if new. The run stays valid until
  // the next Regenerate or until runs unused for long are dropped (when more than kMaxRuns are
  // kept); take what you need from it before asking for many others.
  const Run& RunOf(const Font& font, int fontSize, std::string_view utf8);
  static constexpr std::size_t kMaxRuns = 4096;

  // The pixel size glyphs of a text at fontSize are drawn at.
  int PixelSizeFor(int fontSize) const;

  std::span<const AtlasPage> pages() const { return pages_.pages(); }
  // Moves on with any change to any page.
  std::uint64_t version() const { return pages_.version(); }
  // How many glyphs are in the atlas, and how many line runs are kept.
  std::size_t glyphCount() const;
  std::size_t runCount() const { return runCount_; }

 private:
  struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  struct Face {
    const Font* font;
    int fontSize;
    int pixelSize;
    std::unique_ptr<RasterFace> raster;
    std::unordered_map<std::uint32_t, Glyph> glyphs;
    std::unordered_map<std::string, Run, StringHash, std::equal_to<>> runs;
  };

  Face& FaceOf(const Font& font, int fontSize);
  const Glyph& Add(Face& face, std::uint32_t codepoint);
  void DropOldRuns();

  float scale_;
  AtlasPages pages_;
  std::vector<std::unique_ptr<Face>> faces_;
  Face* lastFace_ = nullptr;
  std::uint64_t clock_ = 0;
  std::size_t runCount_ = 0;
};

}  // namespace engine
