#pragma once

// The pages of a texture atlas and the packer that fills them, for the sprite and glyph atlases.
//
// A page is a square bitmap the renderer uploads as one texture. Rows are stored top first, as
// a texture upload takes them, so a picture's uv rectangle has v0 on its top edge: a quad drawn
// with y up takes (u0, v1) at its lower-left corner and (u1, v0) at its upper-right one.
//
// Pictures are packed on shelves (rows of the height of their tallest picture), left to right,
// top to bottom, a new page when the last is full. A picture too large for a page, up to the
// largest page, gets a page of its own: the smallest power of two it fits, so small pages cost
// little memory without lowering the resolution of a large picture. Each keeps `padding` empty
// pixels on every
// side, so linear filtering never reaches a neighbour. Every page carries a version that moves
// on whenever its pixels change: the renderer keeps the version it uploaded and uploads again
// only the pages whose version differs.
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

// Pixels of a page, x to the right and y down from its top-left corner.
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// Texture coordinates, 0..1 over the page; v0 is the top edge (the first row).
struct UVRect {
  float u0 = 0.0f;
  float v0 = 0.0f;
  float u1 = 0.0f;
  float v1 = 0.0f;
};

struct AtlasPage {
  int size = 0;      // width and height in pixels
  int channels = 0;  // 4: premultiplied RGBA; 1: coverage (alpha)
  std::vector<std::uint8_t> pixels;
  std::uint64_t version = 0;

  std::uint8_t* Row(int y) {
    return pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(size * channels);
  }
  const std::uint8_t* Row(int y) const {
    return pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(size * channels);
  }
  UVRect UV(const PixelRect& r) const;
};

// Where a picture went.
struct AtlasPlace {
  int page = -1;
  PixelRect pixels;
};

class AtlasPages {
 public:
  // `largestPage` below `pageSize` (the default) means `pageSize`.
  AtlasPages(int pageSize, int channels, int padding, int largestPage = 0);

  // Room for a picture of width x height pixels (with its padding), a new page if need be; a
  // page -1 when it is larger than the largest page. The room is cleared.
  AtlasPlace Reserve(int width, int height);
  // Marks the page as changed, for the renderer to upload it again.
  void Touch(int page);
  // Empties every page (the memory is kept), moving their versions on.
  void Clear();

  AtlasPage& page(int index) { return pages_[static_cast<std::size_t>(index)]; }
  std::span<const AtlasPage> pages() const { return pages_; }
  // Moves on with any change to any page.
  std::uint64_t version() const { return version_; }
  int pageSize() const { return pageSize_; }
  int largestPage() const { return largestPage_; }

 private:
  struct Shelf {
    int page;
    int y;
    int height;
    int usedWidth;
  };

  // Makes (or reuses, after Clear) the next page, `size` pixels square.
  void AddPage(int size);
  AtlasPlace PlaceAlone(int width, int height, int cellW, int cellH);
  // Zeros the cell around a placed picture, its padding included.
  void ClearRoom(const AtlasPlace& place, int cellW, int cellH);

  int pageSize_;
  int largestPage_;
  int channels_;
  int padding_;
  std::vector<AtlasPage> pages_;
  std::vector<Shelf> shelves_;
  // The next free row of each page, below its last shelf.
  std::vector<int> nextShelfY_;
  // Pages in use since the last Clear (the rest are kept for reuse).
  int usedPages_ = 0;
  std::uint64_t version_ = 0;
};

}  // namespace engine
