/*
 * Checks the generator against fixed sequences, both raw and scaled to a bound, then checks over
 * many draws that a bounded result stays in its range.
 */
#include "game/board/subtractive_random.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Worked out from the algorithm by tools/dev/subtractive_sequences.py, an independent script.
struct Sequence {
  std::int32_t seed;
  // Raw values show differences that scaling hides: seeds 0 and 2147483647 differ here only in the
  // third, 1649316166 against 1649316172, and both scale to 76.
  std::vector<std::int32_t> raw;
  // The first five are the raw values scaled down: 1559595546 / 2147483647 * 100 is 72.6, cut to
  // 72.
  std::vector<std::int32_t> next100;
};

const Sequence kSequences[] = {
    {0,
     {1559595546, 1755192844, 1649316166, 1198642031, 442452829},
     {72, 81, 76, 55, 20, 55, 90, 44, 97, 27}},
    {1,
     {534011718, 237820880, 1002897798, 1657007234, 1412011072},
     {24, 11, 46, 77, 65, 43, 35, 94, 10, 64}},
    {42,
     {1434747710, 302596119, 269548474, 1122627734, 361709742},
     {66, 14, 12, 52, 16, 26, 72, 51, 17, 76}},
    {1187,
     {1814819559, 225967762, 1002375329, 1964775301, 256852478},
     {84, 10, 46, 91, 11, 87, 74, 94, 82, 98}},
    {-7,
     {822959691, 1871007331, 1419354884, 112231158, 786909589},
     {38, 87, 66, 5, 36, 67, 4, 95, 84, 85}},
    // The extremes: the seed's magnitude wraps the arithmetic, and the most negative seed counts
    // as the most positive one.
    {2147483647,
     {1559595546, 1755192844, 1649316172, 1198642031, 442452829},
     {72, 81, 76, 55, 20, 55, 90, 44, 97, 27}},
    {-2147483647 - 1,
     {1559595546, 1755192844, 1649316172, 1198642031, 442452829},
     {72, 81, 76, 55, 20, 55, 90, 44, 97, 27}},
};

TEST(SubtractiveRandom, MatchesTheKnownSequences) {
  for (const Sequence& s : kSequences) {
    SCOPED_TRACE(s.seed);
    SubtractiveRandom raw(s.seed);
    for (std::int32_t expected : s.raw) EXPECT_EQ(raw.Sample(), expected);
    // Sampling advances the state, so the scaled draws need a fresh generator; carrying on with
    // seed 0 would give 55 first, not 72.
    SubtractiveRandom draws(s.seed);
    for (std::int32_t expected : s.next100) EXPECT_EQ(draws.Next(100), expected);
  }
}

TEST(SubtractiveRandom, NextStaysInRange) {
  SubtractiveRandom r(99);
  // A bound of zero yields 0, the one case where the result is not below the bound.
  EXPECT_EQ(r.Next(0), 0);
  for (int i = 0; i < 10000; ++i) {
    const std::int32_t v = r.Next(7);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 7);
  }
}

}  // namespace
