#pragma once

#include <string>

#include "engine/math/vector.h"
#include "game/levels/content_store.h"

inline constexpr int kFirstScene = 0;
inline constexpr int kLevelScene = 1;

struct SceneOptions {
  // The first scene brings the interface canvas and its controller. Without it the game runs
  // on the managers alone: tests of the match and tools that only deal use that.
  bool interface = true;
  // The system's language as the platform tells it ("de_DE.UTF-8", "pt-BR"), spoken until the
  // player chooses one; empty speaks English.
  std::string locale = {};
};

// Registers the two scenes with the running engine and names the game's layers. The content
// must outlive the engine's scenes.
void RegisterGameScenes(const ContentStore& content, SceneOptions options = {});

// Where the level scene puts things, for tests and tools that look at it.
namespace level_layout {
// From the centre to each board's near end: room for the tile in hand to be held out to either
// side.
inline constexpr float kBoardDistance = 1.8f;
// The match's tiles and the gap between them (BoardManager::tileSize, gapBetWeenTiles).
inline constexpr engine::Vector2 kTileSize{1.0f, 1.6f};
inline constexpr float kTileGap = 0.1f;
}  // namespace level_layout
