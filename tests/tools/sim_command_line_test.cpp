/*
 * Hands argument lists to ReadSimLine and checks the SimReading that comes back; no command is
 * run. Two parameterised suites carry the tables: lines that must be taken, each with a lambda
 * that inspects the options read, and lines that must be refused, each with a piece of the
 * expected reason. The tests look at the kind of a reading before its contents, since a Run
 * reading is judged by its line and the others by their text. Two plain tests at the end cover the
 * help and version texts and the width of the help pages.
 */
#include "tools/sim/sim_command_line.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Args = std::vector<std::string>;
using Kind = command_line::Reading::Kind;

// The args begin with the command itself, with no program name before it.
struct Taken {
  Args args;
  std::function<void(const SimLine&)> check;  // what the line must hold
};

class SimLineTakenTest : public ::testing::TestWithParam<Taken> {};

// A row needs at least one argument, because args[0] is indexed without a check. The kind is
// asserted first, so a line refused by mistake ends the test with its reason printed instead of
// running the row's check on options that were not read.
TEST_P(SimLineTakenTest, IsReadIntoTheCommandsOptions) {
  const SimReading reading = ReadSimLine(GetParam().args);
  ASSERT_EQ(reading.kind, Kind::Run) << reading.text;
  EXPECT_EQ(reading.line.command, GetParam().args[0]);
  GetParam().check(reading.line);
}

