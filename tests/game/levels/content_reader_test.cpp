#include "game/levels/content_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

#include <nlohmann/json.hpp>

#include "tests/support/temp_folder.h"

namespace {

using nlohmann::json;

TEST(RecordReaderFloat, TakesFiniteNumbersInRangeAndNamesTheFieldOfAnyOther) {
  struct Case {
    json value;
    float read;           // when taken
    const char* refusal;  // when refused
  };
  const Case cases[] = {
      {3, 3.0f, nullptr},  // a whole number is a number too
      {0.25, 0.25f, nullptr},
      {10, 10.0f, nullptr},  // the bounds belong to the range
      {0.0, 0.0f, nullptr},
      {10.5, 0, "f.json: r: time is 10.5; it must be from 0 to 10"},
      {-1, 0, "f.json: r: time is -1; it must be from 0 to 10"},
      {18446744073709551615u, 0, "f.json: r: time is 18446744073709551615; it must be from 0"},
      {"3", 0, "f.json: r: time must be a number"},
      {true, 0, "f.json: r: time must be a number"},
      {std::nan(""), 0, "f.json: r: time must be a finite number"},
      {std::numeric_limits<double>::infinity(), 0, "f.json: r: time must be a finite number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.dump());
    std::vector<std::string> errors;
    const json record = {{"time", c.value}};
    RecordReader r("f.json: r", record, errors);
    const std::optional<float> read = r.Float("time", 0.0f, 10.0f);
    if (c.refusal) {
      EXPECT_FALSE(read);
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_EQ(errors[0].rfind(c.refusal, 0), 0u) << errors[0];
    } else {
      EXPECT_EQ(read, c.read);
      EXPECT_TRUE(errors.empty());
    }
  }
  std::vector<std::string> errors;
  const json empty = json::object();
  RecordReader r("f.json: r", empty, errors);
  EXPECT_FALSE(r.Float("time", 0.0f, 10.0f));
  EXPECT_EQ(errors, std::vector<std::string>{"f.json: r: time is missing"});
}

// A problem line is text a terminal shows as it is: bytes that are no UTF-8 are written as
// numbers, well-formed characters are kept.
TEST(Quote, ShowsBytesThatAreNoUtf8AsNumbers) {
  const std::pair<std::string, std::string> cases[] = {
      {"Caf\xe9", "'Caf\\xe9'"},                       // a Latin-1 file
      {"Caf\xc3\xa9", "'Caf\xc3\xa9'"},                // the same word in UTF-8
      {"\xf0\x9f\x8e\xb2", "'\xf0\x9f\x8e\xb2'"},      // a four-byte character
      {"\xc0\xaf", "'\\xc0\\xaf'"},                    // an overlong slash
      {"\xed\xa0\x80", "'\\xed\\xa0\\x80'"},           // a surrogate half
      {"\xf0\x9f\x8e", "'\\xf0\\x9f\\x8e'"},           // a character cut short
      {"\xf4\x90\x80\x80", "'\\xf4\\x90\\x80\\x80'"},  // past the end of Unicode
  };
  for (const auto& [text, shown] : cases) {
    SCOPED_TRACE(shown);
    EXPECT_EQ(Quote(text), shown);
  }
}

TEST(ReadContentFile, ALatin1FileIsRefusedInALineOfUtf8) {
  support::TempFolder folder;
  std::ofstream(folder / "levels.json") << "{\"levels\": [{\"theme\": \"Caf\xe9\"}]}";
  json root;
  std::vector<std::string> errors;
  EXPECT_FALSE(ReadContentFile(folder.path(), "levels.json", "levels", "level", root, errors));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("levels.json: level 1: theme: not valid JSON", 0), 0u) << errors[0];
  EXPECT_NE(errors[0].find("Caf\\xe9"), std::string::npos) << errors[0];
}

// The parser quotes the token it stopped at; shown escaped, each of its bytes takes four, and
// the line must still stay short.
TEST(ReadContentFile, ATokenOfEscapedBytesKeepsTheLineShort) {
  support::TempFolder folder;
  std::ofstream(folder / "portraits.json")
      << "{\"portrait\": \"" + std::string(200, '\x7f') + "\xbd\"}";
  json root;
  std::vector<std::string> errors;
  EXPECT_FALSE(ReadContentFile(folder.path(), "portraits.json", "", "", root, errors));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("portraits.json: portrait: not valid JSON", 0), 0u) << errors[0];
  EXPECT_NE(errors[0].find("\\x7f\\x7f"), std::string::npos) << errors[0];
  EXPECT_LT(errors[0].size(), 300u) << errors[0];
}

// Long field names deep in a file give a long place; the parser's message then gets what room the
// line has left.
TEST(ReadContentFile, AProblemDeepInLongFieldNamesStaysOneShortLine) {
  support::TempFolder folder;
  const std::string key(40, 'k');
  std::string text;
  for (int depth = 0; depth < 5; ++depth) text.append("{\"").append(key).append("\": ");
  text.append("\"").append(100, '\x7f').append("\xbd\"}}}}}");
  std::ofstream(folder / "characters.json") << text;
  json root;
  std::vector<std::string> errors;
  EXPECT_FALSE(ReadContentFile(folder.path(), "characters.json", "", "", root, errors));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("...: not valid JSON at line 1"), std::string::npos) << errors[0];
  EXPECT_LT(errors[0].size(), 300u) << errors[0];
}

}  // namespace
