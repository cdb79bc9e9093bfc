#include "game/levels/content_store.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/core/world.h"
#include "engine/ui/font.h"
#include "game/levels/content_reader.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/must.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kShipped = TILETABLE_CONTENT_DIR;

json ReadJson(const fs::path& file) {
  return json::parse(std::ifstream(file));
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& line : lines) all += line + "\n";
  return all;
}

class ContentTest : public support::EngineTest {};

// An item's name is pictured in the face the interface's texts are set in, and as wide as its
// letters there: a picture of the wrong aspect would squeeze or stretch them.
TEST_F(ContentTest, AnItemsNamePictureIsSetInTheInterfacesFace) {
  std::vector<std::string> errors;
  auto store = ContentStore::Load(kShipped, errors);
  ASSERT_TRUE(store) << Joined(errors);
  const engine::Font& face = engine::DefaultFont();
  for (const LevelData* level : store->levels()) {
    for (const TileData* item : level->playerSprites) {
      const engine::Sprite& name = *item->tileNameSprite;
      const auto* text = std::get_if<engine::TextImage>(&name.image());
      ASSERT_NE(text, nullptr) << item->tileName;
      EXPECT_EQ(text->font, engine::FindTextFontFile()) << item->tileName;
      const float letters = face.Width(item->tileName, 64) / face.MetricsAt(64).lineHeight;
      EXPECT_GE(name.aspect(), letters) << item->tileName;
      EXPECT_LE(name.aspect(), letters + 0.6f) << item->tileName;
    }
  }
}

TEST_F(ContentTest, TheShippedContentLoads) {
  std::vector<std::string> errors;
  auto store = ContentStore::Load(kShipped, errors);
  ASSERT_TRUE(store) << Joined(errors);
  EXPECT_TRUE(errors.empty());

  const auto& levels = store->levels();
  ASSERT_GE(levels.size(), 12u);
  EXPECT_GE(levels[0]->playerSprites.size(), 2u);  // the tutorial points at two columns
  std::set<const TileData*> seen;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    SCOPED_TRACE("level " + std::to_string(i + 1));
    const LevelData& level = *levels[i];
    ASSERT_TRUE(level.maleCharacter && level.femaleCharacter);
    EXPECT_TRUE(level.maleCharacter->model);
    EXPECT_TRUE(level.maleCharacter->model->isTemplate());
    EXPECT_LE(level.playerSprites.size(), 5u);
    EXPECT_LE(level.columnLength, 4);
    EXPECT_NE(level.boyPlayerSeed, level.girlPlayerSeed);
    for (const TileData* item : level.playerSprites) {
      // Each level has its own items.
      EXPECT_TRUE(seen.insert(item).second) << store->IdOf(item);
      EXPECT_EQ(item->sprite, store->FindItem(store->IdOf(item))->sprite);
    }
  }
  // The last levels are the biggest boards.
  EXPECT_EQ(levels.back()->playerSprites.size(), 5u);
  EXPECT_EQ(levels.back()->columnLength, 4);
  // Per item its icon and its name in each language, two pictures per character, and the
  // interface's glyphs, each made once.
  const InterfaceStyle::Glyphs& glyphs = store->interface().glyphs;
  std::set<const engine::Sprite*> distinct(glyphs.happyEmojis.begin(), glyphs.happyEmojis.end());
  distinct.insert(glyphs.sadEmojis.begin(), glyphs.sadEmojis.end());
  distinct.insert(glyphs.sparkleFrames.begin(), glyphs.sparkleFrames.end());
  distinct.insert({glyphs.rays, glyphs.coin, glyphs.home, glyphs.play, glyphs.continueMatch,
                   glyphs.retry, glyphs.settings, glyphs.close});
  // The scene's own: the tiles' back, the shadow spot and the edge darkening.
  const std::size_t languages = store->languages().size();
  EXPECT_EQ(languages, 5u);
  EXPECT_EQ(store->spriteCount(),
            (1 + languages) * store->itemCount() + 2 * 2 + distinct.size() + 3);
  const SceneLook& scene = store->scene();
  for (const LevelData* level : levels)
    EXPECT_TRUE(scene.themes.contains(level->theme)) << level->theme;
  EXPECT_TRUE(scene.sprites.tileBack && scene.sprites.shadow && scene.sprites.vignette);
}

// Loaded, the selection cards show icons (what a run without a window keeps); a portrait drawn
// later takes the card's place, and only for a character that exists.
TEST_F(ContentTest, ASelectionPictureReplacesTheIconOfItsCharacterOnly) {
  std::vector<std::string> errors;
  auto store = ContentStore::Load(kShipped, errors);
  ASSERT_TRUE(store) << Joined(errors);
  const CharacterData& boy = support::Must(store->FindCharacter("boy"));
  const CharacterData& girl = support::Must(store->FindCharacter("girl"));
  ASSERT_TRUE(std::holds_alternative<engine::IconImage>(boy.genderSelectionSprite->image()));
  const engine::Sprite* girlIcon = girl.genderSelectionSprite;
  const engine::Sprite* winIcon = boy.levelWinSprite;

  const engine::Pixels picture{2, 1, {10, 20, 30, 255, 0, 0, 0, 0}};
  EXPECT_FALSE(store->UseSelectionPicture("nobody", picture));
  EXPECT_FALSE(store->UseSelectionPicture("boy", engine::Pixels{}));
  EXPECT_TRUE(std::holds_alternative<engine::IconImage>(boy.genderSelectionSprite->image()));
  ASSERT_TRUE(store->UseSelectionPicture("boy", picture));
  const auto* made = std::get_if<engine::PixelImage>(&boy.genderSelectionSprite->image());
  ASSERT_TRUE(made && made->pixels);
  EXPECT_EQ(made->pixels->rgba, picture.rgba);
  EXPECT_FLOAT_EQ(boy.genderSelectionSprite->aspect(), 2.0f);
  EXPECT_EQ(girl.genderSelectionSprite, girlIcon);
  EXPECT_EQ(boy.levelWinSprite, winIcon);
  const auto characters = store->characters();
  ASSERT_EQ(characters.size(), 2u);
  EXPECT_EQ(characters[0].first, "boy");
  EXPECT_EQ(characters[0].second, &boy);
}

