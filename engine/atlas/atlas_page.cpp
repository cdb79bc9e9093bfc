#include "engine/atlas/atlas_page.h"

#include <algorithm>
#include <cstring>

namespace engine {

UVRect AtlasPage::UV(const PixelRect& r) const {
  const float s = static_cast<float>(size);
  return {static_cast<float>(r.x) / s, static_cast<float>(r.y) / s,
          static_cast<float>(r.x + r.width) / s, static_cast<float>(r.y + r.height) / s};
}

AtlasPages::AtlasPages(int pageSize, int channels, int padding, int largestPage)
    : pageSize_(std::max(pageSize, 1)),
      largestPage_(std::max(largestPage, pageSize_)),
      channels_(channels),
      padding_(std::max(padding, 0)) {}

void AtlasPages::AddPage(int size) {
  if (usedPages_ == static_cast<int>(pages_.size())) {
    pages_.emplace_back().channels = channels_;
    nextShelfY_.push_back(0);
  }
  AtlasPage& p = pages_[static_cast<std::size_t>(usedPages_)];
  if (p.size != size) {
    // A page reused at another size; the version moves on, so the texture is made again.
    p.size = size;
    p.pixels.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) *
                        static_cast<std::size_t>(channels_),
                    0);
    ++p.version;
  }
  nextShelfY_[static_cast<std::size_t>(usedPages_)] = 0;
  ++usedPages_;
}

AtlasPlace AtlasPages::PlaceAlone(int width, int height, int cellW, int cellH) {
  int size = pageSize_;
  while (size < cellW || size < cellH) size *= 2;
  size = std::min(size, largestPage_);
  AddPage(size);
  const int page = usedPages_ - 1;
  // Full: the next shelf goes on a new page, and no picture shares this one.
  nextShelfY_[static_cast<std::size_t>(page)] = size;
  shelves_.push_back(Shelf{page, 0, size, size});
  const AtlasPlace place{page, {padding_, padding_, width, height}};
  ClearRoom(place, cellW, cellH);
  return place;
}

void AtlasPages::ClearRoom(const AtlasPlace& place, int cellW, int cellH) {
  AtlasPage& p = page(place.page);
  const std::size_t rowBytes = static_cast<std::size_t>(cellW * channels_);
  for (int y = place.pixels.y - padding_; y < place.pixels.y - padding_ + cellH; ++y) {
    std::memset(p.Row(y) + (place.pixels.x - padding_) * channels_, 0, rowBytes);
  }
}

AtlasPlace AtlasPages::Reserve(int width, int height) {
  const int cellW = std::max(width, 0) + 2 * padding_;
  const int cellH = std::max(height, 0) + 2 * padding_;
  if (cellW > largestPage_ || cellH > largestPage_) return {};
  if (cellW > pageSize_ || cellH > pageSize_) return PlaceAlone(width, height, cellW, cellH);

  // The lowest shelf that takes it, so short pictures do not use up tall shelves.
  Shelf* best = nullptr;
  for (Shelf& s : shelves_) {
    if (s.height >= cellH && pageSize_ - s.usedWidth >= cellW && (!best || s.height < best->height))
      best = &s;
  }
  if (!best) {
    if (usedPages_ == 0 ||
        nextShelfY_[static_cast<std::size_t>(usedPages_ - 1)] + cellH > pageSize_)
      AddPage(pageSize_);
    const int page = usedPages_ - 1;
    int& y = nextShelfY_[static_cast<std::size_t>(page)];
    best = &shelves_.emplace_back(Shelf{page, y, cellH, 0});
    y += cellH;
  }
  const AtlasPlace place{best->page,
                         {best->usedWidth + padding_, best->y + padding_, width, height}};
  best->usedWidth += cellW;

  // A page reused after Clear holds zeros already; the room is cleared all the same, so a
  // picture never shows what was there before.
  ClearRoom(place, cellW, cellH);
  return place;
}

void AtlasPages::Touch(int index) {
  ++page(index).version;
  ++version_;
}

void AtlasPages::Clear() {
  for (AtlasPage& p : pages_) {
    std::fill(p.pixels.begin(), p.pixels.end(), std::uint8_t{0});
    ++p.version;
  }
  shelves_.clear();
  usedPages_ = 0;
  ++version_;
}

}  // namespace engine
