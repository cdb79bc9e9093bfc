#pragma once

#include "engine/core/scene_object.h"
#include "game/levels/scene_content.h"

// The object templates of the level scene, made once per run. Names are those the templates are
// stored under.
struct LevelTemplates {
  engine::SceneObject* maleTile = nullptr;
  engine::SceneObject* femaleTile = nullptr;
  engine::SceneObject* emptyTile = nullptr;
  engine::SceneObject* column = nullptr;
};

// A tile: the root carries the Tile; under its child "stand", "model" turns when the tile flips
// and holds the slab, the light face plate and the face picture on its top, and the shared back
// picture on its underside. The root also carries the tile's shadow. Authored face up.
inline constexpr float kTileThickness = 0.3f;

// Makes the templates in `look`, or returns the ones made earlier in this run.
LevelTemplates MakeLevelTemplates(const SceneLook& look);
