#pragma once

// One font file opened at one pixel size, for drawing glyphs into atlases. Only
// raster_face.cpp includes the font library; it needs no window.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A coverage bitmap (0..255 per pixel, rows top first) cut to its ink, and where it sits: its
// lower-left corner is `left` pixels right of the pen and `bottom` pixels above the baseline
// (negative below it).
struct Coverage {
  int width = 0;
  int height = 0;
  int left = 0;
  int bottom = 0;
  std::vector<std::uint8_t> alpha;

  bool empty() const { return width == 0 || height == 0; }
};

class RasterFace {
 public:
  // Hinting snaps horizontal strokes to whole pixels (sharper small text); icons scale better
  // without it. A file that cannot be opened gives a face that is not valid(), with one log line;
  // an empty path gives one silently.
  RasterFace(const std::string& path, int pixelSize, bool hinted);
  ~RasterFace();
  RasterFace(const RasterFace&) = delete;
  RasterFace& operator=(const RasterFace&) = delete;

  // Opens `file` for asking which glyphs it has: null when it cannot serve as a font, with
  // `error` saying why without naming the file ("is a folder, not a font file"), so the caller
  // names it as its user knows it. Nothing is logged.
  static std::unique_ptr<RasterFace> OpenToCheck(const std::filesystem::path& file,
                                                 std::string& error);

  bool valid() const;
  int pixelSize() const { return pixelSize_; }
  // Draws at another size from now on, without opening the file again.
  void SetPixelSize(int pixelSize);
  bool HasGlyph(std::uint32_t codepoint) const;
  // The advance of one glyph alone, in pixels; 0 when it has none.
  int Advance(std::uint32_t codepoint) const;
  // The width of a line of UTF-8 as the font library sets it (kerning and shaping included).
  int LineWidth(std::string_view utf8) const;

  // False, with `out` empty, for a glyph the font lacks; true with `out` empty for a blank one.
  bool RenderGlyph(std::uint32_t codepoint, Coverage& out) const;
  // A whole line set as the library sets it; `out.left` is where the line's box starts.
  bool RenderLine(std::string_view utf8, Coverage& out) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int pixelSize_;
};

// Decodes the UTF-8 character at `i` and moves `i` past it; a malformed sequence reads as one
// U+FFFD and moves on by one byte.
std::uint32_t NextCodepoint(std::string_view utf8, std::size_t& i);

}  // namespace engine