// No name generator is given, so gtest names the rows by their index; a row put in the middle
// shifts the names of those after it.
INSTANTIATE_TEST_SUITE_P(
    Lines, SimLineTakenTest,
    ::testing::Values(
        Taken{{"deal", "--level", "3", "--gender", "female"},
              [](const SimLine& l) {
                EXPECT_EQ(l.level, 3);
                EXPECT_EQ(l.gender, PlayerGender::Female);
                EXPECT_EQ(l.content, DefaultContentFolder());
              }},
        // Given twice, the last one counts.
        Taken{{"deal", "--level", "1", "--gender", "male", "--level", "2147483647"},
              [](const SimLine& l) { EXPECT_EQ(l.level, 2147483647); }},
        Taken{{"play"},
              [](const SimLine& l) {
                // Without --level, play goes through levels and its options land in l.levels. This
                // row pins the defaults: one level, male, seed 1, no data folder.
                EXPECT_TRUE(l.playsLevels);
                EXPECT_EQ(l.levels.levels, 1);
                EXPECT_EQ(l.levels.gender, PlayerGender::Male);
                EXPECT_EQ(l.levels.seed, 1u);
                EXPECT_TRUE(l.levels.dataDir.empty());
              }},
        Taken{{"play", "--levels", "2", "--gender", "female", "--seed", "9", "--trace",
               "--data-dir", "d", "--keep-going", "--content", "c"},
              [](const SimLine& l) {
                EXPECT_TRUE(l.playsLevels);
                EXPECT_EQ(l.levels.levels, 2);
                EXPECT_EQ(l.levels.gender, PlayerGender::Female);
                EXPECT_EQ(l.levels.seed, 9u);
                EXPECT_TRUE(l.levels.trace);
                EXPECT_EQ(l.levels.dataDir, "d");
                EXPECT_TRUE(l.levels.keepGoing);
                EXPECT_EQ(l.levels.content, "c");
              }},
        Taken{{"play", "--level", "4", "--gender", "male", "--matches", "3", "--seed",
               "18446744073709551615"},
              [](const SimLine& l) {
                // Giving --level turns play into matches of that one level, so the options are
                // read from l.matches instead of l.levels.
                EXPECT_FALSE(l.playsLevels);
                EXPECT_EQ(l.matches.level, 4);
                EXPECT_EQ(l.matches.matches, 3);
                // This is 2^64 - 1, the largest unsigned 64-bit number; a seed that passed through
                // a signed integer or a double on the way would not come out equal.
                EXPECT_EQ(l.matches.seed, 18446744073709551615u);
                EXPECT_FALSE(l.matches.trace);
              }},
        // A value that reads as a command's name is still the option's.
        Taken{{"record", "--level", "2", "--gender", "male", "--data-dir", "deal",
               "--stop-after-move", "0", "--states", "s"},
              [](const SimLine& l) {
                EXPECT_EQ(l.record.dataDir, "deal");
                // 0 is the lowest count taken; the refusal table turns down -1.
                EXPECT_EQ(l.record.stopAfterMove, 0);
                EXPECT_EQ(l.record.statesFile, "s");
              }},
        Taken{{"record", "--level", "2", "--gender", "female", "--data-dir", "d"},
              [](const SimLine& l) { EXPECT_FALSE(l.record.stopAfterMove); }},
        Taken{{"resume", "--data-dir=d", "--finish", "--seed", "0"},
              [](const SimLine& l) {
                // The joined form --data-dir=d must give the same value as the two words
                // --data-dir d.
                EXPECT_EQ(l.resume.dataDir, "d");
                EXPECT_TRUE(l.resume.finish);
                // A seed may be 0, unlike the counts, which start at 1.
                EXPECT_EQ(l.resume.seed, 0u);
              }},
        Taken{{"balance", "--level", "3", "--games", "500", "--policy", "lookahead"},
              [](const SimLine& l) {
                // One command has three shapes and balanceOf tells them apart: a plain --level
                // gives Level, --table gives Table and --search gives Search. The options of a
                // search are read from l.search, the others from l.balance.
                EXPECT_EQ(l.balanceOf, SimLine::Balance::Level);
                EXPECT_EQ(l.balance.policy, UserPolicy::Lookahead);
                EXPECT_EQ(l.balance.games, 500);
              }},
        Taken{{"balance", "--table", "--games", "5"},
              [](const SimLine& l) { EXPECT_EQ(l.balanceOf, SimLine::Balance::Table); }},
        Taken{{"balance", "--search", "--level", "2", "--games", "10", "--target", "50",
               "--tolerance", "1.5", "--seed", "7", "--keep", "1000000"},
              [](const SimLine& l) {
                EXPECT_EQ(l.balanceOf, SimLine::Balance::Search);
                EXPECT_EQ(l.search.level, 2);
                EXPECT_EQ(l.search.games, 10);
                EXPECT_EQ(l.search.seed, 7u);
                // The line takes percentages and the options hold fractions: 50 becomes 0.5 and a
                // tolerance of 1.5 becomes 0.015. The comparison allows for rounding in that
                // division.
                EXPECT_DOUBLE_EQ(l.search.target, 0.5);
                EXPECT_DOUBLE_EQ(l.search.tolerance, 0.015);
                // Not given on the line, so it must equal the default; taking it from a fresh
                // SeedSearchOptions keeps the number out of this test.
                EXPECT_DOUBLE_EQ(l.search.margin, SeedSearchOptions{}.margin);
                EXPECT_EQ(l.search.keep, 1000000);
              }},
        Taken{{"differential"},
              [](const SimLine& l) {
                EXPECT_EQ(l.differential.matches, 100);
                // An empty list means that no level was named; the next row shows --level 3
                // becoming a list of one.
                EXPECT_TRUE(l.differential.levels.empty());
              }},
        Taken{{"differential", "--level", "3", "--matches", "10000000"}, [](const SimLine& l) {
                EXPECT_EQ(l.differential.levels, std::vector<std::int32_t>{3});
                // The largest count differential takes: 10000001 is refused in the table below.
                EXPECT_EQ(l.differential.matches, 10000000);
              }}));

struct Refusal {
  Args args;
  // Matched as a substring, so the rest of the wording can change without touching the row.
  const char* says;  // a part of the one-line reason
};

class SimLineRefusalTest : public ::testing::TestWithParam<Refusal> {};

TEST_P(SimLineRefusalTest, IsRefusedInOneLine) {
  const SimReading reading = ReadSimLine(GetParam().args);
  ASSERT_EQ(reading.kind, Kind::Refused);
  EXPECT_NE(reading.text.find(GetParam().says), std::string::npos) << reading.text;
  // Even a newline at the very end fails this.
  EXPECT_EQ(reading.text.find('\n'), std::string::npos) << reading.text;
}

