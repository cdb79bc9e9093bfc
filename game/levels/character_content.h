#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/levels/content_reader.h"
#include "game/presentation/character_motion.h"

// Reads animations.json from `folder`: the characters' motion values and clips of keyed poses.
// Checks every field: the idle loop first and ending as it starts, the eight reactions
// "happy0".."happy3" and "angry0".."angry3" each starting and ending on the rest pose, keys in
// time order from 0 to the clip's length. On any problem returns nothing and adds one line per
// problem to `errors`, naming the file, the record and the field:
// "animations.json: clip 2 'happy0': key 3: rightShoulder must be a list of 3 numbers ...".
std::optional<CharacterMotion> ReadCharacterMotion(const std::filesystem::path& folder,
                                                   std::vector<std::string>& errors);

// Reads the figure record of characters.json (its proportions), reporting under `where`.
std::optional<CharacterFigure> ReadCharacterFigure(const std::string& where,
                                                   const nlohmann::json& record,
                                                   std::vector<std::string>& errors);
