/*
 * Turns a folder of JSON content into one ContentStore that owns the finished records and sprites.
 * The loader works in two passes: the Read methods parse files into plain records and append
 * problem lines to a shared error list, then Build turns those records into store objects, and
 * runs only if that list is empty. The reading order matters, because icons are looked up by items
 * and characters, and those in turn by levels. After loading, the store answers lookups by id with
 * pointers into its own maps. The one later change offered here is swapping a character's
 * selection picture.
 */
#include "game/levels/content_store.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <tuple>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "engine/atlas/raster_face.h"
#include "engine/core/world.h"
#include "engine/ui/font.h"
#include "game/board/board_rules.h"
#include "game/levels/character_content.h"
#include "game/levels/content_location.h"
#include "game/levels/content_reader.h"
#include "game/levels/effects_content.h"
#include "game/levels/interface_content.h"
#include "game/levels/language_content.h"
#include "game/levels/scene_content.h"
#include "game/presentation/character_model.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr std::int32_t kMaxColumns = rules::kMaxBoardColumns;
// Upper end of the range ReadLevels accepts for columnLength, so a level may ask for 1 to 4.
constexpr std::int32_t kMaxColumnLength = 4;
// A win never gives more than this, so a coin count cannot be pushed to its limit by one level.
constexpr std::int32_t kMaxCoinReward = 1000000;
// One limit for item names and character names, also handed to ReadLanguages for the translated
// wordings.
constexpr std::size_t kMaxNameLength = 12;
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();

// An item as read and checked, before any sprite exists. Build copies the texts into a TileData
// and draws the picture as an icon sprite.
struct ItemRecord {
  std::string id, tileName, tileUnlockStatement;
  IconPicture picture;
};

// A character as read. The look and the two pictures start with defaults and are filled piece by
// piece, so a record is fit for use only when its reading left no error.
struct CharacterRecord {
  std::string id;
  std::string name;
  bool male = true;
  CharacterLook look;
  IconPicture selection, win;
};

// A level as read, still naming characters and items by id. Build replaces the ids with pointers,
// which works because ReadLevels keeps a level only after looking them up.
struct LevelRecord {
  std::string theme, male, female;
  std::vector<std::string> player, enemy;
  std::int32_t columnLength = 0, boySeed = 0, girlSeed = 0, coinReward = 0;
};

// The engine keeps templates by name outside the store, so the prefix sets these apart from other
// templates. ReadCharacters tests this same name before Build creates it, so both must go through
// this function.
std::string TemplateName(const std::string& characterId) {
  return "Character:" + characterId;
}

// Count with the right plural for error lines: 1 gives "1 entry", 0 gives "0 entries".
std::string Entries(std::size_t n) {
  return std::to_string(n) + (n == 1 ? " entry" : " entries");
}

// Ids become parts of sprite and template names, with ':' as the separator there. Keeping ':' out
// of ids keeps those names unambiguous. An empty id fails as well.
bool IsId(const std::string& id) {
  return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
  });
}

// Extra label for error lines, with its own leading space, so a third item reads as item 3
// followed by its quoted id. It looks at the raw JSON because the label is needed before the
// RecordReader exists. A missing or non-text id gives an empty label and reports nothing here.
std::string Quoted(const json& record, const char* field) {
  if (record.is_object()) {
    auto it = record.find(field);
    if (it != record.end() && it->is_string()) return " " + Quote(it->get<std::string>());
  }
  return {};
}

}  // namespace

