#include "engine/atlas/glyph_atlas.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/ui/font.h"
#include "tests/engine/atlas/atlas_pixels.h"
#include "tests/support/alloc_counter.h"

namespace {

using engine::DefaultFont;
using engine::GlyphAtlas;

constexpr int kPadding = 2;

const engine::AtlasPage& PageOf(const GlyphAtlas& atlas, const GlyphAtlas::Glyph& g) {
  return atlas.pages()[static_cast<std::size_t>(g.page)];
}

struct ScaleCase {
  float scale;
  int fontSize;
};

class GlyphAtlasScales : public ::testing::TestWithParam<ScaleCase> {};

// Whatever the scale, a glyph measures in canvas units what the layout measures for it, and is
// drawn at the scale's pixels.
TEST_P(GlyphAtlasScales, AGlyphMeasuresInCanvasUnitsAtTheTextsSize) {
  const auto [scale, size] = GetParam();
  GlyphAtlas atlas(scale, 512);
  const float pixel = 1.0f / scale;
  for (const char c : std::string("HWig")) {
    SCOPED_TRACE(std::string(1, c));
    const GlyphAtlas::Glyph& g = atlas.GlyphOf(DefaultFont(), size, static_cast<unsigned char>(c));
    ASSERT_GE(g.page, 0);
    // The layout measures whole units.
    EXPECT_NEAR(g.advance, DefaultFont().Width(std::string(1, c), size), 1.0f + pixel);
    EXPECT_NEAR(g.size.x * scale, static_cast<float>(g.pixels.width), 0.75f);
    EXPECT_NEAR(g.size.y * scale, static_cast<float>(g.pixels.height), 0.75f);
    EXPECT_GT(atlas_test::InkedPixels(PageOf(atlas, g), g.pixels), 0);
    EXPECT_TRUE(atlas_test::RingIsEmpty(PageOf(atlas, g), g.pixels, kPadding));
  }
  // On the baseline, below it, above it.
  const float fs = static_cast<float>(size);
  const GlyphAtlas::Glyph& h = atlas.GlyphOf(DefaultFont(), size, 'H');
  const GlyphAtlas::Glyph& g = atlas.GlyphOf(DefaultFont(), size, 'g');
  EXPECT_NEAR(h.bearing.y, 0.0f, 1.0f * pixel);
  EXPECT_LT(g.bearing.y, -0.1f * fs);
  EXPECT_NEAR(h.bearing.y + h.size.y, DefaultFont().MetricsAt(size).ascent, 0.25f * fs);
  EXPECT_EQ(atlas.GlyphOf(DefaultFont(), size, ' ').page, -1) << "a space draws nothing";
}

INSTANTIATE_TEST_SUITE_P(Scales, GlyphAtlasScales,
                         ::testing::Values(ScaleCase{1.0f, 40}, ScaleCase{2.5f, 40},
                                           ScaleCase{0.6f, 72}));

TEST(GlyphAtlas, ALineSeenBeforeCostsNothingAndANewOneAddsOnlyItsNewGlyphs) {
  GlyphAtlas atlas(2.0f, 512);
  const engine::Font& font = DefaultFont();
  const GlyphAtlas::Run& first = atlas.RunOf(font, 30, "tile tray");
  EXPECT_EQ(first.glyphs.size(), 8u) << "the space has nothing to draw";
  const std::size_t glyphs = atlas.glyphCount();
  const auto version = atlas.version();

  const std::uint64_t before = support::AllocationCount();
  const GlyphAtlas::Run& again = atlas.RunOf(font, 30, "tile tray");
  EXPECT_EQ(support::AllocationCount(), before);
  EXPECT_EQ(&again, &first);
  EXPECT_EQ(atlas.version(), version);

  atlas.RunOf(font, 30, "rat");  // every letter known already
  EXPECT_EQ(atlas.glyphCount(), glyphs);
  EXPECT_EQ(atlas.version(), version);
  atlas.RunOf(font, 30, "match");  // m, c and h are new
  EXPECT_EQ(atlas.glyphCount(), glyphs + 3);
  EXPECT_GT(atlas.version(), version);
}

// A clock's label is a new line every second: the runs of old ones go, those in use stay.
TEST(GlyphAtlas, LinesThatKeepChangingDoNotPileUp) {
  GlyphAtlas atlas(1.0f, 512);
  const engine::Font& font = DefaultFont();
  const GlyphAtlas::Run* title = &atlas.RunOf(font, 20, "Level");
  for (int i = 0; i < 3 * static_cast<int>(GlyphAtlas::kMaxRuns); ++i) {
    atlas.RunOf(font, 20, std::to_string(i));
    if (i % 100 == 0) title = &atlas.RunOf(font, 20, "Level");  // drawn every frame
    EXPECT_LE(atlas.runCount(), GlyphAtlas::kMaxRuns);
  }
  const std::uint64_t before = support::AllocationCount();
  EXPECT_EQ(&atlas.RunOf(font, 20, "Level"), title);
  EXPECT_EQ(support::AllocationCount(), before) << "a line in use is kept";
}

TEST(GlyphAtlas, PensFollowTheLineAsTheLayoutMeasuresIt) {
  GlyphAtlas atlas(2.0f, 512);
  const engine::Font& font = DefaultFont();
  const std::string line = "AVATAR Wavy";
  const GlyphAtlas::Run& run = atlas.RunOf(font, 40, line);
  EXPECT_NEAR(run.width, font.Width(line, 40), 0.02f * run.width);
  // Each glyph ends where the text up to and including it ends, kerning and all.
  std::size_t drawn = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == ' ') continue;
    ASSERT_LT(drawn, run.glyphs.size());
    const GlyphAtlas::PlacedGlyph& placed = run.glyphs[drawn];
    const float end = font.Width(line.substr(0, i + 1), 40);
    if (i > 0) {
      EXPECT_NEAR(placed.penX + placed.glyph->advance, end, 1.0f + 0.02f * end)
          << line.substr(0, i + 1);
    }
    ++drawn;
  }
}

