#include "engine/render/atlas_page.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/render/atlas_pixels.h"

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
