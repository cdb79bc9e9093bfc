#include "app/app_options.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using Args = std::vector<std::string>;

AppOptions Accepted(const Args& args) {
  std::string error;
  const auto options = ParseAppOptions(args, error);
  EXPECT_TRUE(options) << error;
  EXPECT_EQ(error, "");
  return options.value_or(AppOptions{});
}

TEST(AppOptionsTest, NoFlagsMeansTheWindow) {
  const AppOptions options = Accepted({});
  EXPECT_FALSE(options.headless);
  EXPECT_FALSE(options.size);
  EXPECT_TRUE(options.screenshot.empty());
  EXPECT_FALSE(options.quitAfter);
}

TEST(AppOptionsTest, AHeadlessRunKeepsItsFramesAndMayGiveItsScreenSize) {
  const AppOptions options =
      Accepted({"--headless", "--frames", "30", "--size", "720x1280", "--data-dir", "d"});
  EXPECT_TRUE(options.headless);
  EXPECT_EQ(options.frames, 30);
  ASSERT_TRUE(options.size);
  EXPECT_EQ(options.size->width, 720);
  EXPECT_EQ(options.size->height, 1280);
  EXPECT_EQ(options.dataDir, "d");
}

TEST(AppOptionsTest, AWindowRunTakesItsSizeScreenshotAndEnd) {
  const AppOptions options = Accepted(
      {"--size", "360x640", "--screenshot", "shot.png", "--at", "2.5", "--quit-after", "3"});
  EXPECT_FALSE(options.headless);
  ASSERT_TRUE(options.size);
  EXPECT_EQ(options.size->width, 360);
  EXPECT_EQ(options.size->height, 640);
  EXPECT_EQ(options.screenshot, "shot.png");
  EXPECT_DOUBLE_EQ(options.screenshotAt, 2.5);
  ASSERT_TRUE(options.quitAfter);
  EXPECT_DOUBLE_EQ(*options.quitAfter, 3.0);
}

TEST(AppOptionsTest, TheMeasuringRunsAreWindowRunsAndChangeNothingElse) {
  const AppOptions plain = Accepted({});
  EXPECT_FALSE(plain.startupReport);
  EXPECT_FALSE(plain.countFrames);
  const AppOptions options = Accepted({"--startup-report", "--count-frames", "--data-dir", "d"});
  EXPECT_TRUE(options.startupReport);
  EXPECT_TRUE(options.countFrames);
  EXPECT_FALSE(options.headless);
  EXPECT_FALSE(options.quitAfter);
  EXPECT_TRUE(options.screenshot.empty());
  EXPECT_EQ(options.dataDir, "d");
}

TEST(AppOptionsTest, AScreenshotWithoutAtIsOfTheFirstFrame) {
  const AppOptions options = Accepted({"--screenshot", "first.png"});
  EXPECT_DOUBLE_EQ(options.screenshotAt, 0.0);
  EXPECT_FALSE(options.quitAfter);
}

TEST(AppOptionsTest, SizesAtTheLimitsAndSecondsInAnyDecimalFormAreTaken) {
  const AppOptions smallest = Accepted({"--size", "1x1", "--quit-after", "0"});
  EXPECT_EQ(smallest.size->width, 1);
  EXPECT_DOUBLE_EQ(*smallest.quitAfter, 0.0);
  const AppOptions largest = Accepted({"--size", "16384x16384", "--quit-after", "1e2"});
  EXPECT_EQ(largest.size->height, 16384);
  EXPECT_DOUBLE_EQ(*largest.quitAfter, 100.0);
}

struct Refusal {
  Args args;
  const char* says;  // a part of the one-line message
};

class AppOptionsRefusalTest : public ::testing::TestWithParam<Refusal> {};

