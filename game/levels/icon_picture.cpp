/*
 * Reads one sprite record and swaps its icon name for the glyph's codepoint.
 */
#include "game/levels/icon_picture.h"

#include "game/levels/content_reader.h"

std::optional<IconPicture> ReadPicture(RecordReader& r, const IconTable& icons) {
  // The three fields are read before the test, so one missing field does not hide another.
  auto icon = r.String("icon");
  auto foreground = r.Color("foreground");
  auto background = r.Color("background");
  if (!icon || !foreground || !background) return std::nullopt;
  auto it = icons.find(*icon);
  if (it == icons.end()) {
    r.Error("icon " + Quote(*icon) + " is not in icons.json");
    return std::nullopt;
  }
  return IconPicture{*icon, it->second, *foreground, *background};
}