// Several rows sit one step past a limit: level 2147483648 is one more than the largest signed
// 32-bit number, which the table above takes. Others pair options that do not belong together,
// such as --keep without --search. The empty row is allowed here because this test does not index
// args.
INSTANTIATE_TEST_SUITE_P(
    Lines, SimLineRefusalTest,
    ::testing::Values(
        Refusal{{}, "the commands are 'deal', 'play', 'check'"},
        Refusal{{"frob"}, "the commands are"},
        Refusal{{"deal", "--gender", "male"}, "--level is required"},
        // Every value given is read, not only the last.
        Refusal{{"deal", "--level", "x", "--level", "1", "--gender", "male"}, "not 'x'"},
        Refusal{{"deal", "--level", "2147483648", "--gender", "male"},
                "--level takes a level number from 1, not '2147483648'"},
        Refusal{{"deal", "--level", "1", "--gender", "other"},
                "--gender is male or female, not 'other'"},
        // An unknown word is named before what is missing.
        Refusal{{"deal", "--levle", "1"}, "unknown option '--levle' for deal"},
        Refusal{{"deal", "--level", "1", "--gender", "male", "--seed", "1"},
                "unknown option '--seed' for deal"},
        Refusal{{"--content", "c", "deal"}, "unknown option '--content'"},
        Refusal{{"check", "c"}, "unexpected argument 'c' for check"},
        Refusal{{"check", "--content", ""}, "--content takes a folder, not an empty name"},
        Refusal{{"play", "--seed", "-1"}, "--seed takes a whole number, not '-1'"},
        Refusal{{"play", "--trace=yes"}, "--trace takes no value"},
        Refusal{{"play", "--level", "1"}, "--gender is required to play matches of one level"},
        Refusal{{"play", "--level", "1", "--gender", "male", "--matches", "100001"},
                "--matches takes a count from 1, not '100001'"},
        Refusal{{"play", "--matches", "1", "--data-dir", "d"}, "play from the stored level"},
        Refusal{{"play", "--keep-going"}, "--keep-going needs --data-dir"},
        Refusal{{"resume", "--data-dir"}, "--data-dir needs a value"},
        Refusal{{"record", "--level", "1", "--gender", "male", "--data-dir", "d",
                 "--stop-after-move", "-1"},
                "--stop-after-move takes a move count from 0, not '-1'"},
        Refusal{{"balance", "--level", "1"}, "--games is required"},
        Refusal{{"balance", "--level", "1", "--games", "0"}, "--games takes a count from 1"},
        Refusal{{"balance", "--search", "--level", "1", "--games", "1", "--target", "nan"},
                "--target takes a percentage from 0 to 100, not 'nan'"},
        Refusal{{"balance", "--search", "--level", "1", "--games", "1", "--target", "100.5"},
                "not '100.5'"},
        Refusal{{"balance", "--level", "1", "--games", "1", "--keep", "2"}, "go with --search"},
        Refusal{{"differential", "--matches", "10000001"}, "--matches takes a count from 1"}));

TEST(SimLineTest, HelpWinsOverEverythingElseAndTellsTheCommandsOwnPage) {
  const SimReading whole = ReadSimLine({"--help"});
  ASSERT_EQ(whole.kind, Kind::Help);
  for (const char* command :
       {"deal", "play", "check", "record", "resume", "balance", "differential"}) {
    // The newline before and the space after pin the name to the start of a line, so a mention of
    // the command inside another sentence does not count.
    EXPECT_NE(whole.text.find("\ntiletable-sim " + std::string(command) + " "), std::string::npos)
        << command;
  }
  // 'x' is no count and --nonsense is no option, so either would get the line refused; the -h
  // after them must still win.
  const SimReading balance = ReadSimLine({"balance", "--games", "x", "--nonsense", "-h"});
  ASSERT_EQ(balance.kind, Kind::Help);
  // rfind with position 0 looks at the start of the text alone, which makes this a starts-with
  // test.
  EXPECT_EQ(balance.text.rfind("tiletable-sim balance - ", 0), 0u) << balance.text;
  EXPECT_EQ(balance.text.find("tiletable-sim deal"), std::string::npos);
  const SimReading version = ReadSimLine({"--version"});
  ASSERT_EQ(version.kind, Kind::Version);
  EXPECT_EQ(version.text.rfind("tiletable-sim ", 0), 0u);
}

TEST(SimLineTest, NoLineOfAnyHelpPageIsWiderThanATerminal) {
  for (const char* command :
       {"", "deal", "play", "check", "record", "resume", "balance", "differential"}) {
    // The empty name stands for the general page, asked for with --help alone.
    const Args args = *command ? Args{command, "--help"} : Args{"--help"};
    std::istringstream page(ReadSimLine(args).text);
    for (std::string line; std::getline(page, line);) {
      // getline drops the newline, so 80 characters pass and 81 fail. The size is in bytes, so a
      // character outside ASCII counts as more than one.
      EXPECT_LE(line.size(), 80u) << command << ": " << line;
    }
  }
}

}  // namespace