namespace {

// An item's name is pictured in the interface's own title face, so it reads as part of it.
const std::string& NameFont() {
  // A function-local static, so the font is searched for on the first call only and the same path
  // serves every name picture afterwards.
  static const std::string path = engine::FindTextFontFile();
  return path;
}

// A name picture is as wide as its letters in that face, with a little room at the ends.
float NameAspect(const std::string& name) {
  // Only the ratio of width to height is used, so this is just a measuring size. The room at the
  // ends is 0.3 of it, 19.2 units in total.
  constexpr int kSize = 64;
  const engine::Font& face = engine::DefaultFont();
  const float height = face.MetricsAt(kSize).lineHeight;
  const float width = face.Width(name, kSize) + 0.3f * static_cast<float>(kSize);
  // Never narrower than a square. If the face gives no usable measure, the width is estimated at
  // 0.62 of the height per char: 10 chars give 6.2, while a single one gives 0.62 and is raised to
  // 1.
  return height > 0.0f && width > 0.0f ? std::max(1.0f, width / height)
                                       : std::max(1.0f, 0.62f * static_cast<float>(name.size()));
}

}  // namespace

// Reads and checks every file first, and makes the records only when all of it is sound, so
// refused content leaves nothing behind (no templates, no sprites).
class ContentLoader {
 public:
  // Keeps a reference to the caller's error list, so the list must outlive the loader.
  ContentLoader(fs::path folder, std::vector<std::string>& errors)
      : folder_(std::move(folder)), errors_(errors) {}

  // Keeps reading after a bad file, so one run can report problems from several files. The
  // caller's list must be empty at the start, since a line already in it makes the result null
  // just like a new one.
  std::unique_ptr<ContentStore> Load() {
    // A folder that is not there is one problem, not one for each file it would hold.
    if (const std::string problem = ContentFolderProblem(folder_); !problem.empty()) {
      errors_.push_back(folder_.string() + ": " + problem);
      return nullptr;
    }
    ReadIcons();
    ReadItems();
    ReadCharacters();
    motion_ = ReadCharacterMotion(folder_, errors_);
    ReadLevels();
    interface_ = ReadInterfaceContent(folder_, icons_, errors_);
    // The languages are read against the interface's labels and the English item texts. Without an
    // interface there is nothing to compare with, so they are left unread; the problem already
    // reported stops the load anyway.
    if (interface_) {
      ItemWordings english;
      for (const auto& [id, item] : items_) {
        english.emplace(id, ItemWording{item.tileName, item.tileUnlockStatement});
      }
      languages_ =
          ReadLanguages(folder_, interface_->style.labels, english, kMaxNameLength, errors_);
    }
    portrait_ = ReadPortraitContent(folder_, errors_);
    // Themes come from the levels that passed their checks, so levels must be read before the
    // scene and effects. This list keeps level order and repeats; the set below holds each theme
    // once.
    std::vector<std::string> themes;
    for (const LevelRecord& level : levels_) themes.push_back(level.theme);
    scene_ = ReadSceneContent(folder_, icons_, themes, errors_);
    std::set<std::string, std::less<>> themeSet;
    for (const LevelRecord& level : levels_) themeSet.insert(level.theme);
    effects_ = ReadEffectsContent(folder_, themeSet, errors_);
    // The gate between checking and making. Build dereferences the optional members without
    // testing them, so each reader that returns nothing must also have added an error line.
    if (!errors_.empty()) return nullptr;
    return Build();
  }

 private:
  // The file's list of records, or null with the problem reported; `root` holds the file.
  const json* ReadList(const char* name, const char* listField, const char* recordKind,
                       json& root) {
    // The returned pointer looks into `root`, which the caller declares, so `root` has to live as
    // long as the list is being walked.
    if (!ReadContentFile(folder_, name, listField, recordKind, root, errors_)) return nullptr;
    RecordReader r(name, root, errors_);
    const json* list = r.List(listField);
    r.RejectUnknownFields();
    return list;
  }

