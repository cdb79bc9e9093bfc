/*
 * Draws small pictures into a real sprite atlas and reads the page pixels back to check them. A
 * test makes sprites from an icon, a text, given pixels or a radial spot, hands their addresses to
 * Lookup, and examines the region that comes back: whether it is valid, which page it is on and
 * which pixels it covers. A log capture lives beside each atlas, so a refusal can be counted and a
 * good picture shown to log nothing.
 */
#include "engine/atlas/sprite_atlas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/sprite.h"
#include "tests/engine/atlas/atlas_pixels.h"

namespace {

using atlas_test::AlphaAt;
using engine::Color;
using engine::IconImage;
using engine::LogLevel;
using engine::Sprite;
using engine::SpriteAtlas;
using engine::TextImage;

// The ring each picture must keep empty around it. PaddedOverlap grows both rectangles by it, so
// two neighbours on a page pass only when at least 4 pixels lie between them along one axis.
constexpr int kPadding = 2;
constexpr std::uint32_t kStar = 0xF005;
constexpr Color kBlue{0.1f, 0.3f, 0.9f, 1.0f};
constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Color kClear{0.0f, 0.0f, 0.0f, 0.0f};

class SpriteAtlasTest : public ::testing::Test {
 protected:
  static IconImage Icon(Color foreground, Color background) {
    return {"fonts/fontawesome-webfont.ttf", kStar, foreground, background};
  }
  const engine::AtlasPage& PageOf(const SpriteAtlas::Region& r) const {
    return atlas.pages()[static_cast<std::size_t>(r.page)];
  }

