#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/levels/icon_picture.h"
#include "game/ui/interface_style.h"

// interface.json as read: the interface's values with its glyphs still pictures, which the
// content store makes into sprites once all the content has proved sound.
struct InterfaceContent {
  InterfaceStyle style;  // its glyphs left empty
  struct Glyphs {
    std::vector<IconPicture> happyEmojis;
    std::vector<IconPicture> sadEmojis;
    std::vector<IconPicture> sparkleFrames;
    IconPicture rays;
    IconPicture coin;
    IconPicture home;
    IconPicture play;
    IconPicture continueMatch;
    IconPicture retry;
    IconPicture settings;
    IconPicture close;
  } glyphs;
};

// Reads interface.json from `folder` and checks every field, the glyphs' icons against `icons`.
// On any problem returns nothing and adds one line per problem to `errors`, naming the file, the
// record and the field: "interface.json: screens.result: ease 'Bouncy' is not an ease name".
std::optional<InterfaceContent> ReadInterfaceContent(const std::filesystem::path& folder,
                                                     const IconTable& icons,
                                                     std::vector<std::string>& errors);