  // Runs first because ReadPicture resolves icon names through the table filled here. A bad icon
  // is reported and skipped, so the remaining ones are still checked.
  void ReadIcons() {
    json root;
    if (!ReadContentFile(folder_, "icons.json", "icons", "icon", root, errors_)) return;
    RecordReader r("icons.json", root, errors_);
    auto font = r.String("font");
    const json* icons = r.Object("icons");
    r.RejectUnknownFields();
    if (!font || !icons) return;
    // The full path is kept for Build, where every icon sprite is given it.
    iconFont_ = (folder_ / *font).string();
    std::string error;
    // Opened only to ask which glyphs the font has, and released when this method returns. Testing
    // here turns a codepoint without a glyph into an error line that names the icon.
    const std::unique_ptr<engine::RasterFace> glyphs =
        engine::RasterFace::OpenToCheck(folder_ / *font, error);
    if (!glyphs) {
      r.Error("font " + Quote(*font) + " " + error);
      return;
    }
    for (const auto& [name, value] : icons->items()) {
      const std::string where = "icons.json: icon " + Quote(name) + ": ";
      if (!value.is_string()) {
        errors_.push_back(where + "codepoint must be text of 4 lowercase hexadecimal digits");
        continue;
      }
      const std::string& hex = value.get_ref<const std::string&>();
      const std::optional<std::uint32_t> codepoint = ParseCodepoint(hex);
      if (!codepoint) {
        errors_.push_back(where + "codepoint " + Quote(hex) +
                          " must be 4 lowercase hexadecimal digits");
        continue;
      }
      if (!glyphs->HasGlyph(*codepoint)) {
        errors_.push_back(where + "the font has no glyph " + hex);
        continue;
      }
      icons_.emplace(name, *codepoint);
    }
  }

  // Fills the item table that the languages and levels are checked against. Each field is read
  // before any decision, so one record can yield several error lines.
  void ReadItems() {
    json root;
    const json* records = ReadList("items.json", "items", "item", root);
    if (!records) return;
    const json& list = *records;
    for (std::size_t i = 0; i < list.size(); ++i) {
      const json& record = list[i];
      RecordReader r("items.json: item " + std::to_string(i + 1) + Quoted(record, "id"), record,
                     errors_);
      ItemRecord item;
      auto id = r.String("id");
      auto name = r.String("tileName");
      auto statement = r.String("tileUnlockStatement");
      auto picture = ReadPicture(r, icons_);
      r.RejectUnknownFields();
      if (id && !IsId(*id)) r.Error("id " + Quote(*id) + " may hold only a-z, 0-9 and '-'");
      // Only accepted items are in the map, so an id used first by a rejected record does not
      // count as taken.
      if (id && items_.contains(*id)) r.Error("id " + Quote(*id) + " is taken by an earlier item");
      if (name && name->size() > kMaxNameLength) {
        r.Error("tileName " + Quote(*name) + " is longer than " + std::to_string(kMaxNameLength) +
                " characters, too long for its label");
      }
      // A rejected item stays out of the map, so a level that names it adds its own line saying
      // the item is unknown.
      if (!r.ok() || !id || !name || !statement || !picture) continue;
      items_.emplace(*id, ItemRecord{*id, *name, *statement, *picture});
    }
  }