  // Declared before the atlas, so it is constructed first and destroyed last.
  engine::LogCapture log;
  // The tests count on these numbers: 512 is the page side that turns UVs into pixels, and 64 is
  // the height of an icon or a radial picture, which sample offsets such as 32 and 63 assume.
  SpriteAtlas atlas{TILETABLE_CONTENT_DIR, {512, 64, 32}};
};

TEST_F(SpriteAtlasTest, AnIconAndATextLandOnceEachAtSeparateInkedRectangles) {
  const Sprite icon("star", Icon(kRed, kBlue));
  const Sprite text("cat", TextImage{"Cat", "DejaVuSans-Bold.ttf", kRed, kClear}, 2.0f);
  const SpriteAtlas::Region a = atlas.Lookup(&icon);
  const SpriteAtlas::Region b = atlas.Lookup(&text);
  ASSERT_TRUE(a.valid());
  ASSERT_TRUE(b.valid());
  EXPECT_EQ(a.pixels.width, 64);
  EXPECT_EQ(a.pixels.height, 64);
  // Rectangles on different pages may share coordinates, so overlap matters only on one page.
  if (a.page == b.page) {
    EXPECT_FALSE(atlas_test::PaddedOverlap(a.pixels, b.pixels, kPadding));
  }
  for (const SpriteAtlas::Region* r : {&a, &b}) {
    EXPECT_GT(atlas_test::InkedPixels(PageOf(*r), r->pixels), 0);
    EXPECT_TRUE(atlas_test::RingIsEmpty(PageOf(*r), r->pixels, kPadding));
    const engine::UVRect uv = r->uv;
    // UVs are fractions of the page side, taken at the rectangle's outer edges with no inset: a
    // picture starting at x = 2 has u0 = 2 / 512, and v1 belongs to the row just past its last.
    EXPECT_FLOAT_EQ(uv.u0 * 512.0f, static_cast<float>(r->pixels.x));
    EXPECT_FLOAT_EQ(uv.v1 * 512.0f, static_cast<float>(r->pixels.y + r->pixels.height));
  }
  // The message is evaluated only when the check fails, and then there is a line for front() to
  // return.
  EXPECT_EQ(log.lines().size(), 0u) << log.lines().front().text;

  const auto version = atlas.version();
  EXPECT_EQ(atlas.Lookup(&icon).pixels, a.pixels);
  EXPECT_EQ(atlas.Lookup(&text).pixels, b.pixels);
  EXPECT_EQ(atlas.version(), version) << "a second lookup draws nothing";
  EXPECT_EQ(atlas.size(), 2u);
}

TEST_F(SpriteAtlasTest, AnIconTileIsRoundedAndATransparentOneIsTheGlyphAlone) {
  const Sprite tile("tile", Icon(kRed, kBlue));
  const Sprite bare("bare", Icon(kRed, kClear));
  const SpriteAtlas::Region t = atlas.Lookup(&tile);
  const SpriteAtlas::Region g = atlas.Lookup(&bare);
  ASSERT_TRUE(t.valid() && g.valid());
  const auto alpha = [&](const SpriteAtlas::Region& r, int x, int y) {
    return AlphaAt(PageOf(r), r.pixels.x + x, r.pixels.y + y);
  };
  // The tile: corners cut away, the middle of each edge and the whole inside opaque.
  EXPECT_EQ(alpha(t, 0, 0), 0);
  EXPECT_EQ(alpha(t, 63, 63), 0);
  EXPECT_EQ(alpha(t, 32, 0), 255);
  EXPECT_EQ(alpha(t, 0, 32), 255);
  EXPECT_EQ(alpha(t, 8, 8), 255);
  // Alone, the glyph: empty edges, ink in the middle.
  EXPECT_EQ(alpha(g, 32, 0), 0);
  EXPECT_EQ(alpha(g, 0, 32), 0);
  EXPECT_EQ(alpha(g, 32, 32), 255);
  // Premultiplied: the glyph's red is as strong as its alpha, and the tile shows blue where the
  // glyph is not.
  const std::uint8_t* middle = PageOf(g).Row(g.pixels.y + 32) + 4 * (g.pixels.x + 32);
  EXPECT_EQ(middle[0], middle[3]);
  EXPECT_EQ(middle[2], 0);
  // Two pixels in from the left side: the background's blue of 0.9 is 229.5 of 255, so the
  // tolerance of 1 accepts either way of rounding it.
  const std::uint8_t* edge = PageOf(t).Row(t.pixels.y + 32) + 4 * (t.pixels.x + 2);
  EXPECT_NEAR(edge[2], std::lround(0.9f * 255.0f), 1);
}

TEST_F(SpriteAtlasTest, APictureOfTextHasItsSpritesAspect) {
  const TextImage word{"Word", "DejaVuSans-Bold.ttf", kRed, kBlue};
  // Each alive at once: sprites are known by address.
  const Sprite tall("tall", word, 0.5f);
  const Sprite square("square", word, 1.0f);
  const Sprite wide("wide", word, 4.0f);
  for (const Sprite* s : {&tall, &square, &wide}) {
    const float aspect = s->aspect();
    const SpriteAtlas::Region r = atlas.Lookup(s);
    ASSERT_TRUE(r.valid()) << aspect;
    // The sides are whole pixels, so the ratio cannot be exact. One pixel of width changes it by 1
    // / height; at a height of 64, the 1.5 allowed comes to about 0.023.
    EXPECT_NEAR(static_cast<float>(r.pixels.width) / static_cast<float>(r.pixels.height), aspect,
                1.5f / static_cast<float>(r.pixels.height))
        << aspect;
    // The background fills it all.
    EXPECT_EQ(AlphaAt(PageOf(r), r.pixels.x, r.pixels.y), 255) << aspect;
  }
}

TEST_F(SpriteAtlasTest, TextInAFontThatIsNotInstalledIsDrawnInTheDefaultFace) {
  // Both sprites name the same missing font, so the single warning counted below is per font, not
  // per sprite.
  const Sprite a("a", TextImage{"Cat", "NoSuchFont-Bold.ttf", kRed, kClear});
  const Sprite b("b", TextImage{"Dog", "NoSuchFont-Bold.ttf", kRed, kClear});
  EXPECT_TRUE(atlas.Lookup(&a).valid());
  EXPECT_TRUE(atlas.Lookup(&b).valid());
  EXPECT_GT(atlas_test::InkedPixels(PageOf(atlas.Lookup(&b)), atlas.Lookup(&b).pixels), 0);
  EXPECT_EQ(log.Count(LogLevel::Warning, "'NoSuchFont-Bold.ttf'"), 1u) << "told once per font";
}

TEST_F(SpriteAtlasTest, PicturesItCannotDrawAreToldOnceAndGiveNoRegion) {
  const Sprite file("photo", engine::FileImage{"photo.png"});
  const Sprite lost("lost", IconImage{"fonts/none.ttf", kStar, kRed, kBlue});
  EXPECT_FALSE(atlas.Lookup(&file).valid());
  EXPECT_FALSE(atlas.Lookup(&lost).valid());
  EXPECT_FALSE(atlas.Lookup(nullptr).valid());
  // Asked again, both must meet a remembered failure: the counts below would be 2 if each lookup
  // reported anew.
  EXPECT_FALSE(atlas.Lookup(&file).valid());
  EXPECT_FALSE(atlas.Lookup(&lost).valid());
  EXPECT_EQ(log.Count(LogLevel::Warning, "'photo'"), 1u);
  EXPECT_EQ(log.Count(LogLevel::Error, "'lost'"), 1u);
  // Still at its starting value, so no failed picture touched a page.
  EXPECT_EQ(atlas.version(), 0u);
}

}  // namespace