TEST_F(ContentTest, TheShippedInterfaceValuesLandInTheirFields) {
  std::vector<std::string> errors;
  auto store = ContentStore::Load(kShipped, errors);
  ASSERT_TRUE(store) << Joined(errors);
  const InterfaceStyle& style = store->interface();
  EXPECT_EQ(style.colors.backdrop,
            (engine::Color{0x2a / 255.0f, 0x1f / 255.0f, 0x4e / 255.0f, 0x99 / 255.0f}));
  EXPECT_EQ(style.screens.ingame.from, UIPanel::Direction::Up);
  EXPECT_EQ(style.screens.ingame.hideTo, UIPanel::Direction::Up);
  EXPECT_FLOAT_EQ(style.screens.ingame.transitionTime, 0.3f);
  EXPECT_EQ(style.screens.ingame.ease, engine::Ease::OutCubic);
  EXPECT_EQ(style.sizes.titleFontSize, 96);
  EXPECT_EQ(style.labels.nextLevel.text, "Next Level");

  const auto* coin = std::get_if<engine::IconImage>(&support::Must(style.glyphs.coin).image());
  ASSERT_TRUE(coin);
  EXPECT_EQ(coin->codepoint, 0xf111u);  // "circle"
  EXPECT_EQ(coin->background.a, 0.0f);
  // The cycle star-o, star-half-o, star, star-half-o shows one sprite twice.
  const auto& frames = style.glyphs.sparkleFrames;
  ASSERT_EQ(frames.size(), 4u);
  EXPECT_EQ(frames[1], frames[3]);
  EXPECT_NE(frames[0], frames[1]);
  EXPECT_EQ(style.glyphs.happyEmojis.size(), 3u);
}

// A small sound content folder, each test breaking one thing in it.
class BrokenContentTest : public support::EngineTest {
 public:  // the cases below break the fixture through plain lambdas
  BrokenContentTest() {
    icons = {{"font", (kShipped / ContentStore::kIconFont).string()},
             {"icons",
              {{"apple", "f179"},
               {"coffee", "f0f4"},
               {"leaf", "f06c"},
               {"star", "f005"},
               {"male", "f183"},
               {"female", "f182"},
               {"trophy", "f091"},
               {"star-alias", "f005"},
               {"ghost", "f0f4"}}}};
    auto item = [](const char* id, const char* icon) {
      return json{{"id", id},
                  {"tileName", "Thing"},
                  {"icon", icon},
                  {"foreground", "#ffffff"},
                  {"background", "#202020"},
                  {"tileUnlockStatement", "Got it!"}};
    };
    items = {
        {"items", {item("a", "apple"), item("b", "coffee"), item("c", "leaf"), item("d", "star")}}};
    auto picture = [](const char* icon) {
      return json{{"icon", icon}, {"foreground", "#ffffff"}, {"background", "#2e86de"}};
    };
    auto character = [&](const char* id, const char* gender) {
      return json{{"id", id},
                  {"name", gender == std::string_view("male") ? "Leo" : "Mia"},
                  {"gender", gender},
                  {"model",
                   {{"skin", "#e0ac69"},
                    {"hair", "#3b2314"},
                    {"outfit", "#2e86de"},
                    {"trim", "#ffffff"},
                    {"legs", "#334455"},
                    {"shoes", "#222222"},
                    {"eyes", "#112233"},
                    {"mouth", "#aa3344"},
                    {"cheeks", "#ff9999"},
                    {"hairStyle", "short"},
                    {"browThickness", 0.06},
                    {"lashes", 0.0},
                    {"jaw", 0.0},
                    {"scale", 1.0}}},
                  {"genderSelectionSprite", picture(gender)},
                  {"levelWinSprite", picture("trophy")}};
    };
    characters = {{"characters", {character("boy", "male"), character("girl", "female")}},
                  {"figure", ReadJson(kShipped / "characters.json")["figure"]}};
    animations = ReadJson(kShipped / "animations.json");
    // The shipped interface file as it is, its glyphs' icons added to the small icon table.
    interface = ReadJson(kShipped / "interface.json");
    portraits = ReadJson(kShipped / "portraits.json");
    const json shippedIcons = ReadJson(kShipped / "icons.json")["icons"];
    for (const auto& [field, glyph] : interface["glyphs"].items()) {
      for (const json& sprite : glyph.is_array() ? glyph : json::array({glyph})) {
        icons["icons"][sprite["icon"].get<std::string>()] = shippedIcons[sprite["icon"]];
      }
    }
    // The shipped scene file, with colours for the one theme the fixture's level has.
    scene = ReadJson(kShipped / "scene.json");
    scene["themes"] = {{"Test", scene["themes"].begin().value()}};
    const std::string back = scene["tiles"]["back"]["icon"].get<std::string>();
    icons["icons"][back] = shippedIcons[back];
    // The shipped effects, with a palette for the fixture's one theme.
    effects = ReadJson(kShipped / "effects.json");
    effects["palettes"]["themes"] = {{"Test", {"#ff0000", "#00ff00"}}};
    levels = {{"levels",
               {{{"theme", "Test"},
                 {"maleCharacter", "boy"},
                 {"femaleCharacter", "girl"},
                 {"playerSprites", {"a", "b"}},
                 {"enemySprites", {"c", "d"}},
                 {"columnLength", 2},
                 {"boyPlayerSeed", 11},
                 {"girlPlayerSeed", 12},
                 {"coinReward", 50}}}}};
  }

