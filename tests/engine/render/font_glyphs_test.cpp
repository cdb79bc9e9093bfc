#include "engine/render/font_glyphs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "tests/support/alloc_counter.h"

namespace {

using engine::FontCodepoints;

// A font of one table, 'cmap', built byte by byte so that each test can damage it.
class FontBytes {
 public:
  void U16(std::uint32_t v) {
    bytes.push_back(static_cast<unsigned char>(v >> 8));
    bytes.push_back(static_cast<unsigned char>(v));
  }
  void U32(std::uint32_t v) {
    U16(v >> 16);
    U16(v & 0xFFFFu);
  }
  // The font header and a character map with one Unicode record per entry of `subtables`, each
  // pointing there (an offset from the start of the map).
  void Header(const std::vector<std::uint32_t>& subtables) {
    U32(0x00010000);
    U16(1);  // tables
    U16(0), U16(0), U16(0);
    U32(0x636D6170);  // 'cmap'
    U32(0);
    U32(kCmap);
    U32(0);  // the length is not read
    U16(0);  // version
    U16(static_cast<std::uint32_t>(subtables.size()));
    for (std::uint32_t at : subtables) U16(3), U16(10), U32(at);
  }
  // `encodings` records all pointing at the one subtable that follows them.
  void Header(std::uint32_t encodings) {
    Header(std::vector<std::uint32_t>(encodings, 4 + 8 * encodings));
  }
  // A format 12 subtable: its own length says how many groups it holds.
  void Format12(const std::vector<std::array<std::uint32_t, 3>>& groups,
                std::uint32_t claimedGroups) {
    U16(12), U16(0);
    U32(16 + 12 * static_cast<std::uint32_t>(groups.size()));
    U32(0);
    U32(claimedGroups);
    for (const auto& [first, last, glyph] : groups) U32(first), U32(last), U32(glyph);
  }

