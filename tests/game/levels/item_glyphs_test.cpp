// Every item of a level can be told from the others by its icon's shape alone, as a player who
// cannot tell the colours apart sees them.
#include <gtest/gtest.h>

#include <algorithm>
#include <variant>
#include <vector>

#include "engine/atlas/raster_face.h"
#include "game/levels/content_store.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/shape_difference.h"

namespace {

constexpr int kCell = 48;

// The glyph's ink fitted into a square cell and centred, as the sprite atlas draws it, then
// thresholded: true where the glyph is.
std::vector<bool> Shape(engine::RasterFace& face, std::uint32_t codepoint) {
  engine::Coverage c;
  EXPECT_TRUE(face.RenderGlyph(codepoint, c));
  std::vector<bool> cell(kCell * kCell, false);
  if (c.empty()) return cell;
  const float scale = static_cast<float>(kCell) / static_cast<float>(std::max(c.width, c.height));
  const int w = static_cast<int>(static_cast<float>(c.width) * scale);
  const int h = static_cast<int>(static_cast<float>(c.height) * scale);
  const int x0 = (kCell - w) / 2, y0 = (kCell - h) / 2;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int sx = std::min(static_cast<int>(static_cast<float>(x) / scale), c.width - 1);
      const int sy = std::min(static_cast<int>(static_cast<float>(y) / scale), c.height - 1);
      const auto a = c.alpha[static_cast<std::size_t>(sy * c.width + sx)];
      cell[static_cast<std::size_t>((y0 + y) * kCell + x0 + x)] = a >= 128;
    }
  }
  return cell;
}

class ItemGlyphs : public support::EngineTest {};

TEST_F(ItemGlyphs, EveryPairOfALevelsItemsDiffersInShapeByAMargin) {
  std::vector<std::string> errors;
  const auto store = ContentStore::Load(TILETABLE_CONTENT_DIR, errors);
  ASSERT_TRUE(store);
  engine::RasterFace face(std::string(TILETABLE_CONTENT_DIR) + "/" + ContentStore::kIconFont, 96,
                          false);
  ASSERT_TRUE(face.valid());
  // Two glyphs that share less than this much of their ink are plainly different pictures.
  constexpr float kMargin = 0.3f;
  for (std::size_t n = 0; n < store->levels().size(); ++n) {
    const LevelData& level = *store->levels()[n];
    std::vector<const TileData*> items(level.playerSprites);
    items.insert(
        items.end(), level.enemySprites.begin(),
        level.enemySprites.begin() + static_cast<std::ptrdiff_t>(level.playerSprites.size()));
    std::vector<std::vector<bool>> shapes;
    for (const TileData* item : items) {
      shapes.push_back(Shape(face, std::get<engine::IconImage>(item->sprite->image()).codepoint));
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
      for (std::size_t j = i + 1; j < items.size(); ++j) {
        EXPECT_GT(support::ShapeDifference(shapes[i], shapes[j]), kMargin)
            << "level " << n + 1 << ": " << items[i]->tileName << " and " << items[j]->tileName;
      }
    }
  }
}

// The measure itself: a glyph against itself is no difference, against a very different one a
// large one.
TEST(ItemGlyphShapes, TheMeasureSeesSameAndDifferent) {
  engine::RasterFace face(std::string(TILETABLE_CONTENT_DIR) + "/" + ContentStore::kIconFont, 96,
                          false);
  ASSERT_TRUE(face.valid());
  const auto star = Shape(face, 0xF005), minus = Shape(face, 0xF068);
  EXPECT_EQ(support::ShapeDifference(star, star), 0.0f);
  EXPECT_GT(support::ShapeDifference(star, minus), 0.5f);
}

}  // namespace
