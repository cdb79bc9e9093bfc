#include "tools/sim/differential.h"

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/board/level_deal.h"
#include "tools/sim/deal.h"
#include "tools/sim/headless_game.h"

namespace {

// The rules core deals every level for each gender exactly as the scenes do.
TEST(RulesCore, DealsEveryLevelAsTheScenesDo) {
  for (std::int32_t level = 1; level <= 12; ++level) {
    for (const PlayerGender gender : {PlayerGender::Male, PlayerGender::Female}) {
      // A fresh engine for each deal, as the deal tool has.
      engine::LogCapture quiet;
      std::unique_ptr<ContentStore> content;  // outlives the engine, whose scenes point into it
      engine::Engine engine;
      std::vector<std::string> errors;
      content = ContentStore::Load(TILETABLE_CONTENT_DIR, errors);
      ASSERT_TRUE(content);
      ASSERT_EQ(content->levels().size(), 12u);
      const LevelData& record = *content->levels()[static_cast<std::size_t>(level - 1)];
      std::map<rules::Item, std::string> ids;
      for (const auto* list : {&record.playerSprites, &record.enemySprites}) {
        for (const TileData* item : *list) ids[RulesItem(item)] = std::string(content->IdOf(item));
      }
      const nlohmann::json scenes = DealOfLevel(*content, level, gender);
      rules::Match core;
      core.Deal(DealPlanOf(record, gender), gender);
      for (const auto& [side, board] :
           {std::pair{"player", &core.userBoard()}, std::pair{"enemy", &core.computerBoard()}}) {
        nlohmann::json columns = nlohmann::json::array();
        for (int c = 0; c < board->columns; ++c) {
          nlohmann::json tiles = nlohmann::json::array();
          for (const rules::TileFace& tile : board->column(c)) {
            tiles.push_back({{"item", ids.at(tile.item)},
                             {"kind", tile.target == PlayerGender::Male ? "male" : "female"}});
            EXPECT_TRUE(tile.faceDown);
          }
          columns.push_back(tiles);
        }
        EXPECT_EQ(columns, scenes[side]) << "level " << level << ", " << side;
      }
    }
  }
}

// Matches played through the scenes and on the rules core with the same choices agree, over
// every level and both genders. Four groups, so that they run side by side.
class Differential : public testing::TestWithParam<int> {};

TEST_P(Differential, ScenesAndRulesCoreAgreeMoveForMove) {
  const int group = GetParam();
  const DifferentialResult result = RunDifferential(
      {.matches = 25, .levels = {}, .seed = 1000 + static_cast<std::uint64_t>(25 * group)});
  for (const std::string& problem : result.problems) ADD_FAILURE() << problem;
  EXPECT_EQ(result.matches, 25);
  EXPECT_EQ(result.mismatches, 0);
  EXPECT_GT(result.moves, 25 * 4);
}

INSTANTIATE_TEST_SUITE_P(FourGroups, Differential, testing::Range(0, 4));

// The comparison is not blind: a match written down differently from how it went is caught.
TEST(DifferentialCheck, FindsAWrongColumnAWrongPushOutAndAWrongWinner) {
  HeadlessSession session;
  const LevelData& record = *session.content().levels()[3];
  const ScenePlay play = PlayThroughScenes(session.content(), 4, PlayerGender::Female, 11);
  ASSERT_TRUE(play.over);
  ASSERT_GT(play.moves.size(), 3u);
  EXPECT_EQ(CompareWithCore(play, record), "");

  ScenePlay otherColumn = play;
  ScenePlay::Move& second = otherColumn.moves[1];
  second.column = (second.column + 1) % static_cast<int>(record.playerSprites.size());
  EXPECT_NE(CompareWithCore(otherColumn, record), "");

  ScenePlay otherTile = play;
  otherTile.moves[0].pushedOut += 1;
  EXPECT_NE(CompareWithCore(otherTile, record).find("pushes out another tile"), std::string::npos);

  ScenePlay otherWinner = play;
  otherWinner.userWon = !otherWinner.userWon;
  EXPECT_NE(CompareWithCore(otherWinner, record).find("winner"), std::string::npos);

  ScenePlay otherGender = play;
  otherGender.gender = PlayerGender::Male;
  EXPECT_NE(CompareWithCore(otherGender, record).find("dealt otherwise"), std::string::npos);
}

// A long run keeps the first lines of its mismatches and counts the rest, and says so.
TEST(DifferentialCheck, KeepsTheFirstMismatchLinesAndCountsTheRest) {
  DifferentialResult result;
  const std::size_t kept = DifferentialResult::kProblemsKept;
  for (std::size_t i = 0; i < kept + 25; ++i) NoteProblem(result, "line " + std::to_string(i));
  ASSERT_EQ(result.problems.size(), kept);
  EXPECT_EQ(result.problems.front(), "line 0");
  EXPECT_EQ(result.problems.back(), "line " + std::to_string(kept - 1));
  EXPECT_EQ(result.problemsLeftOut, 25);
  std::ostringstream printed;
  PrintDifferential({}, result, printed);
  EXPECT_NE(printed.str().find("mismatch: 25 more, not written down\n"), std::string::npos)
      << printed.str();
}

}  // namespace