  std::vector<std::string> Load() {
    for (auto [name, doc] :
         {std::pair{"icons.json", &icons}, std::pair{"items.json", &items},
          std::pair{"characters.json", &characters}, std::pair{"animations.json", &animations},
          std::pair{"levels.json", &levels}, std::pair{"interface.json", &interface},
          std::pair{"portraits.json", &portraits}, std::pair{"scene.json", &scene},
          std::pair{"effects.json", &effects}}) {
      fs::remove_all(folder / name);
      std::string text = doc->dump(2);
      // What a document cannot hold is spliced into its text in place of the string kRaw.
      if (const auto at = text.find(std::string("\"") + kRaw + "\""); at != std::string::npos) {
        text.replace(at, std::string(kRaw).size() + 2, raw);
      }
      if (name == asFolder) {
        fs::create_directories(folder / name);
      } else {
        std::ofstream(folder / name, std::ios::binary) << text;
      }
    }
    std::vector<std::string> errors;
    store = ContentStore::Load(folder, errors);
    return errors;
  }

  json& Level() { return levels["levels"][0]; }

  static constexpr const char* kRaw = "@raw@";
  std::string raw;       // the text that stands for kRaw
  std::string asFolder;  // a file made a folder

  support::TempFolder temp;
  const fs::path& folder = temp.path();
  json icons, items, characters, animations, levels, interface, portraits, scene, effects;
  std::unique_ptr<ContentStore> store;
};

TEST_F(BrokenContentTest, TheFixtureItselfIsSound) {
  EXPECT_EQ(Joined(Load()), "");
  ASSERT_TRUE(store);
  EXPECT_EQ(store->levels().size(), 1u);
  EXPECT_TRUE(store->interface().glyphs.home);
}

