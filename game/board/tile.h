#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/render/sprite_renderer.h"
#include "game/board/board_rules.h"
#include "game/board/player_gender.h"
#include "game/board/tile_data.h"

// One playing piece: a slab in a column that shows an item on its top face. The visible slab is
// `model`, which turns when the tile flips or spins; it sits on `stand`, a child of the tile that
// only the presentation moves (the tile in hand held out to the player who may move).
class Tile : public engine::Component {
 public:
  bool upsideDown = false;
  engine::Ref<engine::SpriteRenderer> topFaceSpriteRenderer;
  engine::Ref<engine::Transform> stand;
  engine::Ref<engine::Transform> model;
  PlayerGender targetPlayer = PlayerGender::Male;
  const ::TileData* tileData = nullptr;

  bool UpsideDown() const { return upsideDown; }
  // The empty tile: no picture on the top face (or no top face at all any more).
  bool IsEmpty() const;
  const engine::Sprite* FaceSprite() const;
  PlayerGender TargetPlayer() const { return targetPlayer; }
  const ::TileData* TileData() const { return tileData; }

  // Turns the tile over: at once when transitionTime is 0, else animated. The empty tile never
  // flips.
  void Flip(float transitionTime);
  // One full celebratory spin of the model; the tile ends as it began.
  void ValidBoardFeedbackAnim();
  void SetTileData(const ::TileData* _tileData);

 protected:
  // Tiles are authored face up; the first run lays every item tile face down.
  void Start() override { Flip(0.0f); }
};

// The item a face picture shows, as the board rules see it: the picture's address, so that two
// tiles show the same item exactly when they hold the same picture; kNoItem for none.
inline rules::Item PictureItem(const engine::Sprite* picture) {
  return reinterpret_cast<rules::Item>(picture);
}

// The tile as the board rules see it: its face picture as the item, its face state and the turn
// it gives. A missing tile never completes a column.
rules::TileFace RulesFace(const Tile* tile);
