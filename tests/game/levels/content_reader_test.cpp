#include "game/levels/content_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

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

}  // namespace
