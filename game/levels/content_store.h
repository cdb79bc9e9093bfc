#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/sprite.h"
#include "game/board/tile_data.h"
#include "game/levels/effects_content.h"
#include "game/levels/level_data.h"
#include "game/levels/portrait_content.h"
#include "game/levels/scene_content.h"
#include "game/presentation/character_motion.h"
#include "game/ui/interface_style.h"

// The game's content, loaded once for the run: item records, characters (with their model
// templates), the ordered level records and the first scene's interface values, and every sprite
// they show, each made once and shared. Everything handed out stays valid as long as the store.
class ContentStore {
 public:
  // Reads icons.json, items.json, characters.json, animations.json, levels.json,
  // interface.json, portraits.json, scene.json, effects.json and languages/*.json from `folder`
  // and checks them
  // all. On any problem nothing is made: the result is null and `errors` holds one line per
  // problem, naming the file, the record and the field; a `folder` that is no folder is the one
  // line "<folder>: no such folder" (ContentFolderProblem). Needs a running engine, which keeps the
  // character templates.
  static std::unique_ptr<ContentStore> Load(const std::filesystem::path& folder,
                                            std::vector<std::string>& errors);

  const std::vector<const LevelData*>& levels() const { return levels_; }
  const TileData* FindItem(std::string_view id) const;
  const CharacterData* FindCharacter(std::string_view id) const;
  // The id an item or character was loaded under, for tools and reports.
  std::string_view IdOf(const TileData* item) const;
  std::size_t itemCount() const { return items_.size(); }
  std::size_t spriteCount() const { return sprites_.size(); }
  // The first scene's interface: colours, sizes, slides, labels and glyph sprites.
  const InterfaceStyle& interface() const { return interface_; }
  // Every language of the content, English first, then the files of languages/ by code.
  const std::vector<Language>& languages() const { return languages_; }
  // How the characters' portraits are framed.
  const PortraitFraming& portrait() const { return portrait_; }
  // Every character with its id, in id order.
  std::vector<std::pair<std::string, const CharacterData*>> characters() const;
  // Puts `picture` (premultiplied RGBA, rows from the top) on the character's selection button,
  // and so on its winner picture, in place of the icon it was loaded with. False, changing
  // nothing, for an unknown id or an empty picture. Call before the level scene shows them.
  bool UseSelectionPicture(std::string_view characterId, engine::Pixels picture);
  // How the level scene looks, by theme, with its own sprites.
  const SceneLook& scene() const { return scene_; }
  // What the characters' models are built from and play, shared by all of them.
  const CharacterFigure& figure() const { return figure_; }
  const CharacterMotion& motion() const { return motion_; }
  // The win confetti and its sparkles, with a palette for each theme.
  const EffectsStyle& effects() const { return effects_; }

  // Where the fonts are: the icon font bundled with the content, the text font from the system.
  static constexpr const char* kIconFont = "fonts/fontawesome-webfont.ttf";
  static constexpr const char* kTextFont = "DejaVuSans-Bold.ttf";

 private:
  friend class ContentLoader;
  ContentStore() = default;

  const engine::Sprite& AddSprite(std::string name, engine::Sprite::Image image,
                                  float aspect = 1.0f);

  std::vector<std::unique_ptr<engine::Sprite>> sprites_;
  std::map<std::string, std::unique_ptr<TileData>, std::less<>> items_;
  std::map<std::string, std::unique_ptr<CharacterData>, std::less<>> characters_;
  std::vector<std::unique_ptr<LevelData>> records_;
  std::vector<const LevelData*> levels_;
  InterfaceStyle interface_;
  std::vector<Language> languages_;
  PortraitFraming portrait_;
  SceneLook scene_;
  CharacterFigure figure_;
  CharacterMotion motion_;
  EffectsStyle effects_;
};
