#include "game/scenes/templates.h"

#include "engine/core/world.h"
#include "engine/math/quaternion.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "game/board/board_column.h"
#include "game/board/tile.h"
#include "game/scenes/scene_shading.h"
#include "game/util/game_layers.h"

using engine::Color;
using engine::SceneObject;

namespace {

// Tile size across and along a column, as the match controller lays them out.
constexpr float kTileWidth = 1.0f;
constexpr float kTileDepth = 1.6f;
constexpr float kSlabWidth = kTileWidth * 0.94f;
constexpr float kSlabDepth = kTileDepth * 0.94f;
// The light face is inset from the slab's rounded rim, which frames it like a bevel.
constexpr float kFaceInset = 0.1f;
constexpr float kPictureSize = 0.74f;

// The face picture sits on the model's top; a sprite faces its -z, so it is turned up about x
// (or down, for the back).
SceneObject& Picture(const char* name, SceneObject& model, float y, float degrees,
                     const engine::Sprite* sprite) {
  SceneObject& side = engine::CreateObject(name, &model.transform());
  side.transform().SetLocalPosition({0.0f, y, 0.0f});
  side.transform().SetLocalRotation(engine::AngleAxis(degrees, {1, 0, 0}));
  auto& picture = side.AddComponent<engine::SpriteRenderer>();
  picture.size = {kPictureSize, kPictureSize};
  picture.sprite = sprite;
  return side;
}

SceneObject& MakeTile(const char* name, PlayerGender target, Color face, const SceneLook& look) {
  SceneObject& root = engine::CreateTemplate(name);
  Tile& tile = root.AddComponent<Tile>();
  tile.targetPlayer = target;
  SceneObject& stand = engine::CreateObject("stand", &root.transform());
  SceneObject& model = engine::CreateObject("model", &stand.transform());
  SceneObject& slab = engine::CreateObject("slab", &model.transform());
  slab.transform().SetLocalScale({kSlabWidth, kTileThickness, kSlabDepth});
  auto& body = slab.AddComponent<engine::MeshRenderer>();
  body.shape = engine::MeshShape::RoundedBox;
  body.color = look.tiles.body;
  body.roundness = look.tiles.roundness;
  // The light face, a hair over the slab's top: a quad is two triangles, and the slab's rounded
  // rim around it reads as the bevel.
  const float top = kTileThickness * 0.5f;
  SceneObject& plate = engine::CreateObject("facePlate", &model.transform());
  plate.transform().SetLocalPosition({0.0f, top + 0.004f, 0.0f});
  plate.transform().SetLocalScale({kSlabWidth - kFaceInset, 1.0f, kSlabDepth - kFaceInset});
  auto& light = plate.AddComponent<engine::MeshRenderer>();
  light.shape = engine::MeshShape::Quad;
  light.color = face;
  // The empty tile has a face with no picture, which is what makes it the empty tile.
  SceneObject& front = Picture("face", model, top + 0.012f, 90.0f, nullptr);
  tile.topFaceSpriteRenderer = front.GetComponent<engine::SpriteRenderer>();
  // Face down, every tile shows the same back, so nothing about it shows through.
  auto* back = Picture("back", model, -top - 0.012f, -90.0f, look.sprites.tileBack)
                   .GetComponent<engine::SpriteRenderer>();
  back->size = {kSlabWidth - kFaceInset, kSlabDepth - kFaceInset};
  tile.stand = stand.transform();
  tile.model = model.transform();

  // The shadow keeps to the tray under the tile wherever the tile goes.
  SceneObject& shade = engine::CreateObject("shadow", &root.transform());
  auto& spot = shade.AddComponent<engine::SpriteRenderer>();
  spot.sprite = look.sprites.shadow;
  spot.size = {look.shadows.tile, look.shadows.tile * kTileDepth / kTileWidth};
  shade.AddComponent<ContactShadow>().Set({.spot = spot,
                                           .surfaceHeight = -top,
                                           .restHeight = 0.0f,  // where the boards hold a tile
                                           .fadeHeight = look.shadows.fadeHeight});
  return root;
}

SceneObject& MakeColumn() {
  SceneObject& root = engine::CreateTemplate("Column");
  root.SetLayer(kColumnsLayer);
  auto& box = root.AddComponent<engine::BoxCollider>();
  root.AddComponent<BoardColumn>().boxCollider = box;
  return root;
}

}  // namespace

LevelTemplates MakeLevelTemplates(const SceneLook& look) {
  if (SceneObject* made = engine::FindTemplate("Column")) {
    return {engine::FindTemplate("MaleTile"), engine::FindTemplate("FemaleTile"),
            engine::FindTemplate("EmptyTile"), made};
  }
  LevelTemplates t;
  t.maleTile = &MakeTile("MaleTile", PlayerGender::Male, look.tiles.maleFace, look);
  t.femaleTile = &MakeTile("FemaleTile", PlayerGender::Female, look.tiles.femaleFace, look);
  t.emptyTile = &MakeTile("EmptyTile", PlayerGender::Male, look.tiles.emptyFace, look);
  t.column = &MakeColumn();
  return t;
}