TEST_F(BrokenContentTest, EachProblemIsRefusedWithAMessageNamingFileRecordAndField) {
  struct Case {
    const char* expected;
    std::function<void(BrokenContentTest&)> breakIt;
  };
  const Case cases[] = {
      {"levels.json: level 1: enemySprites has 1 entry, playerSprites 2",
       [](auto& t) { t.Level()["enemySprites"] = {"c"}; }},
      {"levels.json: level 1: playerSprites[1] 'nope' is not an item of items.json",
       [](auto& t) { t.Level()["playerSprites"][1] = "nope"; }},
      {"levels.json: level 1: columnLength is 0; it must be from 1 to 4",
       [](auto& t) { t.Level()["columnLength"] = 0; }},
      {"levels.json: level 1: playerSprites has 1 entry; the tutorial level needs at least 2 "
       "columns",
       [](auto& t) {
         t.Level()["playerSprites"] = {"a"};
         t.Level()["enemySprites"] = {"c"};
       }},
      {"levels.json: level 1: playerSprites has 6 entries; a board fits at most 5 columns",
       [](auto& t) { t.Level()["playerSprites"] = {"a", "b", "c", "d", "a", "b"}; }},
      {"levels.json: level 1: maleCharacter 'nobody' is not a character of characters.json",
       [](auto& t) { t.Level()["maleCharacter"] = "nobody"; }},
      {"levels.json: level 1: maleCharacter 'girl' is female",
       [](auto& t) { t.Level()["maleCharacter"] = "girl"; }},
      {"levels.json: level 1: boyPlayerSeed is 3000000000; it must be from -2147483648 to "
       "2147483647",
       [](auto& t) { t.Level()["boyPlayerSeed"] = 3000000000LL; }},
      {"levels.json: level 1: coinReward is -5; it must be from 0 to 1000000",
       [](auto& t) { t.Level()["coinReward"] = -5; }},
      {"levels.json: level 1: enemySprites[0] 'c' shows the same icon as playerSprites[0] 'a'",
       [](auto& t) { t.items["items"][2]["icon"] = "apple"; }},
      {"levels.json: level 1: unknown field 'columnLenght'",
       [](auto& t) { t.Level()["columnLenght"] = 3; }},
      {"levels.json: levels is empty", [](auto& t) { t.levels["levels"] = json::array(); }},
      {"items.json: item 2 'a': id 'a' is taken by an earlier item",
       [](auto& t) { t.items["items"][1]["id"] = "a"; }},
      {"items.json: item 1 'a': icon 'nothing' is not in icons.json",
       [](auto& t) { t.items["items"][0]["icon"] = "nothing"; }},
      {"items.json: item 1 'a': foreground '#12' is not a colour like #rrggbb",
       [](auto& t) { t.items["items"][0]["foreground"] = "#12"; }},
      {"items.json: item 1 'a': tileName 'Extraordinary' is longer than 12 characters",
       [](auto& t) { t.items["items"][0]["tileName"] = "Extraordinary"; }},
      {"items.json: item 1 'a': tileName is missing",
       [](auto& t) { t.items["items"][0].erase("tileName"); }},
      {"items.json: item 1 'Bad Id': id 'Bad Id' may hold only a-z, 0-9 and '-'",
       [](auto& t) { t.items["items"][0]["id"] = "Bad Id"; }},
      {"icons.json: icon 'ghost': the font has no glyph e000",
       [](auto& t) { t.icons["icons"]["ghost"] = "e000"; }},
      {"characters.json: character 1 'boy': name is missing",
       [](auto& t) { t.characters["characters"][0].erase("name"); }},
      {"characters.json: character 2 'girl': name 'Bartholomewina' is longer than 12 characters",
       [](auto& t) { t.characters["characters"][1]["name"] = "Bartholomewina"; }},
      {"characters.json: character 1 'boy': model: hairStyle 'mohawk' must be short, long, "
       "ponytail, bun or curly",
       [](auto& t) { t.characters["characters"][0]["model"]["hairStyle"] = "mohawk"; }},
      {"characters.json: character 1 'boy': model: browThickness is 0.5; it must be from 0.01 "
       "to 0.2",
       [](auto& t) { t.characters["characters"][0]["model"]["browThickness"] = 0.5; }},
      {"characters.json: character 2 'girl': model: lashes is missing",
       [](auto& t) { t.characters["characters"][1]["model"].erase("lashes"); }},
      {"characters.json: character 2 'girl': model: lashes is -0.01; it must be from 0 to 0.1",
       [](auto& t) { t.characters["characters"][1]["model"]["lashes"] = -0.01; }},
      {"characters.json: character 1 'boy': model: jaw must be a number",
       [](auto& t) { t.characters["characters"][0]["model"]["jaw"] = "square"; }},
      {"characters.json: character 2 'girl': gender 'other' must be male or female",
       [](auto& t) { t.characters["characters"][1]["gender"] = "other"; }},
      {"interface.json: colors: card is missing",
       [](auto& t) { t.interface["colors"].erase("card"); }},
      {"portraits.json: portrait: fieldOfView is missing",
       [](auto& t) { t.portraits["portrait"].erase("fieldOfView"); }},
      {"portraits.json: portrait: unknown field 'zoom'",
       [](auto& t) { t.portraits["portrait"]["zoom"] = 2; }},
      {"portraits.json: portrait.camera: z is missing",
       [](auto& t) { t.portraits["portrait"]["camera"].erase("z"); }},
      {"portraits.json: portrait: camera is (0, 0, 0)",
       [](auto& t) {
         t.portraits["portrait"]["camera"] = {{"x", 0}, {"y", 0}, {"z", 0}};
       }},
      {"portraits.json: portrait: background '#zz' is not a colour",
       [](auto& t) { t.portraits["portrait"]["background"] = "#zz"; }},
      {"portraits.json: portrait is missing", [](auto& t) { t.portraits.erase("portrait"); }},
      {"interface.json: labels is missing", [](auto& t) { t.interface.erase("labels"); }},
      {"interface.json: screens.result: unknown field 'easing'",
       [](auto& t) { t.interface["screens"]["result"]["easing"] = "OutBack"; }},
      {"interface.json: unknown field 'colours'",
       [](auto& t) { t.interface["colours"] = json::object(); }},
      {"interface.json: screens.result: ease 'Bouncy' is not an ease name",
       [](auto& t) { t.interface["screens"]["result"]["ease"] = "Bouncy"; }},
      {"interface.json: screens.result: ease 'outBack' is not an ease name",
       [](auto& t) { t.interface["screens"]["result"]["ease"] = "outBack"; }},
      {"interface.json: screens.mainMenu: hideTo 'Down' must be up, down, left or right",
       [](auto& t) { t.interface["screens"]["mainMenu"]["hideTo"] = "Down"; }},
      {"interface.json: glyphs.happyEmojis[1]: icon 'grin' is not in icons.json",
       [](auto& t) { t.interface["glyphs"]["happyEmojis"][1]["icon"] = "grin"; }},
      {"interface.json: glyphs.coin: icon 'coin' is not in icons.json",
       [](auto& t) { t.interface["glyphs"]["coin"]["icon"] = "coin"; }},
      {"interface.json: sizes: margin is 0; it must be from 1 to 1920",
       [](auto& t) { t.interface["sizes"]["margin"] = 0; }},
      {"interface.json: sizes: titleFontSize must be a whole number",
       [](auto& t) { t.interface["sizes"]["titleFontSize"] = 96.5; }},
      {"interface.json: screens.ingame: transitionTime is 12.5; it must be from 0 to 10",
       [](auto& t) { t.interface["screens"]["ingame"]["transitionTime"] = 12.5; }},
      {"interface.json: entrance: transitionTime is -0.1; it must be from 0 to 10",
       [](auto& t) { t.interface["entrance"]["transitionTime"] = -0.1; }},
      {"interface.json: glyphs: sadEmojis is empty; it needs at least 1 sprite",
       [](auto& t) { t.interface["glyphs"]["sadEmojis"] = json::array(); }},
      {"interface.json: finalTutorialSeconds must be a number",
       [](auto& t) { t.interface["finalTutorialSeconds"] = "1.5"; }},
      {"interface.json: glyphs.sparkleFrames[0]: must be an object with named fields",
       [](auto& t) { t.interface["glyphs"]["sparkleFrames"][0] = "star"; }},
      {"scene.json: themes: 'Nowhere', a theme of levels.json, has no colours",
       [](auto& t) { t.Level()["theme"] = "Nowhere"; }},
      {"scene.json: themes.Test: wall is missing",
       [](auto& t) { t.scene["themes"]["Test"].erase("wall"); }},
      {"scene.json: themes.Test: unknown field 'curtain'",
       [](auto& t) { t.scene["themes"]["Test"]["curtain"] = "#ffffff"; }},
      {"scene.json: themes.Test: window '#fff' is not a colour like #rrggbb",
       [](auto& t) { t.scene["themes"]["Test"]["window"] = "#fff"; }},
      {"scene.json: table: overhang is 3; it must be from 0 to 2",
       [](auto& t) { t.scene["table"]["overhang"] = 3; }},
      {"scene.json: table: unknown field 'length'",
       [](auto& t) { t.scene["table"]["length"] = 17.3; }},
      {"scene.json: chairs: clearance is 0.2; it must be from 0.5 to 4",
       [](auto& t) { t.scene["chairs"]["clearance"] = 0.2; }},
      {"scene.json: camera: pitch is 90; it must be from 20 to 85",
       [](auto& t) { t.scene["camera"]["pitch"] = 90; }},
      {"scene.json: camera is missing", [](auto& t) { t.scene.erase("camera"); }},
      {"scene.json: opening: fov is 10; it must be from 20 to 90",
       [](auto& t) { t.scene["opening"]["fov"] = 10; }},
      {"scene.json: opening: offset",
       [](auto& t) { t.scene["opening"]["offset"] = {0, 3.5}; }},
      {"scene.json: highlights: turnArrow",
       [](auto& t) { t.scene["highlights"]["turnArrow"] = "yellow"; }},
      {"scene.json: highlights is missing", [](auto& t) { t.scene.erase("highlights"); }},
      {"scene.json: window: width is 0; it must be from 0.5 to 20",
       [](auto& t) { t.scene["window"]["width"] = 0; }},
      {"scene.json: turnArrow: size",
       [](auto& t) { t.scene["turnArrow"]["size"] = {0.8, 0, 1.4}; }},
      {"scene.json: tutorialArrow is missing", [](auto& t) { t.scene.erase("tutorialArrow"); }},
      {"scene.json: highlightView: fov is 5; it must be from 10 to 90",
       [](auto& t) { t.scene["highlightView"]["fov"] = 5; }},
      {"scene.json: chairs: unknown field 'legs'", [](auto& t) { t.scene["chairs"]["legs"] = 4; }},
      {"scene.json: trays: height is 0; it must be from 0.02 to 0.5",
       [](auto& t) { t.scene["trays"]["height"] = 0; }},
      {"scene.json: tiles.back: icon 'nothing' is not in icons.json",
       [](auto& t) { t.scene["tiles"]["back"]["icon"] = "nothing"; }},
      {"scene.json: tiles: roundness is 0.8; it must be from 0 to 0.5",
       [](auto& t) { t.scene["tiles"]["roundness"] = 0.8; }},
      {"scene.json: shadows: color is missing", [](auto& t) { t.scene["shadows"].erase("color"); }},
      {"scene.json: vignette: clearTo must be a number",
       [](auto& t) { t.scene["vignette"]["clearTo"] = "half"; }},
      {"scene.json: unknown field 'lights'", [](auto& t) { t.scene["lights"] = 1; }},
      {"scene.json: chairs is missing", [](auto& t) { t.scene.erase("chairs"); }},
      // The characters' figure and looks.
      {"characters.json: figure: upperArm is 0; it must be from 0.01 to 5",
       [](auto& t) { t.characters["figure"]["upperArm"] = 0; }},
      {"characters.json: figure: elbowHint must point somewhere",
       [](auto& t) {
         t.characters["figure"]["elbowHint"] = {0, 0, 0};
       }},
      {"characters.json: figure: shoulderRest must be a list of 3 numbers, each from -180 to 180",
       [](auto& t) {
         t.characters["figure"]["shoulderRest"] = {10, 20};
       }},
      {"characters.json: figure: unknown field 'tail'",
       [](auto& t) { t.characters["figure"]["tail"] = 1; }},
      {"characters.json: unknown field 'figures'",
       [](auto& t) { t.characters["figures"] = json::object(); }},
      {"characters.json: figure is missing", [](auto& t) { t.characters.erase("figure"); }},
      {"characters.json: character 1 'boy': model: cheeks is missing",
       [](auto& t) { t.characters["characters"][0]["model"].erase("cheeks"); }},
      {"characters.json: character 2 'girl': model: scale is 9; it must be from 0.25 to 4",
       [](auto& t) { t.characters["characters"][1]["model"]["scale"] = 9; }},
      {"characters.json: character 1 'boy': model: eyes 'blue' is not a colour like #rrggbb",
       [](auto& t) { t.characters["characters"][0]["model"]["eyes"] = "blue"; }},
      // The clips: every reaction there, each starting and ending at rest, keys in order.
      {"animations.json: clip 2 'happy0': key 2: rightShoulder must be a list of 3 numbers, "
       "each from -360 to 360",
       [](auto& t) {
         t.animations["clips"][1]["keys"][1]["rightShoulder"] = {1, 2};
       }},
      {"animations.json: clip 2 'happy0': key 2: unknown field 'rightKnee'",
       [](auto& t) {
         t.animations["clips"][1]["keys"][1]["rightKnee"] = {1, 2, 3};
       }},
      {"animations.json: clip 3 'happy1': keys: a reaction must start and end on the rest pose",
       [](auto& t) {
         t.animations["clips"][2]["keys"][0]["head"] = {5, 0, 0};
       }},
      {"animations.json: clip 3 'happy1': keys: a reaction must start and end on the rest pose",
       [](auto& t) { t.animations["clips"][2]["keys"].back()["lift"] = 0.1; }},
      {"animations.json: clip 1 'idle': keys: the idle loop must end on the pose it starts with",
       [](auto& t) { t.animations["clips"][0]["keys"].back()["lift"] = 0.1; }},
      {"animations.json: clips has no 'angry3'; every reaction trigger needs its clip",
       [](auto& t) { t.animations["clips"].erase(t.animations["clips"].size() - 1); }},
      {"animations.json: clip 2 'happy0': key 3: time 0.2 must come after the key before",
       [](auto& t) { t.animations["clips"][1]["keys"][2]["time"] = 0.2; }},
      {"animations.json: clip 2 'happy0': key 6: time 1.8 must be the clip's length, 2.5",
       [](auto& t) { t.animations["clips"][1]["length"] = 2.5; }},
      {"animations.json: clip 2 'happy0': key 1: time 0.05 must be 0, where the clip starts",
       [](auto& t) { t.animations["clips"][1]["keys"][0]["time"] = 0.05; }},
      {"animations.json: clip 2 'happy0': key 4: time 3 is past the clip's length",
       [](auto& t) { t.animations["clips"][1]["keys"][3]["time"] = 3; }},
      {"animations.json: clip 2 'happy0': mood 'glad' must be neutral, happy, sad or angry",
       [](auto& t) { t.animations["clips"][1]["mood"] = "glad"; }},
      {"animations.json: clip 3 'happy0': name 'happy0' is taken by an earlier clip",
       [](auto& t) { t.animations["clips"][2]["name"] = "happy0"; }},
      {"animations.json: clip 1 'rest': name 'rest': the first clip is the idle loop",
       [](auto& t) { t.animations["clips"][0]["name"] = "rest"; }},
      {"animations.json: clip 4 'happy2': keys has 1; a clip needs at least 2",
       [](auto& t) {
         t.animations["clips"][3]["keys"] = {{{"time", 0}}};
       }},
      {"animations.json: motion: blinkLength must be shorter than blinkEveryMin",
       [](auto& t) {
         t.animations["motion"]["blinkLength"] = 0.9;
         t.animations["motion"]["blinkEveryMin"] = 0.5;
       }},
      {"animations.json: motion: reachStretch is 7; it must be from 1 to 1.3",
       [](auto& t) { t.animations["motion"]["reachStretch"] = 7; }},
      {"animations.json: motion: glanceSpeed is missing",
       [](auto& t) { t.animations["motion"].erase("glanceSpeed"); }},
      {"animations.json: motion: blinkEveryMax is below blinkEveryMin",
       [](auto& t) { t.animations["motion"]["blinkEveryMax"] = 1.0; }},
      {"animations.json: unknown field 'clip'", [](auto& t) { t.animations["clip"] = 1; }},
      {"animations.json: clips is empty", [](auto& t) { t.animations["clips"] = json::array(); }},
      {"animations.json: clip 2: keys: is given twice",
       [](auto& t) {
         t.animations["clips"][1]["keys"] = kRaw;
         t.raw = "[], \"keys\": []";
       }},
      {"effects.json: palettes: themes has no palette for the theme 'Test' of levels.json",
       [](auto& t) {
         t.effects["palettes"]["themes"] = {{"Kitchen", {"#ffffff"}}};
       }},
      {"effects.json: palettes: themes.Test[1] must be a colour",
       [](auto& t) { t.effects["palettes"]["themes"]["Test"][1] = "red"; }},
      {"effects.json: palettes: themes.Test must be a list of 1 to 16 colours",
       [](auto& t) { t.effects["palettes"]["themes"]["Test"] = json::array(); }},
      // A theme's name is shown as any name in a place is: escaped and cut.
      {"effects.json: palettes: themes.Odd\\x7f\\n must be a list of 1 to 16 colours",
       [](auto& t) { t.effects["palettes"]["themes"]["Odd\x7f\n"] = json::array(); }},
      {"scene.json: themes.Odd\\x7f\\n: wall is missing",
       [](auto& t) { t.scene["themes"]["Odd\x7f\n"] = json::object(); }},
      {"scene.json: themes.oooooooooooooooooooooooooooooooo...: wall is missing",
       [](auto& t) { t.scene["themes"][std::string(100, 'o')] = json::object(); }},
      {"effects.json: confetti: lifetime starts above where it ends",
       [](auto& t) { t.effects["confetti"]["lifetime"] = {3.0, 2.0}; }},
      {"effects.json: confetti: speed must be a list of two numbers",
       [](auto& t) { t.effects["confetti"]["speed"] = {7}; }},
      {"effects.json: confetti: count is 0; it must be from 1 to 1000",
       [](auto& t) { t.effects["confetti"]["count"] = 0; }},
      {"effects.json: sparkles: unknown field 'colour'",
       [](auto& t) { t.effects["sparkles"]["colour"] = "#ffffff"; }},
      {"effects.json: palettes: fallback is missing",
       [](auto& t) { t.effects["palettes"].erase("fallback"); }},
      {"effects.json: winnerGlints is missing", [](auto& t) { t.effects.erase("winnerGlints"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    const json savedIcons = icons, savedItems = items, savedCharacters = characters,
               savedAnimations = animations, savedLevels = levels, savedInterface = interface,
               savedPortraits = portraits, savedScene = scene, savedEffects = effects;
    c.breakIt(*this);
    const std::vector<std::string> errors = Load();
    EXPECT_FALSE(store);
    EXPECT_NE(Joined(errors).find(c.expected), std::string::npos) << Joined(errors);
    icons = savedIcons, items = savedItems, characters = savedCharacters, levels = savedLevels,
    interface = savedInterface, portraits = savedPortraits, scene = savedScene,
    effects = savedEffects;
    animations = savedAnimations;
    raw.clear();
  }
  // Refused content made nothing: no character template was left behind.
  EXPECT_EQ(engine::FindTemplate("Character:boy"), nullptr);
}

TEST_F(BrokenContentTest, FilesThatCannotBeReadAreNamed) {
  Load();
  store.reset();
  std::ofstream(folder / "levels.json") << "{ \"levels\": [ { \"theme\": ";
  fs::remove(folder / "characters.json");
  fs::remove(folder / "interface.json");
  std::vector<std::string> errors;
  EXPECT_FALSE(ContentStore::Load(folder, errors));
  const std::string all = Joined(errors);
  EXPECT_NE(all.find("characters.json: cannot be read from"), std::string::npos) << all;
  EXPECT_NE(all.find("interface.json: cannot be read from"), std::string::npos) << all;
  EXPECT_NE(all.find("levels.json: level 1: theme: not valid JSON"), std::string::npos) << all;
}

// A file of more than the limit is refused by its size, before a byte of it is read; the sparse
// file takes no room on the disk. One just at the limit is read and judged as text.
TEST_F(BrokenContentTest, AFileLargerThanTheLimitIsRefusedBeforeItIsRead) {
  Level()["columnLength"] = 0;  // writes the files and loads nothing, so no template is made
  ASSERT_NE(Joined(Load()), "");
  fs::resize_file(folder / "levels.json", kMaxContentFileBytes + 1);
  std::vector<std::string> errors;
  EXPECT_FALSE(ContentStore::Load(folder, errors));
  EXPECT_EQ(errors, std::vector<std::string>{
                        "levels.json: is larger than 16 MiB, more than any content needs"});

  fs::resize_file(folder / "levels.json", kMaxContentFileBytes);
  errors.clear();
  EXPECT_FALSE(ContentStore::Load(folder, errors));
  EXPECT_EQ(errors, std::vector<std::string>{
                        "levels.json: level 1: columnLength is 0; it must be from 1 to 4"});
}

// A content folder that is not there is one problem, not one for each file it would hold.
TEST_F(BrokenContentTest, AFolderThatIsNotThereIsOneLine) {
  std::ofstream(folder / "plain") << "x";
  for (const auto& [path, why] : {std::pair{folder / "none", "no such folder"},
                                  std::pair{folder / "plain", "it is a file, not a folder"}}) {
    std::vector<std::string> errors;
    EXPECT_FALSE(ContentStore::Load(path, errors));
    EXPECT_EQ(errors, std::vector<std::string>{path.string() + ": " + why});
  }
}

std::string Nested(std::size_t depth, const std::string& open, const std::string& close) {
  std::string text;
  text.reserve(depth * (open.size() + close.size()) + 1);
  for (std::size_t i = 0; i < depth; ++i) text += open;
  text += "1";
  for (std::size_t i = 0; i < depth; ++i) text += close;
  return text;
}

// Files that once crashed the loader, or were refused with a line that named no file or
// flooded the report.
TEST_F(BrokenContentTest, BadFilesAreRefusedEachWithAShortLineNamingTheFile) {
  struct Case {
    const char* expected;
    std::function<void(BrokenContentTest&)> breakIt;
  };
  const std::string huge(200'000, 'x');
  const Case cases[] = {
      // Deep nesting, as lists and as objects, in a record and in a nested record.
      {"levels.json: level 1: lists and objects nest deeper than 8 levels",
       [](auto& t) {
         t.levels["levels"][0] = kRaw;
         t.raw = Nested(100'000, "[", "]");
       }},
      {"characters.json: character 1: model: skin: lists and objects nest deeper than 8 levels",
       [](auto& t) {
         t.characters["characters"][0]["model"]["skin"] = kRaw;
         t.raw = Nested(20'000, "{\"a\": ", "}");
       }},
      {"icons.json: icon 'ghost': lists and objects nest deeper than 8 levels",
       [](auto& t) {
         t.icons["icons"]["ghost"] = kRaw;
         t.raw = Nested(30'000, "[{\"a\": ", "}]");
       }},
      // Numbers out of range, short and long.
      {"levels.json: level 1: boyPlayerSeed: the number 1e309 is out of range",
       [](auto& t) {
         t.Level()["boyPlayerSeed"] = kRaw;
         t.raw = "1e309";
       }},
      {"icons.json: icon 'ghost': the number -1e309 is out of range",
       [](auto& t) {
         t.icons["icons"]["ghost"] = kRaw;
         t.raw = "-1e309";
       }},
      {"levels.json: level 1: columnLength: the number 1000000000",
       [](auto& t) {
         t.Level()["columnLength"] = kRaw;
         t.raw = "1" + std::string(1'000'000, '0');
       }},
      // A folder where a file should be.
      {"icons.json: font 'a-folder' is a folder, not a font file",
       [](auto& t) {
         fs::create_directories(t.folder / "a-folder");
         t.icons["font"] = "a-folder";
       }},
      {"items.json: is a folder, not a file", [](auto& t) { t.asFolder = "items.json"; }},
      {"icons.json: font 'no-such-font.ttf' cannot be opened",
       [](auto& t) { t.icons["font"] = "no-such-font.ttf"; }},
      // A file that is there but is no font: the font library refuses it.
      {"icons.json: font 'not-a-font.ttf' is not a font",
       [](auto& t) {
         std::ofstream(t.folder / "not-a-font.ttf") << "this is text, not a font\n";
         t.icons["font"] = "not-a-font.ttf";
       }},
      // Huge values are quoted by their start only.
      {"items.json: item 1 'a': tileName 'xxxxxxxxxxxxxxxxxxxx",
       [&huge](auto& t) { t.items["items"][0]["tileName"] = huge; }},
      {"items.json: item 1 'xxxxxxxxxxxxxxxxxxxx",
       [&huge](auto& t) { t.items["items"][0]["id"] = huge + " "; }},
      {"items.json: item 1 'a': unknown field 'xxxxxxxxxxxxxxxxxxxx",
       [&huge](auto& t) { t.items["items"][0][huge] = 1; }},
      {"icons.json: icon 'xxxxxxxxxxxxxxxxxxxx",
       [&huge](auto& t) { t.icons["icons"][huge] = huge; }},
      {"levels.json: level 1: enemySprites[0] 'xxxxxxxxxxxxxxxxxxxx",
       [&huge](auto& t) { t.Level()["enemySprites"][0] = huge; }},
      {"items.json: item 1: tileName: not valid JSON at line",  // the parser quotes the token
       [&huge](auto& t) {
         t.items["items"][0]["tileName"] = kRaw;
         t.raw = "\"" + huge + "\x01\"";
       }},
      // Stray spaces and other looseness in a codepoint.
      {"icons.json: icon 'ghost': codepoint ' f0f4' must be 4 lowercase hexadecimal digits",
       [](auto& t) { t.icons["icons"]["ghost"] = " f0f4"; }},
      {"icons.json: icon 'ghost': codepoint 'f0f4 ' must be 4 lowercase hexadecimal digits",
       [](auto& t) { t.icons["icons"]["ghost"] = "f0f4 "; }},
      {"icons.json: icon 'ghost': codepoint '0xf0f4' must be 4 lowercase hexadecimal digits",
       [](auto& t) { t.icons["icons"]["ghost"] = "0xf0f4"; }},
      {"icons.json: icon 'ghost': codepoint '+f0f4' must be 4 lowercase hexadecimal digits",
       [](auto& t) { t.icons["icons"]["ghost"] = "+f0f4"; }},
      {"icons.json: icon 'ghost': codepoint '0f0f4' must be 4 lowercase hexadecimal digits",
       [](auto& t) { t.icons["icons"]["ghost"] = "0f0f4"; }},
      {"icons.json: icon 'ghost': codepoint 'F0F4' must be 4 lowercase hexadecimal digits",
       [](auto& t) { t.icons["icons"]["ghost"] = "F0F4"; }},
      {"icons.json: icon 'ghost': codepoint '\\nf0f4' must be 4 lowercase hexadecimal digits",
       [](auto& t) { t.icons["icons"]["ghost"] = "\nf0f4"; }},
      // A field given twice would keep one of the two without a word.
      {"levels.json: level 1: theme: is given twice",
       [](auto& t) {
         t.Level()["theme"] = kRaw;
         t.raw = "\"Test\", \"theme\": \"Again\"";
       }},
      {"portraits.json: portrait: focusPart: is given twice",
       [](auto& t) {
         t.portraits["portrait"]["focusPart"] = kRaw;
         t.raw = "\"Head\", \"focusPart\": \"Head\"";
       }},
      // A file of nested records names them by their path, as its record readers do.
      {"interface.json: screens.result: ease: is given twice",
       [](auto& t) {
         t.interface["screens"]["result"]["ease"] = kRaw;
         t.raw = "\"OutBack\", \"ease\": \"Linear\"";
       }},
      // A theme given twice would keep one of the two colour sets.
      {"scene.json: themes: Test: is given twice",
       [](auto& t) {
         t.scene["themes"]["Test"]["wall"] = kRaw;
         t.raw = "\"#ffffff\"}, \"Test\": {\"wall\": \"#000000\"";
       }},
      {"interface.json: glyphs.sadEmojis[2]: foreground: the number 1e400 is out of range",
       [](auto& t) {
         t.interface["glyphs"]["sadEmojis"][2]["foreground"] = kRaw;
         t.raw = "1e400";
       }},
      // The top of each file is checked like a record.
      {"items.json: unknown field 'extra'", [](auto& t) { t.items["extra"] = 1; }},
      {"icons.json: font is missing", [](auto& t) { t.icons.erase("font"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    const json savedIcons = icons, savedItems = items, savedCharacters = characters,
               savedAnimations = animations, savedLevels = levels, savedInterface = interface,
               savedPortraits = portraits, savedScene = scene, savedEffects = effects;
    c.breakIt(*this);
    const std::vector<std::string> errors = Load();
    EXPECT_FALSE(store);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(Joined(errors).find(c.expected), std::string::npos) << Joined(errors).substr(0, 2000);
    for (const std::string& line : errors) {
      const std::string start = line.substr(0, line.find(": ") + 2);
      EXPECT_TRUE(
          start == "icons.json: " || start == "items.json: " || start == "characters.json: " ||
          start == "animations.json: " || start == "levels.json: " || start == "interface.json: " ||
          start == "portraits.json: " || start == "scene.json: " || start == "effects.json: ")
          << line.substr(0, 300);
      EXPECT_LT(line.size(), 300u) << line.substr(0, 300);
      EXPECT_EQ(line.find('\n'), std::string::npos) << line.substr(0, 300);
    }
    icons = savedIcons, items = savedItems, characters = savedCharacters, levels = savedLevels,
    interface = savedInterface, portraits = savedPortraits, scene = savedScene,
    effects = savedEffects;
    animations = savedAnimations;
    raw.clear();
    asFolder.clear();
  }
}

}  // namespace