  void ReadCharacters() {
    json root;
    if (!ReadContentFile(folder_, "characters.json", "characters", "character", root, errors_)) {
      return;
    }
    RecordReader top("characters.json", root, errors_);
    const json* records = top.List("characters");
    const json* figure = top.Object("figure");
    top.RejectUnknownFields();
    // The figure is one shared block for the whole file, read even if the character list is
    // missing or unusable.
    if (figure) figure_ = ReadCharacterFigure("characters.json: figure", *figure, errors_);
    if (!records) return;
    const json& list = *records;
    for (std::size_t i = 0; i < list.size(); ++i) {
      const json& record = list[i];
      RecordReader r("characters.json: character " + std::to_string(i + 1) + Quoted(record, "id"),
                     record, errors_);
      CharacterRecord c;
      auto id = r.String("id");
      auto name = r.String("name");
      if (name && name->size() > kMaxNameLength) {
        r.Error("name " + Quote(*name) + " is longer than " + std::to_string(kMaxNameLength) +
                " characters, too long for its label");
      }
      auto gender = r.String("gender");
      if (gender && *gender != "male" && *gender != "female") {
        r.Error("gender " + Quote(*gender) + " must be male or female");
      }
      // A missing or misspelt gender leaves this false.
      c.male = gender && *gender == "male";
      if (const json* model = r.Object("model")) {
        RecordReader m(r.where() + ": model", *model, errors_);
        CharacterLook& look = c.look;
        // Turns false if any one of the nine colours fails. The loop goes on regardless, so every
        // bad colour of a model is looked at in the same run.
        bool complete = true;
        for (auto [field, colour] :
             {std::pair{"skin", &look.skin}, std::pair{"hair", &look.hair},
              std::pair{"outfit", &look.outfit}, std::pair{"trim", &look.trim},
              std::pair{"legs", &look.legs}, std::pair{"shoes", &look.shoes},
              std::pair{"eyes", &look.eyes}, std::pair{"mouth", &look.mouth},
              std::pair{"cheeks", &look.cheeks}}) {
          if (auto value = m.Color(field)) {
            *colour = *value;
          } else {
            complete = false;
          }
        }
        auto style = m.String("hairStyle");
        auto scale = m.Float("scale", 0.25f, 4.0f);
        auto brows = m.Float("browThickness", 0.01f, 0.2f);
        auto lashes = m.Float("lashes", 0.0f, 0.1f);
        auto jaw = m.Float("jaw", 0.0f, 1.0f);
        m.RejectUnknownFields();
        std::optional<HairStyle> hairStyle = style ? HairStyleFromName(*style) : std::nullopt;
        if (style && !hairStyle) {
          m.Error("hairStyle " + Quote(*style) + " must be short, long, ponytail, bun or curly");
        }
        // The shape values are copied only as a full set. Colours were written straight into the
        // look above, so a faulty model may leave it half filled; the error list then keeps Build
        // from using it.
        if (complete && hairStyle && scale && brows && lashes && jaw) {
          look.hairStyle = *hairStyle;
          look.scale = *scale;
          look.browThickness = *brows;
          look.lashes = *lashes;
          look.jaw = *jaw;
        }
      }
      // Both pictures share the same steps, with `target` pointing at the member to fill. An
      // unreadable picture leaves that member at its default.
      for (auto [field, target] : {std::pair{"genderSelectionSprite", &c.selection},
                                   std::pair{"levelWinSprite", &c.win}}) {
        if (const json* picture = r.Object(field)) {
          RecordReader p(r.where() + ": " + field, *picture, errors_);
          auto entry = ReadPicture(p, icons_);
          p.RejectUnknownFields();
          if (entry) *target = *entry;
        }
      }
      r.RejectUnknownFields();
      if (id && !IsId(*id)) r.Error("id " + Quote(*id) + " may hold only a-z, 0-9 and '-'");
      if (id && characters_.contains(*id)) {
        r.Error("id " + Quote(*id) + " is taken by an earlier character");
      }
      // Templates belong to the engine and outlive a loader, so a second load in the same run
      // would meet the names of the first. Looking now, before anything is made, keeps the refusal
      // free of side effects.
      if (id && engine::FindTemplate(TemplateName(*id))) {
        r.Error("the template " + Quote(TemplateName(*id)) +
                " exists already: content loads once a run");
      }
      if (!r.ok() || !id || !name) continue;
      c.id = *id;
      c.name = *name;
      characters_.emplace(*id, c);
    }
  }

