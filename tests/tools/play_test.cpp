#include "tools/sim/play.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/support/temp_folder.h"
#include "tools/sim/headless_game.h"
#include "tools/sim/match_bot.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string Played(const PlayOptions& options) {
  std::ostringstream out;
  EXPECT_TRUE(PlayMatches(options, out)) << out.str();
  return out.str();
}

TEST(PlayTool, PrintsEachMatchATraceAndASummary) {
  const std::string out =
      Played({.level = 1, .gender = PlayerGender::Female, .matches = 2, .seed = 5, .trace = true});
  int matches = 0, summaries = 0, overs = 0, moves = 0;
  double lastTime = 0.0;
  for (const std::string& line : Lines(out)) {
    if (line.rfind("match ", 0) == 0) {
      ++matches;
      EXPECT_NE(line.find(matches == 1 ? "(seed 5)" : "(seed 6)"), std::string::npos) << line;
      EXPECT_NE(line.find("winner "), std::string::npos);
      EXPECT_NE(line.find(" moves, "), std::string::npos);
      EXPECT_NE(line.find(" s of game time, "), std::string::npos);
      EXPECT_NE(line.find("user collected ["), std::string::npos);
    } else if (line.rfind("summary: 2 matches", 0) == 0) {
      ++summaries;
      EXPECT_NE(line.find("seeds 5 to 6"), std::string::npos) << line;
    } else if (line.rfind("wall clock: ", 0) == 0) {
      EXPECT_EQ(summaries, 1) << "the wall clock comes last, apart from what repeats exactly";
    } else {
      const auto event = nlohmann::json::parse(line);
      const double time = event["time"];
      if (event["event"] == "move chosen") ++moves;
      if (event["event"] == "game over") {
        ++overs;
        lastTime = 0.0;  // the next match starts its own clock
      } else {
        EXPECT_GE(time, lastTime);
        if (lastTime == 0.0) {
          EXPECT_LT(time, 10.0) << "a match's clock starts at its beginning";
        }
        lastTime = time;
      }
    }
  }
  EXPECT_EQ(matches, 2);
  EXPECT_EQ(summaries, 1);
  EXPECT_EQ(overs, 2);
  EXPECT_GT(moves, 2);
}

// The matches of a run share one engine and one load of the content; none may carry anything
// into the next. Match 3 of a run from seed 5 is, event for event, a lone match with seed 7.
TEST(PlayTool, ALaterMatchOfARunPlaysAsALoneMatchWithItsSeed) {
  const auto run = Lines(
      Played({.level = 3, .gender = PlayerGender::Female, .matches = 3, .seed = 5, .trace = true}));
  const auto lone = Lines(
      Played({.level = 3, .gender = PlayerGender::Female, .matches = 1, .seed = 7, .trace = true}));
  auto after = [](const std::vector<std::string>& lines, const std::string& start) {
    std::size_t i = 0;
    while (i < lines.size() && lines[i].rfind(start, 0) != 0) ++i;
    return i == lines.size() ? i : i + 1;
  };
  const std::size_t third = after(run, "match 2 ");
  const std::size_t end = after(run, "match 3 ");
  ASSERT_LT(third, end);
  std::vector<std::string> played(run.begin() + static_cast<std::ptrdiff_t>(third),
                                  run.begin() + static_cast<std::ptrdiff_t>(end));
  played.back().replace(0, 7, "match 1");
  const std::vector<std::string> alone(lone.begin(),
                                       lone.begin() + static_cast<std::ptrdiff_t>(played.size()));
  EXPECT_EQ(played, alone);
  EXPECT_EQ(played.back().rfind("match 1 (seed 7): level 3", 0), 0u) << played.back();
}

TEST(PlayTool, RefusesContentThatCannotLoadWithTheLoadersLines) {
  support::TempFolder empty;
  std::ostringstream out;
  try {
    PlayMatches({.matches = 1, .content = empty.path()}, out);
    FAIL() << "played on content that cannot load:\n" << out.str();
  } catch (const ContentRefused& refused) {
    EXPECT_EQ(refused.folder(), empty.path());
    ASSERT_FALSE(refused.problems().empty());
    EXPECT_EQ(refused.problems().back().rfind("effects.json: cannot be read", 0), 0u)
        << refused.problems().back();
  }
  EXPECT_EQ(out.str(), "");
}

// A folder that is not there is one problem, said in one line, not one for each file.
TEST(PlayTool, RefusesAMissingContentFolderAsAWhole) {
  std::ostringstream out;
  try {
    PlayMatches({.matches = 1, .content = "/no/such/content"}, out);
    FAIL() << "played on content that is not there:\n" << out.str();
  } catch (const ContentRefused& refused) {
    EXPECT_EQ(refused.folder(), "/no/such/content");
    EXPECT_TRUE(refused.problems().empty());
    EXPECT_STREQ(refused.what(), "cannot read the content in /no/such/content: no such folder");
  }
  EXPECT_EQ(out.str(), "");
}

TEST(HeadlessSession, MatchesOneAfterAnotherLeaveNothingBehind) {
  HeadlessSession session;
  std::vector<std::size_t> objects;
  for (std::uint64_t seed = 1; seed <= 4; ++seed) {
    HeadlessGame game(session.content(), 2, PlayerGender::Male, seed);
    objects.push_back(session.engine().objectCount());
    MatchBot bot;
    for (int frame = 0; frame < 60 * 60 * 10 && !game.over(); ++frame) {
      bot.Act();
      game.Tick();
    }
    EXPECT_TRUE(game.over()) << "seed " << seed;
    EXPECT_EQ(game.log().Count(engine::LogLevel::Error), 0u) << "seed " << seed;
  }
  // The first match builds the templates; every later one finds the same world at its start.
  EXPECT_EQ(objects[2], objects[1]);
  EXPECT_EQ(objects[3], objects[1]);
}

TEST(PlayTool, FiftyMatchesOnEachOfTheFirstLevelsAllReachGameOver) {
  for (int level : {1, 2, 3}) {
    std::ostringstream out;
    EXPECT_TRUE(PlayMatches(
        {.level = level, .gender = PlayerGender::Male, .matches = 50, .seed = 100, .trace = false},
        out))
        << "level " << level << "\n"
        << out.str();
    EXPECT_NE(out.str().find("summary: 50 matches"), std::string::npos);
  }
}

}  // namespace
