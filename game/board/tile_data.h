#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/render/sprite.h"

// One item of the game. Records come with the level content, are shared by every tile, list and
// panel that shows the item, and never change. Two tiles show the same item exactly when they
// hold the same `sprite` object.
struct TileData {
  std::string tileName;
  const engine::Sprite* sprite = nullptr;
  const engine::Sprite* tileNameSprite = nullptr;
  std::string tileUnlockStatement;

  // The texts above in each language of the content, in its order (the first is the English).
  struct Wording {
    std::string tileName;
    const engine::Sprite* tileNameSprite = nullptr;
    std::string tileUnlockStatement;
  };
  std::vector<Wording> languages = {};
  // In `language`; the English above for one it does not have.
  Wording In(std::size_t language) const {
    if (language < languages.size()) return languages[language];
    return {tileName, tileNameSprite, tileUnlockStatement};
  }
};