  // Needs the item and character tables to be complete. A level that passes holds ids that were
  // found in them, which lets Build look them up without testing for null.
  void ReadLevels() {
    json root;
    const json* records = ReadList("levels.json", "levels", "level", root);
    if (!records) return;
    const json& list = *records;
    if (list.empty()) errors_.push_back("levels.json: levels is empty; the game needs one");
    std::set<std::string> usedElsewhere;
    for (std::size_t i = 0; i < list.size(); ++i) {
      RecordReader r("levels.json: level " + std::to_string(i + 1), list[i], errors_);
      LevelRecord level;
      auto theme = r.String("theme");
      auto male = ResolveCharacter(r, "maleCharacter", true);
      auto female = ResolveCharacter(r, "femaleCharacter", false);
      auto player = r.StringList("playerSprites");
      auto enemy = r.StringList("enemySprites");
      auto columnLength = r.Int("columnLength", 1, kMaxColumnLength);
      // Seeds may be any 32-bit value, negative ones included, so the range only keeps out numbers
      // that do not fit.
      auto boySeed = r.Int("boyPlayerSeed", kIntMin, kIntMax);
      auto girlSeed = r.Int("girlPlayerSeed", kIntMin, kIntMax);
      auto coinReward = r.Int("coinReward", 0, kMaxCoinReward);
      r.RejectUnknownFields();
      // Runs only when both lists could be read, since the checks compare one with the other.
      if (player && enemy) CheckItems(r, i, *player, *enemy);
      if (!r.ok() || !theme || !male || !female || !player || !enemy || !columnLength || !boySeed ||
          !girlSeed || !coinReward) {
        continue;
      }
      levels_.push_back(LevelRecord{*theme, *male, *female, *player, *enemy, *columnLength,
                                    *boySeed, *girlSeed, *coinReward});
    }
  }

  // Returns the id only if the character exists and has the gender that the field calls for.
  std::optional<std::string> ResolveCharacter(RecordReader& r, const char* field, bool male) {
    auto id = r.String(field);
    if (!id) return std::nullopt;
    auto it = characters_.find(*id);
    if (it == characters_.end()) {
      r.Error(std::string(field) + " " + Quote(*id) + " is not a character of characters.json");
      return std::nullopt;
    }
    if (it->second.male != male) {
      // The line states the character's actual gender, which is the opposite of the one wanted: a
      // female character under maleCharacter is reported as "is female".
      r.Error(std::string(field) + " " + Quote(*id) + " is " + (male ? "female" : "male"));
      return std::nullopt;
    }
    return id;
  }

  // The number of player entries is the number of columns, and the rest is measured against it.
  // `index` is the place in the file, so the tutorial rule applies to the first record listed even
  // if that one is rejected.
  void CheckItems(RecordReader& r, std::size_t index, const std::vector<std::string>& player,
                  const std::vector<std::string>& enemy) {
    const auto columns = static_cast<std::int32_t>(player.size());
    if (columns < 1) r.Error("playerSprites is empty; a board needs at least 1 column");
    if (columns > kMaxColumns) {
      r.Error("playerSprites has " + Entries(player.size()) + "; a board fits at most " +
              std::to_string(kMaxColumns) + " columns");
    }
    if (index == 0 && columns == 1) {
      r.Error("playerSprites has 1 entry; the tutorial level needs at least 2 columns");
    }
    // Extra enemy entries are fine, too few are not: 4 player and 3 enemy entries are refused, 4
    // and 6 are accepted.
    if (enemy.size() < player.size()) {
      r.Error("enemySprites has " + Entries(enemy.size()) + ", playerSprites " +
              std::to_string(player.size()));
    }
    // The items that tiles carry: every player entry and as many enemy entries.
    std::map<std::uint32_t, std::string> glyphs;
    // Both calls share one glyph map, so a clash is found within a list and across the two. The
    // key is the codepoint alone, so two items with the same glyph in different colours still
    // clash, as does an item listed twice.
    auto check = [&](const char* field, const std::vector<std::string>& ids, std::size_t count) {
      for (std::size_t k = 0; k < ids.size() && k < count; ++k) {
        const std::string at = std::string(field) + "[" + std::to_string(k) + "] " + Quote(ids[k]);
        auto it = items_.find(ids[k]);
        if (it == items_.end()) {
          r.Error(at + " is not an item of items.json");
          continue;
        }
        auto [seen, fresh] = glyphs.emplace(it->second.picture.codepoint, at);
        if (!fresh) r.Error(at + " shows the same icon as " + seen->second);
      }
    };
    check("playerSprites", player, player.size());
    check("enemySprites", enemy, player.size());
    // Enemy entries beyond the columns need only exist and may repeat an icon. With 3 player and 5
    // enemy entries, enemy 0 to 2 take part in the icon check and 3 and 4 are only looked up here.
    for (std::size_t k = player.size(); k < enemy.size(); ++k) {
      if (!items_.contains(enemy[k])) {
        r.Error("enemySprites[" + std::to_string(k) + "] " + Quote(enemy[k]) +
                " is not an item of items.json");
      }
    }
  }

