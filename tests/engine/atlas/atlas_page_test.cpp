#include "engine/atlas/atlas_page.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/atlas/atlas_pixels.h"

namespace {

using engine::AtlasPages;
using engine::AtlasPlace;

constexpr int kPage = 64;
constexpr int kPadding = 2;

TEST(AtlasPages, PicturesOfMixedSizesFillPagesWithoutTouchingAndSpillToANewPage) {
  // Enough to need a second page; the tall one cannot share a shelf with the short ones.
  const std::vector<std::pair<int, int>> sizes = {{10, 10}, {20, 5},  {5, 30},  {60, 20},
                                                  {12, 12}, {30, 30}, {28, 28}, {1, 1},
                                                  {60, 60}, {7, 3},   {0, 0}};
  AtlasPages pages(kPage, 1, kPadding);
  std::vector<AtlasPlace> placed;
  for (const auto& [w, h] : sizes) {
    const AtlasPlace p = pages.Reserve(w, h);
    ASSERT_GE(p.page, 0) << w << " x " << h;
    EXPECT_EQ(p.pixels.width, w);
    EXPECT_EQ(p.pixels.height, h);
    EXPECT_GE(p.pixels.x, kPadding);
    EXPECT_GE(p.pixels.y, kPadding);
    EXPECT_LE(p.pixels.x + w + kPadding, kPage) << w << " x " << h;
    EXPECT_LE(p.pixels.y + h + kPadding, kPage) << w << " x " << h;
    for (const AtlasPlace& q : placed) {
      if (q.page != p.page) continue;
      EXPECT_FALSE(atlas_test::PaddedOverlap(p.pixels, q.pixels, kPadding))
          << w << " x " << h << " at " << p.pixels.x << "," << p.pixels.y << " touches "
          << q.pixels.width << " x " << q.pixels.height << " at " << q.pixels.x << ","
          << q.pixels.y;
    }
    placed.push_back(p);
  }
  EXPECT_GE(pages.pages().size(), 2u);
}

TEST(AtlasPages, APictureLargerThanAPageWithItsPaddingIsRefused) {
  AtlasPages pages(kPage, 4, kPadding);
  EXPECT_EQ(pages.Reserve(kPage - 2 * kPadding + 1, 1).page, -1);
  EXPECT_EQ(pages.Reserve(1, kPage).page, -1);
  EXPECT_EQ(pages.Reserve(kPage - 2 * kPadding, kPage - 2 * kPadding).page, 0);
  EXPECT_EQ(pages.pages().size(), 1u);
}

TEST(AtlasPages, APictureLargerThanAPageHasAPageOfItsOwnUpToTheLargest) {
  AtlasPages pages(kPage, 4, kPadding, 4 * kPage);
  const AtlasPlace small = pages.Reserve(8, 8);
  // Wider than a page: the smallest power of two it fits in with its padding, alone.
  const AtlasPlace wide = pages.Reserve(kPage + 10, 5);
  ASSERT_EQ(wide.page, 1);
  EXPECT_EQ(pages.pages()[1].size, 2 * kPage);
  EXPECT_EQ(pages.pages()[1].pixels.size(), 4u * 2 * kPage * 2 * kPage);
  EXPECT_EQ(wide.pixels, (engine::PixelRect{kPadding, kPadding, kPage + 10, 5}));
  EXPECT_EQ(pages.Reserve(4 * kPage - 2 * kPadding, 1).page, 2) << "the largest fits";
  EXPECT_EQ(pages.pages()[2].size, 4 * kPage);
  EXPECT_EQ(pages.Reserve(4 * kPage - 2 * kPadding + 1, 1).page, -1) << "beyond the largest";
  // Nothing shares a picture's own page: a short picture goes on its first page's shelf, and
  // one that needs a new shelf past a full page goes on a new page of the usual size.
  EXPECT_EQ(pages.Reserve(8, 8).page, small.page);
  const AtlasPlace next = pages.Reserve(kPage - 2 * kPadding, kPage - 2 * kPadding);
  EXPECT_EQ(next.page, 3);
  EXPECT_EQ(pages.pages()[3].size, kPage);

  // After Clear the pages are used again at the size each new picture needs.
  pages.Clear();
  EXPECT_EQ(pages.Reserve(kPage + 10, 5).page, 0);
  EXPECT_EQ(pages.pages()[0].size, 2 * kPage);
  EXPECT_EQ(pages.pages()[0].pixels.size(), 4u * 2 * kPage * 2 * kPage);
  const AtlasPlace after = pages.Reserve(8, 8);
  EXPECT_EQ(after.page, 1);
  EXPECT_EQ(pages.pages()[1].size, kPage) << "a large page reused for small pictures shrinks";
}

TEST(AtlasPages, ClearEmptiesThePagesAndStartsAgainAtTheTop) {
  AtlasPages pages(kPage, 1, kPadding);
  const AtlasPlace first = pages.Reserve(8, 8);
  pages.page(first.page).Row(first.pixels.y)[first.pixels.x] = 255;
  pages.Touch(first.page);
  const auto before = pages.pages()[0].version;
  pages.Clear();
  EXPECT_GT(pages.pages()[0].version, before) << "the renderer must upload the emptied page";
  EXPECT_EQ(pages.pages()[0].Row(first.pixels.y)[first.pixels.x], 0);
  const AtlasPlace again = pages.Reserve(8, 8);
  EXPECT_EQ(again.page, 0);
  EXPECT_EQ(again.pixels, first.pixels);
}

}  // namespace