// A made picture lands as it is: every pixel in its place, rows top first, the padding clear.
TEST(SpriteAtlasPixels, AMadePictureIsCopiedPixelForPixel) {
  engine::LogCapture log;
  SpriteAtlas atlas{TILETABLE_CONTENT_DIR, {128, 64, 32}};
  auto pixels = std::make_shared<engine::Pixels>();
  pixels->width = 3;
  pixels->height = 2;
  for (int i = 0; i < 6; ++i) {
    // Runs from 40 to 240, which fits a byte and differs for each pixel, so a swapped row or
    // column shows. No colour channel exceeds alpha, as premultiplied colour requires.
    const auto v = static_cast<std::uint8_t>(40 * (i + 1));
    pixels->rgba.insert(pixels->rgba.end(), {v, static_cast<std::uint8_t>(v / 2), 7, v});
  }
  const Sprite made("made", engine::PixelImage{pixels}, 1.5f);
  const SpriteAtlas::Region r = atlas.Lookup(&made);
  ASSERT_TRUE(r.valid());
  EXPECT_EQ(r.pixels.width, 3);
  EXPECT_EQ(r.pixels.height, 2);
  const engine::AtlasPage& page = atlas.pages()[static_cast<std::size_t>(r.page)];
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      const std::uint8_t* at = page.Row(r.pixels.y + y) + (r.pixels.x + x) * 4;
      // The source rows are packed, 3 pixels of 4 bytes each, while Row finds the page's own rows:
      // source pixel (1, 1) is at byte (1 * 3 + 1) * 4 = 16.
      const std::uint8_t* want = pixels->rgba.data() + (y * 3 + x) * 4;
      EXPECT_TRUE(std::equal(at, at + 4, want)) << "pixel " << x << "," << y;
    }
  }
  EXPECT_TRUE(atlas_test::RingIsEmpty(page, r.pixels, kPadding));
  EXPECT_TRUE(log.lines().empty());
}

// A picture wider than a page keeps every pixel, on a page of its own.
TEST(SpriteAtlasPixels, APictureLargerThanAPageIsKeptWholeOnALargerPage) {
  engine::LogCapture log;
  SpriteAtlas atlas{TILETABLE_CONTENT_DIR, {64, 64, 32, 256}};
  auto wide = std::make_shared<engine::Pixels>();
  wide->width = 100;
  wide->height = 2;
  for (int i = 0; i < 200; ++i) {
    // 0 to 199 fits a byte, so all 200 pixels differ and a shifted or scaled copy cannot match.
    const auto v = static_cast<std::uint8_t>(i);
    wide->rgba.insert(wide->rgba.end(), {v, v, v, 255});
  }
  const Sprite made("wide", engine::PixelImage{wide});
  const SpriteAtlas::Region r = atlas.Lookup(&made);
  ASSERT_TRUE(r.valid());
  const engine::AtlasPage& page = atlas.pages()[static_cast<std::size_t>(r.page)];
  // 100 pixels with 2 of padding on both sides need 104, which the usual 64 cannot hold; 128 is
  // the next power of two that does, within the limit of 256.
  EXPECT_EQ(page.size, 128);
  for (int y = 0; y < 2; ++y) {
    const std::uint8_t* row = page.Row(r.pixels.y + y) + r.pixels.x * 4;
    EXPECT_TRUE(std::equal(row, row + 400, wide->rgba.data() + y * 400)) << "row " << y;
  }
  EXPECT_TRUE(atlas_test::RingIsEmpty(page, r.pixels, kPadding));
  EXPECT_TRUE(log.lines().empty());
}

