#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/log.h"

namespace {

using engine::Log;
using engine::LogCapture;

TEST(LogCapture, KeepsEveryLineUnlessToldOtherwise) {
  LogCapture log;
  for (int i = 0; i < 5000; ++i) Log::Info("line ", i);
  ASSERT_EQ(log.lines().size(), 5000u);
  EXPECT_EQ(log.written(), 5000u);
  EXPECT_EQ(log.lines().front().text, "line 0");
}

// A capture that lasts a long run keeps the newest lines in order and counts them all, so its
// memory stays the same however long the run goes on.
TEST(LogCapture, ABoundedOneKeepsTheNewestLinesAndCountsEvery) {
  LogCapture log(10);
  for (int i = 0; i < 1000; ++i) {
    Log::Info("line ", i);
    ASSERT_GE(log.lines().size(), static_cast<std::size_t>(std::min(i + 1, 10)));
    ASSERT_LE(log.lines().size(), 20u);
    ASSERT_EQ(log.lines().back().text, "line " + std::to_string(i));
  }
  EXPECT_EQ(log.written(), 1000u);
  const std::size_t first = log.written() - log.lines().size();
  for (std::size_t k = 0; k < log.lines().size(); ++k) {
    EXPECT_EQ(log.lines()[k].text, "line " + std::to_string(first + k));
  }
  LogCapture none(0);
  Log::Warning("dropped");
  EXPECT_TRUE(none.lines().empty());
  EXPECT_EQ(none.written(), 1u);
}

TEST(LogCapture, ClearingKeepsTheCount) {
  LogCapture log;
  Log::Error("one");
  Log::Error("two");
  log.Clear();
  Log::Error("three");
  EXPECT_EQ(log.written(), 3u);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].text, "three");
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

}  // namespace