  // An item's name as its label shows it, in one language.
  static const engine::Sprite& NameSprite(ContentStore& store, const std::string& language,
                                          const std::string& id, const std::string& name) {
    // The language is part of the sprite name, so the same item gets a distinct name picture in
    // each language.
    return store.AddSprite("item-name:" + language + ":" + id,
                           engine::TextImage{name, NameFont(), engine::Color{}, {0, 0, 0, 0}},
                           NameAspect(name));
  }

  const engine::Sprite& Icon(ContentStore& store, const std::string& name,
                             const IconPicture& entry) {
    // No aspect is passed, so icons take AddSprite's default of 1 and are square.
    return store.AddSprite(
        name, engine::IconImage{iconFont_, entry.codepoint, entry.foreground, entry.background});
  }

  // The glyphs become sprites here, one for each distinct picture: a sparkle frame shown twice
  // in the cycle is one sprite.
  void BuildInterface(ContentStore& store) {
    const InterfaceContent& content = *interface_;
    // Must come before the glyphs are filled in, because this assignment replaces the store's
    // whole interface style.
    store.interface_ = content.style;
    // Remembers each picture with its sprite. The pointers look into `interface_`, which is not
    // changed while this runs.
    std::vector<std::pair<const IconPicture*, const engine::Sprite*>> made;
    // Returns the sprite already made for an equal picture, or makes one named after its first
    // use. If sparkleFrames 0 and 2 are equal in glyph and both colours, they share the sprite
    // named for frame 0.
    auto glyph = [&](const std::string& name, const IconPicture& picture) {
      for (const auto& [seen, sprite] : made) {
        if (seen->codepoint == picture.codepoint && seen->foreground == picture.foreground &&
            seen->background == picture.background) {
          return sprite;
        }
      }
      made.emplace_back(&picture, &Icon(store, "interface:" + name, picture));
      return made.back().second;
    };
    InterfaceStyle::Glyphs& glyphs = store.interface_.glyphs;
    for (auto [field, pictures, sprites] :
         {std::tuple{"happyEmojis", &content.glyphs.happyEmojis, &glyphs.happyEmojis},
          std::tuple{"sadEmojis", &content.glyphs.sadEmojis, &glyphs.sadEmojis},
          std::tuple{"sparkleFrames", &content.glyphs.sparkleFrames, &glyphs.sparkleFrames}}) {
      for (std::size_t i = 0; i < pictures->size(); ++i) {
        sprites->push_back(
            glyph(std::string(field) + "[" + std::to_string(i) + "]", (*pictures)[i]));
      }
    }
    glyphs.rays = glyph("rays", content.glyphs.rays);
    glyphs.coin = glyph("coin", content.glyphs.coin);
    glyphs.home = glyph("home", content.glyphs.home);
    glyphs.play = glyph("play", content.glyphs.play);
    glyphs.continueMatch = glyph("continue", content.glyphs.continueMatch);
    glyphs.retry = glyph("retry", content.glyphs.retry);
    glyphs.settings = glyph("settings", content.glyphs.settings);
    glyphs.close = glyph("close", content.glyphs.close);
  }