TEST_P(AppOptionsRefusalTest, IsRefusedWithAOneLineMessage) {
  std::string error;
  EXPECT_FALSE(ParseAppOptions(GetParam().args, error));
  EXPECT_NE(error.find(GetParam().says), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Malformed, AppOptionsRefusalTest,
    ::testing::Values(Refusal{{"--headless"}, "--headless needs --frames N"},
                      Refusal{{"--headless", "--frames", "-1"}, "not '-1'"},
                      Refusal{{"--headless", "--frames", "ten"}, "not 'ten'"},
                      Refusal{{"--frames", "10"}, "--frames is for --headless"},
                      Refusal{{"--size", "0x640"}, "--size takes WIDTHxHEIGHT"},
                      Refusal{{"--size", "360x16385"}, "not '360x16385'"},
                      Refusal{{"--size", "360"}, "not '360'"},
                      Refusal{{"--size", "360x"}, "not '360x'"},
                      Refusal{{"--size", "x640"}, "not 'x640'"},
                      Refusal{{"--size", "-360x640"}, "not '-360x640'"},
                      Refusal{{"--size", "360x640x2"}, "not '360x640x2'"},
                      Refusal{{"--size", "360.5x640"}, "not '360.5x640'"},
                      Refusal{{"--size", "99999999999x1"}, "not '99999999999x1'"},
                      Refusal{{"--size"}, "--size needs a value"},
                      Refusal{{"--screenshot", "a.png", "--at", "-1"}, "--at takes seconds"},
                      Refusal{{"--screenshot", "a.png", "--at", "soon"}, "not 'soon'"},
                      Refusal{{"--screenshot", "a.png", "--at", "inf"}, "not 'inf'"},
                      Refusal{{"--screenshot", "a.png", "--at", "nan"}, "not 'nan'"},
                      Refusal{{"--screenshot", "a.png", "--at", "2s"}, "not '2s'"},
                      Refusal{{"--screenshot", "a.png", "--at", ""}, "not ''"},
                      Refusal{{"--quit-after", "-0.5"}, "--quit-after takes seconds"},
                      Refusal{{"--at", "2"}, "--at needs --screenshot FILE"},
                      Refusal{{"--screenshot", ""}, "--screenshot takes the name"},
                      Refusal{{"--screenshot", "a.png", "--screenshot", "b.png"}, "given twice"},
                      Refusal{{"--screenshot", "a.png", "--at", "3", "--quit-after", "2"},
                              "--quit-after ends the run before --at"},
                      Refusal{{"--headless", "--frames", "5", "--screenshot", "a.png"},
                              "--screenshot needs the window"},
                      Refusal{{"--headless", "--frames", "5", "--quit-after", "1"},
                              "--quit-after is for the window"},
                      Refusal{{"--headless", "--frames", "5", "--startup-report"},
                              "--startup-report is for the window"},
                      Refusal{{"--headless", "--frames", "5", "--count-frames"},
                              "--count-frames is for the window"},
                      Refusal{{"--headless", "--frames", "5", "--data-dir", ""},
                              "--data-dir takes a folder, not an empty name"},
                      Refusal{{"--content", ""}, "--content takes a folder, not an empty name"},
                      Refusal{{"--window"}, "unknown option '--window'"},
                      Refusal{{"window"}, "unexpected argument 'window'"},
                      Refusal{{"--headless=yes", "--frames", "5"}, "--headless takes no value"},
                      // Every value given is read, not only the last.
                      Refusal{{"--size", "0x0", "--size", "360x640"}, "not '0x0'"}));

TEST(AppOptionsTest, TheLastOfAValueGivenTwiceCounts) {
  const AppOptions options =
      Accepted({"--size", "1x1", "--data-dir", "a", "--size=360x640", "--data-dir", "b"});
  ASSERT_TRUE(options.size);
  EXPECT_EQ(options.size->width, 360);
  EXPECT_EQ(options.dataDir, "b");
}

TEST(AppOptionsTest, HelpThenVersionWinOverALineThatWouldNotParse) {
  std::string error;
  const auto help = ParseAppOptions({"--frames", "--version", "--nonsense", "-h"}, error);
  ASSERT_TRUE(help) << error;
  EXPECT_TRUE(help->help);
  const auto version = ParseAppOptions({"--size", "0x0", "--version"}, error);
  ASSERT_TRUE(version) << error;
  EXPECT_FALSE(version->help);
  EXPECT_TRUE(version->version);
  EXPECT_EQ(AppVersion().rfind("tiletable ", 0), 0u);
}

TEST(AppOptionsTest, TheHelpNamesEveryOptionWithinATerminalsWidth) {
  const std::string usage = AppHelp();
  std::istringstream page(usage);
  for (std::string line; std::getline(page, line);) EXPECT_LE(line.size(), 80u) << line;
  for (const char* option :
       {"--headless", "--frames", "--size", "--screenshot", "--at", "--quit-after", "--data-dir",
        "--content", "--editor", "--startup-report", "--count-frames", "--help", "--version"}) {
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  }
}

}  // namespace