TEST(SpriteAtlasPixels, AnEmptyOrMismatchedOrOversizedPictureIsLoggedNotDrawn) {
  engine::LogCapture log;
  // Oversized: larger than the largest page.
  SpriteAtlas atlas{TILETABLE_CONTENT_DIR, {64, 64, 32, 64}};
  // 4 x 4 pixels need 64 bytes, and only 12 are given.
  auto mismatched =
      std::make_shared<engine::Pixels>(engine::Pixels{4, 4, std::vector<std::uint8_t>(12)});
  // Its 400 bytes do match 100 x 1, so size is the one reason left to refuse it: 104 with padding
  // against a largest page of 64.
  auto huge =
      std::make_shared<engine::Pixels>(engine::Pixels{100, 1, std::vector<std::uint8_t>(400, 255)});
  const Sprite none("none", engine::PixelImage{nullptr});
  const Sprite bad("bad", engine::PixelImage{mismatched});
  const Sprite big("big", engine::PixelImage{huge});
  for (const Sprite* s : {&none, &bad, &big}) {
    EXPECT_FALSE(atlas.Lookup(s).valid()) << s->name();
  }
  EXPECT_EQ(log.lines().size(), 3u);
}
namespace {

// A shadow spot: dark in the middle, fading smoothly (never rising) to nothing at the rim, round
// even on a stretched cell; a clear-centred spot darkens the corners most.
TEST_F(SpriteAtlasTest, ASoftSpotFadesFromItsCentreToItsEdgeAndBeyond) {
  const Sprite shadow("shadow", engine::RadialImage{{0.0f, 0.0f, 0.0f, 0.6f}, kClear, 0.2f});
  const Sprite corners("corners", engine::RadialImage{kClear, {0.1f, 0.0f, 0.0f, 0.5f}, 0.5f},
                       0.5f);
  const SpriteAtlas::Region s = atlas.Lookup(&shadow);
  const SpriteAtlas::Region c = atlas.Lookup(&corners);
  ASSERT_TRUE(s.valid());
  ASSERT_TRUE(c.valid());
  EXPECT_EQ(c.pixels.width, 32);
  EXPECT_EQ(c.pixels.height, 64);
  const engine::AtlasPage& page = PageOf(s);
  const int y = s.pixels.y + 32;
  int previous = AlphaAt(page, s.pixels.x + 32, y);
  for (int x = s.pixels.x + 33; x < s.pixels.x + 64; ++x) {
    const int a = AlphaAt(page, x, y);
    EXPECT_LE(a, previous) << "at " << x - s.pixels.x;
    // Falling from 153 to nothing over 32 pixels averages about 5 a pixel, so a step above 20
    // would stand out as an edge.
    EXPECT_LE(previous - a, 20) << "a ring at " << x - s.pixels.x;
    previous = a;
  }
  EXPECT_NEAR(AlphaAt(page, s.pixels.x + 32, y), 153, 3);
  EXPECT_EQ(AlphaAt(page, s.pixels.x, s.pixels.y), 0);  // the corner, beyond the rim
  // Premultiplied: no colour without alpha.
  EXPECT_EQ(page.Row(y)[(s.pixels.x + 33) * 4], 0);

  // This spot is 32 x 64 with its centre at (16, 32). The last two samples lie 24 of 32 rows and
  // 12 of 16 columns from it, the same 0.75 on each axis, so an ellipse gives them nearly equal
  // alpha.
  const engine::AtlasPage& other = PageOf(c);
  EXPECT_EQ(AlphaAt(other, c.pixels.x + 16, c.pixels.y + 32), 0);
  EXPECT_NEAR(AlphaAt(other, c.pixels.x, c.pixels.y), 128, 2);
  // Half-way to the rim along the long and the short side alike: the spot is an ellipse.
  EXPECT_NEAR(AlphaAt(other, c.pixels.x + 16, c.pixels.y + 8),
              AlphaAt(other, c.pixels.x + 4, c.pixels.y + 32), 8);
  EXPECT_EQ(log.lines().size(), 0u);
}

}  // namespace
