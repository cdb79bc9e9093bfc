#include "tools/sim/deal.h"

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace {

nlohmann::json Deal(std::int32_t level, PlayerGender gender) {
  engine::LogCapture quiet;
  std::unique_ptr<ContentStore> content;  // outlives the engine, whose scenes point into it
  engine::Engine engine;
  std::vector<std::string> errors;
  content = ContentStore::Load(TILETABLE_CONTENT_DIR, errors);
  if (!content) return {};
  return DealOfLevel(*content, level, gender);
}

TEST(DealTool, PrintsTheDealAsTheGameMakesIt) {
  const nlohmann::json deal = Deal(14, PlayerGender::Female);
  ASSERT_FALSE(deal.is_null());
  EXPECT_EQ(deal["level"], 14);
  EXPECT_EQ(deal["record"], 1);  // twelve records: level 14 plays the second again
  EXPECT_EQ(deal["gender"], "female");
  const int columns = deal["columns"];
  const int length = deal["columnLength"];
  EXPECT_EQ(deal["playerSprites"].size(), static_cast<std::size_t>(columns));
  // Every item lies on exactly columnLength tiles over both boards, with the right template.
  std::map<std::string, int> counts;
  std::map<std::string, std::string> kinds;
  for (const char* side : {"player", "enemy"}) {
    ASSERT_EQ(deal[side].size(), static_cast<std::size_t>(columns)) << side;
    for (const auto& column : deal[side]) {
      ASSERT_EQ(column.size(), static_cast<std::size_t>(length));
      for (const auto& tile : column) {
        ++counts[tile["item"]];
        kinds[tile["item"]] = tile["kind"];
      }
    }
  }
  for (const auto& id : deal["playerSprites"]) {
    EXPECT_EQ(counts[id], length) << id;
    EXPECT_EQ(kinds[id], "male") << id;
  }
  for (const auto& id : deal["enemySprites"]) EXPECT_EQ(kinds[id], "female") << id;
}

TEST(DealTool, TheSameLevelAndGenderDealAlikeAndTheOtherGenderUsesTheOtherSeed) {
  const nlohmann::json boy = Deal(4, PlayerGender::Male);
  const nlohmann::json again = Deal(4, PlayerGender::Male);
  const nlohmann::json girl = Deal(4, PlayerGender::Female);
  EXPECT_EQ(boy, again);
  EXPECT_NE(boy["seed"], girl["seed"]);
  EXPECT_NE(boy["player"], girl["player"]);
}

}  // namespace