// Small type on a small screen: each pen stands where the layout measures the line up to it, to
// a fraction of a screen pixel, however the raster's whole pixels round each advance; so the
// words of a line sit evenly apart.
TEST(GlyphAtlas, PensStayOnTheLayoutsMeasureAtSmallPixelSizes) {
  const engine::Font& font = DefaultFont();
  const std::string line = "Thunder Sunshine Umbrella Coffee Lemon";
  for (const float scale : {0.27f, 0.5f, 1.0f}) {
    SCOPED_TRACE(scale);
    GlyphAtlas atlas(scale, 512);
    const GlyphAtlas::Run& run = atlas.RunOf(font, 28, line);
    EXPECT_NEAR(run.width, font.Width(line, 28), 0.01f);
    std::size_t drawn = 0;
    std::size_t at = 0;
    while (at < line.size()) {
      const std::size_t start = at++;
      if (line[start] == ' ') continue;
      ASSERT_LT(drawn, run.glyphs.size());
      const float pen = run.glyphs[drawn++].penX;
      if (start == 0) continue;
      const float measured =
          font.Width(line.substr(0, at), 28) - font.Width(line.substr(start, 1), 28);
      EXPECT_NEAR(pen, measured, 0.3f / scale) << line.substr(0, at);
    }
  }
}

// A kerned pair sits closer than its letters alone: the second letter's pen takes the kerning
// in, or the letter after it, placed where the kerned pair ends, would overlap it.
TEST(GlyphAtlas, AKernedPairDrawsItsSecondLetterWhereTheLineSetsIt) {
  GlyphAtlas atlas(1.0f, 512);
  const engine::Font& font = DefaultFont();
  for (const std::string pair : {"Te", "AV", "Yo"}) {
    SCOPED_TRACE(pair);
    const float apart = font.Width(pair.substr(0, 1), 96) + font.Width(pair.substr(1), 96);
    const float together = font.Width(pair, 96);
    if (together > apart - 2.0f) continue;  // the font does not kern this pair
    const GlyphAtlas::Run& run = atlas.RunOf(font, 96, pair + "x");
    ASSERT_EQ(run.glyphs.size(), 3u);
    const GlyphAtlas::PlacedGlyph& second = run.glyphs[1];
    EXPECT_NEAR(second.penX + second.glyph->advance, together, 1.5f);
    EXPECT_LT(second.penX, font.Width(pair.substr(0, 1), 96) - 1.0f) << "not kerned";
  }
}

TEST(GlyphAtlas, AFontFileThatCannotBeOpenedIsToldOnceAndDrawsNothing) {
  engine::LogCapture log;
  const engine::Font missing("/no/such/font.ttf");
  GlyphAtlas atlas(1.0f, 512);
  for (const int size : {20, 30, 20}) {
    EXPECT_TRUE(atlas.RunOf(missing, size, "Level").glyphs.empty());
    EXPECT_EQ(atlas.GlyphOf(missing, size, 'L').page, -1);
  }
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "/no/such/font.ttf"), 1u);
  EXPECT_EQ(atlas.version(), 0u);
}

TEST(GlyphAtlas, RegenerateDrawsTheGlyphsAgainAtTheNewScale) {
  GlyphAtlas atlas(1.0f, 512);
  const engine::Font& font = DefaultFont();
  const GlyphAtlas::Glyph small = atlas.GlyphOf(font, 40, 'W');
  const auto version = atlas.version();
  atlas.Regenerate(3.0f);
  EXPECT_EQ(atlas.glyphCount(), 0u);
  EXPECT_GT(atlas.version(), version);
  const GlyphAtlas::Glyph& large = atlas.GlyphOf(font, 40, 'W');
  EXPECT_NEAR(static_cast<float>(large.pixels.width), 3.0f * static_cast<float>(small.pixels.width),
              3.0f);
  EXPECT_NEAR(large.size.x, small.size.x, 1.0f);
  EXPECT_NEAR(large.advance, small.advance, 1.0f);
}

}  // namespace