  // The scene's own pictures: the back every face-down tile shows, the soft spot of every
  // shadow and the darkening of the picture's edges.
  void BuildScene(ContentStore& store) {
    // The look is copied first and its sprite pointers are set in the store's copy; the loader's
    // own copy stays as it was read.
    store.scene_ = *scene_;
    SceneLook::Sprites& sprites = store.scene_.sprites;
    // At the face's aspect, so the pattern is not stretched on the long tile.
    const IconPicture& back = scene_->tiles.back;
    sprites.tileBack = &store.AddSprite(
        "scene:tile-back",
        engine::IconImage{iconFont_, back.codepoint, back.foreground, back.background}, 0.6f);
    const engine::Color shadow = scene_->shadows.color;
    // Both colours have the same red, green and blue and the second has zero alpha, so the spot
    // fades out without shifting in hue.
    sprites.shadow =
        &store.AddSprite("scene:shadow", engine::RadialImage{shadow,
                                                             {shadow.r, shadow.g, shadow.b, 0.0f},
                                                             scene_->shadows.softness});
    const engine::Color edge = scene_->vignette.edge;
    // The reverse of the shadow: the first colour is the edge colour at zero alpha. The aspect of
    // 9/16 is 0.5625, so the picture is taller than wide.
    sprites.vignette = &store.AddSprite(
        "scene:vignette",
        engine::RadialImage{{edge.r, edge.g, edge.b, 0.0f}, edge, scene_->vignette.clearTo},
        9.0f / 16.0f);
  }

  // Must run only after Load found no errors. Items and characters are made before levels, which
  // point at them.
  std::unique_ptr<ContentStore> Build() {
    // The constructor is private and open to this class as a friend, which std::make_unique is
    // not, hence the plain new.
    std::unique_ptr<ContentStore> store(new ContentStore());
    store->figure_ = *figure_;
    store->motion_ = *motion_;
    // The content's own language goes in first and the others follow in the order they were read.
    // Each item's `languages` list below is filled in that order too, so one index picks the same
    // language in both.
    store->languages_.push_back({kContentLanguage, interface_->style.labels});
    for (const LanguageContent& language : languages_) {
      store->languages_.push_back({language.code, language.labels});
    }
    for (const auto& [id, entry] : items_) {
      auto item = std::make_unique<TileData>();
      item->tileName = entry.tileName;
      item->tileUnlockStatement = entry.tileUnlockStatement;
      item->sprite = &Icon(*store, "item:" + id, entry.picture);
      item->tileNameSprite = &NameSprite(*store, kContentLanguage, id, entry.tileName);
      item->languages.push_back({item->tileName, item->tileNameSprite, item->tileUnlockStatement});
      for (const LanguageContent& language : languages_) {
        // Dereferenced without a test, so this relies on every accepted language having wording
        // for every item.
        const ItemWording& words = language.items.find(id)->second;
        item->languages.push_back({words.tileName,
                                   &NameSprite(*store, language.code, id, words.tileName),
                                   words.tileUnlockStatement});
      }
      store->items_.emplace(id, std::move(item));
    }
    for (const auto& [id, entry] : characters_) {
      auto character = std::make_unique<CharacterData>();
      character->name = entry.name;
      // Uses the store's figure and motion, so both have to be assigned before this loop.
      character->model =
          BuildCharacterTemplate(TemplateName(id), entry.look, store->figure_, store->motion_);
      character->genderSelectionSprite = &Icon(*store, "character:" + id, entry.selection);
      character->levelWinSprite = &Icon(*store, "character-win:" + id, entry.win);
      store->characters_.emplace(id, std::move(character));
    }
    for (const LevelRecord& entry : levels_) {
      auto level = std::make_unique<LevelData>();
      level->theme = entry.theme;
      level->maleCharacter = store->FindCharacter(entry.male);
      level->femaleCharacter = store->FindCharacter(entry.female);
      for (const auto& id : entry.player) level->playerSprites.push_back(store->FindItem(id));
      for (const auto& id : entry.enemy) level->enemySprites.push_back(store->FindItem(id));
      level->columnLength = entry.columnLength;
      level->boyPlayerSeed = entry.boySeed;
      level->girlPlayerSeed = entry.girlSeed;
      level->coinReward = entry.coinReward;
      // The plain pointer is taken before the move below empties `level`. The record itself stays
      // where it is on the heap, owned by `records_`, so the pointer remains good.
      store->levels_.push_back(level.get());
      store->records_.push_back(std::move(level));
    }
    BuildInterface(*store);
    store->portrait_ = *portrait_;
    BuildScene(*store);
    store->effects_ = *effects_;
    // Points at a member of the store itself. It has to follow BuildInterface, which overwrites
    // the whole interface style and would drop this pointer.
    store->interface_.effects = &store->effects_;
    return store;
  }

