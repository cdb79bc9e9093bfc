#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/math/color.h"

class RecordReader;

// Icon name -> codepoint of its glyph, as icons.json lists them.
using IconTable = std::map<std::string, std::uint32_t, std::less<>>;

// A glyph of the icon font in its colours: what a content file gives for a sprite.
struct IconPicture {
  std::string icon;
  std::uint32_t codepoint = 0;
  engine::Color foreground, background;
};

// Reads a sprite record's fields `icon`, `foreground` and `background`, the icon looked up in
// `icons`; nothing, with the problem reported, when one is missing or wrong.
std::optional<IconPicture> ReadPicture(RecordReader& r, const IconTable& icons);