  static constexpr std::uint32_t kCmap = 28;
  std::vector<unsigned char> bytes;
};

TEST(FontGlyphs, ASoundFormat12MapGivesItsCodepoints) {
  FontBytes font;
  font.Header(1);
  font.Format12({{0x41, 0x43, 1}, {0x1F600, 0x1F601, 4}}, 2);
  std::string error;
  auto codepoints = FontCodepoints(font.bytes, error);
  ASSERT_TRUE(codepoints) << error;
  EXPECT_EQ(codepoints->List(), (std::vector<std::uint32_t>{0x41, 0x42, 0x43, 0x1F600, 0x1F601}));
}

TEST(FontGlyphs, AGroupCountBeyondTheTablesLengthIsRefused) {
  FontBytes font;
  font.Header(1);
  font.Format12({{0x41, 0x41, 1}}, 2);
  // Bytes after the table that would read as a second group.
  for (std::uint32_t v : {0x61u, 0x7Au, 2u}) font.U32(v);
  std::string error;
  EXPECT_FALSE(FontCodepoints(font.bytes, error));
  EXPECT_EQ(error, "has no Unicode character map this reader knows");
}

TEST(FontGlyphs, GroupsOutsideUnicodeOrBackwardsAreSkippedAndTheRestRead) {
  FontBytes font;
  font.Header(1);
  font.Format12({{0x50, 0x40, 1},                // backwards
                 {0x41, 0x42, 1},                // sound
                 {0x10FFFE, 0xFFFFFFFF, 9},      // runs past the Unicode range
                 {0x7FFFFFF0, 0x7FFFFFFF, 20}},  // wholly past it
                4);
  std::string error;
  auto codepoints = FontCodepoints(font.bytes, error);
  ASSERT_TRUE(codepoints) << error;
  EXPECT_EQ(codepoints->List(), (std::vector<std::uint32_t>{0x41, 0x42, 0x10FFFE, 0x10FFFF}));
}

// Each code point is taken once however many groups and records repeat it; without that bound
// this map costs billions of steps.
TEST(FontGlyphs, RepeatedGroupsAndRecordsCostOnePassOverTheirRange) {
  FontBytes font;
  font.Header(64);
  const std::vector<std::array<std::uint32_t, 3>> groups(4096, {0x10000, 0x1FFFF, 1});
  font.Format12(groups, 4096);
  std::string error;
  auto codepoints = FontCodepoints(font.bytes, error);
  ASSERT_TRUE(codepoints) << error;
  EXPECT_EQ(codepoints->size(), 0x10000u);
}

TEST(FontGlyphs, OverlappingFormat4SegmentsCostOnePassOverTheirRange) {
  FontBytes font;
  font.Header(64);
  const std::uint32_t segments = 32767;
  font.U16(4), font.U16(16 + 8 * segments), font.U16(0);
  font.U16(2 * segments), font.U16(0), font.U16(0), font.U16(0);
  for (std::uint32_t s = 0; s < segments; ++s) font.U16(0xFFFE);  // ends
  font.U16(0);
  for (std::uint32_t s = 0; s < segments; ++s) font.U16(0);  // starts
  for (std::uint32_t s = 0; s < segments; ++s) font.U16(1);  // deltas
  for (std::uint32_t s = 0; s < segments; ++s) font.U16(0);  // range offsets
  std::string error;
  auto codepoints = FontCodepoints(font.bytes, error);
  ASSERT_TRUE(codepoints) << error;
  EXPECT_EQ(codepoints->size(), 0xFFFFu);
}

TEST(FontGlyphs, AFormat4TableWhoseGlyphsLieOutsideTheFileAddsNothing) {
  FontBytes font;
  font.Header({4 + 8 * 2, 4 + 8 * 2 + 34});
  font.U16(4), font.U16(34), font.U16(0);
  font.U16(4), font.U16(0), font.U16(0), font.U16(0);
  font.U16(0x41), font.U16(0x5000);  // ends: the second segment's glyphs run past the file
  font.U16(0);
  font.U16(0x41), font.U16(0x100);  // starts
  font.U16(1), font.U16(0);         // deltas
  font.U16(0), font.U16(4);         // range offsets
  font.U16(7);                      // the one glyph slot there is
  font.Format12({{0x61, 0x62, 1}}, 1);
  std::string error;
  auto codepoints = FontCodepoints(font.bytes, error);
  ASSERT_TRUE(codepoints) << error;
  EXPECT_EQ(codepoints->List(), (std::vector<std::uint32_t>{0x61, 0x62}));
}

// A damaged map can claim every code point there is. Reading it stays cheap: a few allocations,
// not one for each of a million characters.
TEST(FontGlyphs, AMapOfTheWholeUnicodeRangeIsReadWithoutAnAllocationPerCharacter) {
  FontBytes font;
  font.Header(1);
  font.Format12({{0, 0x10FFFF, 1}}, 1);
  std::string error;
  const std::uint64_t before = support::AllocationCount();
  auto codepoints = FontCodepoints(font.bytes, error);
  const std::uint64_t made = support::AllocationCount() - before;
  ASSERT_TRUE(codepoints) << error;
  EXPECT_EQ(codepoints->size(), 0x110000u);
  EXPECT_TRUE(codepoints->contains(0x10FFFF));
  EXPECT_FALSE(codepoints->contains(0x110000));
  EXPECT_LT(made, 100u);
}

}  // namespace

// A range goes in a word at a time: the same set, and the same count, as its code points one by
// one, at word edges, across words, over what is there already and at the end of Unicode.
TEST(CodepointSet, ARangeHoldsWhatItsCodePointsOneByOneWould) {
  struct Range {
    std::uint32_t first, last;
  };
  const std::vector<std::vector<Range>> cases = {
      {{5, 5}},
      {{0, 63}},
      {{63, 64}},
      {{10, 200}},
      {{60, 70}, {65, 140}},
      {{0x10FFC0, 0x10FFFF}},
      {{0x10FFFE, 0x200000}},
      {{9, 3}},
  };
  for (const auto& ranges : cases) {
    engine::CodepointSet byRange;
    engine::CodepointSet oneByOne;
    for (const Range& r : ranges) {
      byRange.insertRange(r.first, r.last);
      for (std::uint32_t c = r.first; c <= r.last && c <= engine::CodepointSet::kLast; ++c) {
        oneByOne.insert(c);
      }
    }
    SCOPED_TRACE(ranges.front().first);
    EXPECT_EQ(byRange.List(), oneByOne.List());
    EXPECT_EQ(byRange.size(), oneByOne.size());
  }
}