  fs::path folder_;
  std::vector<std::string>& errors_;
  std::string iconFont_;
  // Icon names with their codepoints, holding only icons whose glyph the font has.
  IconTable icons_;
  std::optional<InterfaceContent> interface_;
  std::optional<PortraitFraming> portrait_;
  std::optional<SceneLook> scene_;
  std::optional<CharacterFigure> figure_;
  std::optional<CharacterMotion> motion_;
  std::optional<EffectsStyle> effects_;
  std::vector<LanguageContent> languages_;
  // Ordered by id, so Build makes the item sprites in id order whatever the order in the file.
  std::map<std::string, ItemRecord, std::less<>> items_;
  std::map<std::string, CharacterRecord, std::less<>> characters_;
  std::vector<LevelRecord> levels_;
};

// The loader is a temporary and is gone when this returns, so whatever the store needs later must
// be held by the store.
std::unique_ptr<ContentStore> ContentStore::Load(const fs::path& folder,
                                                 std::vector<std::string>& errors) {
  return ContentLoader(folder, errors).Load();
}

const engine::Sprite& ContentStore::AddSprite(std::string name, engine::Sprite::Image image,
                                              float aspect) {
  // Each sprite has its own heap allocation, so references handed out earlier stay valid when the
  // vector grows.
  sprites_.push_back(std::make_unique<engine::Sprite>(std::move(name), std::move(image), aspect));
  return *sprites_.back();
}

std::vector<std::pair<std::string, const CharacterData*>> ContentStore::characters() const {
  std::vector<std::pair<std::string, const CharacterData*>> all;
  // The map is sorted by id, which gives the result its order. Ids are copied, while the records
  // remain owned by the store.
  for (const auto& [id, record] : characters_) all.emplace_back(id, record.get());
  return all;
}

// Adds a new sprite and redirects the character to it. The old icon sprite stays in the store, so
// pointers to it remain valid, and each successful call raises spriteCount by one.
bool ContentStore::UseSelectionPicture(std::string_view characterId, engine::Pixels picture) {
  const auto it = characters_.find(characterId);
  if (it == characters_.end() || picture.width <= 0 || picture.height <= 0) return false;
  // Worked out before the picture is moved from below. A picture of 300 by 400 gives 0.75; the
  // test above has already ruled out a zero height.
  const float aspect = static_cast<float>(picture.width) / static_cast<float>(picture.height);
  auto pixels = std::make_shared<const engine::Pixels>(std::move(picture));
  it->second->genderSelectionSprite = &AddSprite("portrait:" + std::string(characterId),
                                                 engine::PixelImage{std::move(pixels)}, aspect);
  return true;
}

const TileData* ContentStore::FindItem(std::string_view id) const {
  // The map's transparent comparison lets a string_view be looked up without building a
  // std::string. An unknown id gives null.
  auto it = items_.find(id);
  return it == items_.end() ? nullptr : it->second.get();
}

const CharacterData* ContentStore::FindCharacter(std::string_view id) const {
  auto it = characters_.find(id);
  return it == characters_.end() ? nullptr : it->second.get();
}

std::string_view ContentStore::IdOf(const TileData* item) const {
  // Compares addresses rather than contents, walking the whole map if need be, so only a pointer
  // obtained from this store is found. The returned view looks into the map's key and lasts as
  // long as the store; a null or foreign pointer gives an empty view.
  for (const auto& [id, record] : items_) {
    if (record.get() == item) return id;
  }
  return {};
}
