#include "tools/sim/differential.h"

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/board/level_deal.h"
#include "game/match/board_manager.h"
#include "tools/sim/deal.h"
#include "tools/sim/headless_game.h"
#include "tools/sim/match_bot.h"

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

// A tile of `board` that lies face down; early in a match there are many.
Tile* FaceDownTile(const Board& board) {
  for (const auto& column : board.columns) {
    for (const auto& tile : column->tiles) {
      if (tile->UpsideDown()) return tile.get();
    }
  }
  return nullptr;
}

// The check is not blind: a scene that shows a tile turned, another tile, another tile in hand
// or the turn otherwise than the match holds it is caught.
TEST(DifferentialCheck, FindsASceneThatShowsTheMatchOtherwise) {
  struct Case {
    const char* what;
    void (*spoil)(BoardManager&);
    const char* found;
  };
  const Case cases[] = {
      {"a tile turned", [](BoardManager& m) { FaceDownTile(*m.PlayerBoard())->Flip(0.0f); },
       "the user's board shows otherwise"},
      {"another tile",
       [](BoardManager& m) {
         Tile& tile = *m.EnemyBoard()->columns[0]->tiles[0];
         tile.SetTileData(tile.IsEmpty() ? m.LevelData()->playerSprites[0] : nullptr);
       },
       "the computer's board shows otherwise: column 0, tile 0"},
      {"another tile in hand",
       [](BoardManager& m) { m.currentTile = FaceDownTile(*m.PlayerBoard()); },
       "another tile in hand"},
      {"the turn", [](BoardManager& m) { m.currentPlayer = Other(m.currentPlayer); }, "turn"},
  };
  HeadlessSession session;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeadlessGame game(session.content(), 4, PlayerGender::Female, 11);
    MatchBot bot;
    BoardManager* match = nullptr;
    int landed = 0;
    bool waiting = false;
    for (int frame = 0; frame < 60 * 60 && landed < 3; ++frame) {
      bot.Act();
      game.Tick();
      match = BoardManager::Instance.get();
      ASSERT_NE(match, nullptr);
      const bool now = match->state == BoardManager::State::WaitingForPlayerInput;
      if (!waiting && now) ++landed;
      waiting = now;
    }
    ASSERT_EQ(landed, 3);
    ASSERT_EQ(SceneShowsCore(*match, true, false), "");
    c.spoil(*match);
    EXPECT_NE(SceneShowsCore(*match, true, false).find(c.found), std::string::npos)
        << SceneShowsCore(*match, true, false);
  }
}

// A whole match checked after every move agrees, and says how many moves it had.
TEST(DifferentialCheck, AWholeMatchShowsTheCoreAfterEveryMove) {
  HeadlessSession session;
  const ScenePlay play = PlayThroughScenes(session.content(), 4, PlayerGender::Female, 11);
  EXPECT_TRUE(play.over);
  EXPECT_GT(play.moves, 3);
  EXPECT_EQ(play.problem, "");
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
