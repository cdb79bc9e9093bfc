#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/atlas/atlas_page.h"

namespace atlas_test {

// The alpha (the last channel) of a page's pixel; 0 outside the page.
inline std::uint8_t AlphaAt(const engine::AtlasPage& page, int x, int y) {
  if (x < 0 || y < 0 || x >= page.size || y >= page.size) return 0;
  return page.Row(y)[x * page.channels + page.channels - 1];
}

// How many pixels of `r` have some alpha.
inline int InkedPixels(const engine::AtlasPage& page, const engine::PixelRect& r) {
  int n = 0;
  for (int y = r.y; y < r.y + r.height; ++y) {
    for (int x = r.x; x < r.x + r.width; ++x) n += AlphaAt(page, x, y) > 0 ? 1 : 0;
  }
  return n;
}

// Whether the ring `padding` pixels wide around `r` is empty in every channel.
inline bool RingIsEmpty(const engine::AtlasPage& page, const engine::PixelRect& r, int padding) {
  for (int y = r.y - padding; y < r.y + r.height + padding; ++y) {
    for (int x = r.x - padding; x < r.x + r.width + padding; ++x) {
      const bool inside = x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
      if (inside || x < 0 || y < 0 || x >= page.size || y >= page.size) continue;
      for (int c = 0; c < page.channels; ++c) {
        if (page.Row(y)[x * page.channels + c] != 0) return false;
      }
    }
  }
  return true;
}

// Rectangles grown by `padding` on every side overlap.
inline bool PaddedOverlap(const engine::PixelRect& a, const engine::PixelRect& b, int padding) {
  return a.x - padding < b.x + b.width + padding && b.x - padding < a.x + a.width + padding &&
         a.y - padding < b.y + b.height + padding && b.y - padding < a.y + a.height + padding;
}

}  // namespace atlas_test
