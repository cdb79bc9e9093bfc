#pragma once

// The pictures of sprites, drawn once into RGBA pages for the renderer.
//
// Each sprite is drawn the first time it is looked up and kept until Clear:
// - IconImage: the glyph of the icon font in `foreground`, as large as fits 64% of the tile and
//   centred by its ink, on a tile of `background` with corners rounded by 18% of its shorter
//   side; a background of alpha 0 gives the glyph alone. The tile is `iconPixels` on its longer
//   side, at the sprite's aspect. The font is a file in the content folder.
// - TextImage: the line in its font and colour at `textPixels`, centred in a bitmap of the
//   sprite's aspect (taller than the line when the text is wider than that aspect allows), on
//   its background when that has alpha. The font is a file name: the content folder's, else an
//   installed font of that name, else the default text face.
// - RadialImage: the spot at `iconPixels` on the longer side, at the sprite's aspect, its
//   colour blended with a smooth step (no visible ring) in premultiplied colour.
// - FileImage: not drawn yet; logged once per sprite.
// - PixelImage: its pixels copied as they are (already premultiplied); a picture that is empty,
//   whose size does not match its bytes, or that is larger than a page is logged and not drawn.
// A sprite's bitmap always has the sprite's aspect, so an image that keeps the sprite's aspect
// shows it undistorted.
//
// Pixels are premultiplied RGBA (blend with ONE, ONE_MINUS_SRC_ALPHA), so the empty padding
// around each picture never darkens its edges under linear filtering.
//
// Sprites are known by address, as everywhere in the engine: call Clear when the sprites it
// has seen are destroyed (a reload of the content), before new ones can take their addresses.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/atlas/atlas_page.h"

namespace engine {

class RasterFace;
class Sprite;
struct IconImage;
struct PixelImage;
struct TextImage;
struct RadialImage;

struct SpriteAtlasSettings {
  // Most pictures share pages of this size (small, as few pictures are made at start-up); one
  // larger, up to `largestPage`, has a page of its own.
  int pageSize = 512;
  int iconPixels = 128;  // an icon tile's longer side
  int textPixels = 64;   // the font size pictures of text are drawn at
  int largestPage = 2048;
};

class SpriteAtlas {
 public:
  // Where a sprite's picture is; not valid() for null, a file picture, or one that failed.
  struct Region {
    int page = -1;
    PixelRect pixels;
    UVRect uv;
    bool valid() const { return page >= 0; }
  };

  explicit SpriteAtlas(std::filesystem::path contentFolder, SpriteAtlasSettings settings = {});
  ~SpriteAtlas();
  SpriteAtlas(const SpriteAtlas&) = delete;
  SpriteAtlas& operator=(const SpriteAtlas&) = delete;

  // The sprite's picture, drawn if it is new. A sprite seen before costs one lookup.
  const Region& Lookup(const Sprite* sprite);
  // Forgets every picture and empties the pages (their memory is kept).
  void Clear();

  std::span<const AtlasPage> pages() const { return pages_.pages(); }
  // Moves on with any change to any page.
  std::uint64_t version() const { return pages_.version(); }
  // How many sprites it has seen, drawn or not.
  std::size_t size() const { return regions_.size(); }

 private:
  Region DrawIcon(const Sprite& sprite, const IconImage& icon);
  Region DrawText(const Sprite& sprite, const TextImage& text);
  Region CopyPixels(const Sprite& sprite, const PixelImage& image);
  Region DrawRadial(const Sprite& sprite, const RadialImage& spot);
  RasterFace& FaceAt(const std::string& path, int pixelSize);
  std::string IconFontPath(const std::string& font) const;
  std::string TextFontPath(const std::string& font);

  std::filesystem::path contentFolder_;
  SpriteAtlasSettings settings_;
  AtlasPages pages_;
  std::unordered_map<const Sprite*, Region> regions_;
  // Faces by file, and text font names by what they resolved to.
  std::map<std::string, std::unique_ptr<RasterFace>, std::less<>> faces_;
  std::map<std::string, std::string, std::less<>> textFonts_;
};

}  // namespace engine
