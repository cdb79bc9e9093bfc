#include "tools/screens/picture_compare.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace {

using screens::Compare;
using screens::CompareSettings;
using screens::Comparison;

constexpr int kWidth = 270;
constexpr int kHeight = 480;

// A screen-like picture: a dark ground with a light card and a coloured button on it, and a
// band of fine stripes standing for text.
engine::Pixels Screen() {
  engine::Pixels p;
  p.width = kWidth;
  p.height = kHeight;
  p.rgba.resize(static_cast<std::size_t>(kWidth * kHeight * 4));
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      std::uint8_t c[3] = {30, 24, 50};
      if (x >= 40 && x < 230 && y >= 120 && y < 260) c[0] = 250, c[1] = 244, c[2] = 235;
      if (x >= 60 && x < 210 && y >= 340 && y < 380) c[0] = 255, c[1] = 140, c[2] = 60;
      if (y >= 60 && y < 80 && x >= 50 && x < 220 && (x / 3) % 2 == 0) c[0] = c[1] = c[2] = 240;
      std::uint8_t* at = p.rgba.data() + (y * kWidth + x) * 4;
      at[0] = c[0], at[1] = c[1], at[2] = c[2], at[3] = 255;
    }
  }
  return p;
}

std::uint8_t* Pixel(engine::Pixels& p, int x, int y) {
  return p.rgba.data() + (y * p.width + x) * 4;
}

// The measures as the visual check uses them, on a picture a quarter of a screen's size.
const CompareSettings kSettings{.shrink = 1, .cell = 30};

TEST(PictureCompare, IdenticalPicturesScoreOneAndNoColourDifference) {
  const Comparison c = Compare(Screen(), Screen(), kSettings);
  EXPECT_TRUE(c.sameSize);
  EXPECT_DOUBLE_EQ(c.structure, 1.0);
  EXPECT_DOUBLE_EQ(c.colour, 0.0);
  EXPECT_TRUE(c.Passes(kSettings));
}

TEST(PictureCompare, NoiseOfAFewLevelsStaysAlike) {
  engine::Pixels noisy = Screen();
  std::mt19937 random(7);
  std::uniform_int_distribution<int> step(-3, 3);
  for (std::size_t i = 0; i < noisy.rgba.size(); ++i) {
    if (i % 4 == 3) continue;
    noisy.rgba[i] = static_cast<std::uint8_t>(std::clamp(noisy.rgba[i] + step(random), 0, 255));
  }
  const Comparison c = Compare(Screen(), noisy, kSettings);
  EXPECT_TRUE(c.Passes(kSettings)) << c.Describe();
}

TEST(PictureCompare, AButtonMovedOrRecolouredOrAStripeOfTextGoneDiffers) {
  struct Case {
    const char* what;
    void (*change)(engine::Pixels&);
    bool structure;  // which measure must catch it
  };
  const Case cases[] = {
      // The button 12 pixels lower: the ground shows where its top was.
      {"moved",
       [](engine::Pixels& p) {
         const engine::Pixels was = p;
         for (int y = 330; y < 400; ++y) {
           for (int x = 0; x < kWidth; ++x) {
             const int from = y - 12;
             std::copy_n(was.rgba.data() + (from * kWidth + x) * 4, 4, Pixel(p, x, y));
           }
         }
       },
       true},
      // The button in another colour of about the same brightness: only colour sees it.
      {"recoloured",
       [](engine::Pixels& p) {
         for (int y = 340; y < 380; ++y) {
           for (int x = 60; x < 210; ++x) {
             std::uint8_t* at = Pixel(p, x, y);
             at[0] = 110, at[1] = 160, at[2] = 120;
           }
         }
       },
       false},
      // The letters gone from the title band.
      {"text gone",
       [](engine::Pixels& p) {
         for (int y = 60; y < 80; ++y) {
           for (int x = 50; x < 220; ++x) {
             std::uint8_t* at = Pixel(p, x, y);
             at[0] = 30, at[1] = 24, at[2] = 50;
           }
         }
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Pixels changed = Screen();
    c.change(changed);
    const Comparison result = Compare(Screen(), changed, kSettings);
    EXPECT_FALSE(result.Passes(kSettings)) << result.Describe();
    if (c.structure) {
      EXPECT_LT(result.structure, kSettings.minStructure) << result.Describe();
    } else {
      EXPECT_GT(result.colour, kSettings.maxColour) << result.Describe();
    }
  }
}

TEST(PictureCompare, PicturesOfDifferentSizesDiffer) {
  engine::Pixels small = Screen();
  small.height -= 1;
  small.rgba.resize(static_cast<std::size_t>(small.width * small.height * 4));
  const Comparison c = Compare(Screen(), small, kSettings);
  EXPECT_FALSE(c.sameSize);
  EXPECT_FALSE(c.Passes(kSettings));
  EXPECT_EQ(c.Describe(), "the pictures differ in size");
}

TEST(PictureCompare, TheDifferencePictureIsRedOnlyWhereThePicturesDiffer) {
  engine::Pixels changed = Screen();
  Pixel(changed, 10, 10)[1] = 200;
  const engine::Pixels d = screens::DifferencePicture(Screen(), changed);
  ASSERT_EQ(d.width, kWidth);
  EXPECT_GT(Pixel(const_cast<engine::Pixels&>(d), 10, 10)[0], 200);
  const std::uint8_t* same = d.rgba.data() + (20 * kWidth + 20) * 4;
  EXPECT_EQ(same[0], same[1]) << "grey where nothing changed";
}

}  // namespace
