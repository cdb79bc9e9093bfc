/*
 * Checks that a match record survives being written as text and read back, and that damaged text
 * is refused with a message giving the cause. One sample record and its exact text serve the
 * tests: they are compared in both directions, then the text is cut at each length, then altered
 * copies are parsed and their errors searched for the expected words.
 */
#include "game/match/match_record.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The user moves twice in a row and one move goes to column 0, so neither strict alternation nor a
// nonzero column can be taken for granted.
const MatchRecord kRecord{.level = 3,
                          .gender = PlayerGender::Female,
                          .firstMoverDraw = 62,
                          .moves = {{Mover::Computer, 1}, {Mover::User, 2}, {Mover::User, 0}}};

// The end line repeats the number of moves, here 3, which lets a reader notice a lost or added
// move.
constexpr const char* kText =
    "tiletable-match 1\nlevel 3\ngender female\ndraw 62\n"
    "move computer 1\nmove user 2\nmove user 0\nend 3\n";

TEST(MatchRecord, IsWrittenAsReadableLinesAndReadBackTheSame) {
  EXPECT_EQ(SerializeMatchRecord(kRecord), kText);
  std::string error;
  EXPECT_EQ(ParseMatchRecord(kText, error), kRecord) << error;
  // A record without moves is valid too, and 1 is the lowest draw accepted.
  const MatchRecord none{
      .level = 12, .gender = PlayerGender::Male, .firstMoverDraw = 1, .moves = {}};
  EXPECT_EQ(ParseMatchRecord(SerializeMatchRecord(none), error), none) << error;
}

// A write that stopped anywhere is told from a whole record: only the whole text reads.
TEST(MatchRecord, EveryRecordCutShortIsRefused) {
  const std::string text = kText;
  // Stops one short of the full size, so even a text lacking just its final newline must be
  // refused.
  for (std::size_t length = 0; length < text.size(); ++length) {
    std::string error;
    EXPECT_FALSE(ParseMatchRecord(text.substr(0, length), error)) << length;
    EXPECT_FALSE(error.empty()) << length;
  }
}

struct BadText {
  const char* name;
  std::string text;
  const char* why;
};

// Changes the first match only. `from` must occur in kText, otherwise find gives npos and replace
// throws.
std::string With(const std::string& from, const std::string& to) {
  std::string text = kText;
  text.replace(text.find(from), from.size(), to);
  return text;
}

TEST(MatchRecord, RefusesWhatItCannotHoldSayingWhichLineAndWhy) {
  const BadText cases[] = {
      {"another file", "tiletable-prefs 1\nend 0\n", "line 1: not a match record"},
      {"a later version", With("match 1", "match 2"), "line 1: version '2' is not 1"},
      {"no level", With("level 3\n", ""), "line 2: the level line is missing"},
      {"level 0", With("level 3", "level 0"), "line 2: level '0'"},
      {"a level past 32 bits", With("level 3", "level 2147483648"), "line 2: level"},
      {"a third gender", With("female", "robot"), "line 3: gender 'robot'"},
      {"draw 0", With("draw 62", "draw 0"), "line 4: draw '0' is not from 1 to 99"},
      {"draw 100", With("draw 62", "draw 100"), "line 4: draw '100'"},
      {"a column too far", With("user 2", "user 1000"), "line 6: column '1000'"},
      {"a negative column", With("user 2", "user -1"), "line 6: column '-1'"},
      {"a column with more", With("user 2", "user 2x"), "line 6: column '2x'"},
      {"nobody moving", With("user 2", "cat 2"), "line 6: mover 'cat'"},
      {"no column", With("user 2", "user"), "line 6: move 'user' has no column"},
      {"a wrong count", With("end 3", "end 2"), "the end line counts '2' moves, the file holds 3"},
      {"more after the end", std::string(kText) + "move user 1\n", "more follows the end line"},
      {"windows line ends", With("draw 62\n", "draw 62\r\n"), "line 4: draw '62\\x0d'"},
      {"a flood of control bytes", With("match 1", "match 1" + std::string(400, '\x1f')),
       "line 1: version '1\\x1f"},
  };
  for (const BadText& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseMatchRecord(c.text, error)) << c.name;
    EXPECT_NE(error.find(c.why), std::string::npos) << c.name << ": " << error;
    // What the file holds is shown escaped and cut, so a damaged one cannot flood the log.
    EXPECT_LT(error.size(), 120u) << c.name;
    // A newline counts as a control byte here, so the message must also stay on one line.
    EXPECT_EQ(std::count_if(error.begin(), error.end(), [](char ch) { return ch < 0x20; }), 0)
        << c.name;
  }
}

}  // namespace
