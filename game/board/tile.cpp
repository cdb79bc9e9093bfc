#include "game/board/tile.h"

#include "engine/math/quaternion.h"
#include "engine/tween/tween_service.h"
#include "game/sound/sound_effects.h"

namespace {
constexpr engine::Vector3 kForward{0.0f, 0.0f, 1.0f};
}

bool Tile::IsEmpty() const {
  return FaceSprite() == nullptr;
}

const engine::Sprite* Tile::FaceSprite() const {
  const engine::SpriteRenderer* renderer = topFaceSpriteRenderer.get();
  return renderer ? renderer->sprite : nullptr;
}

rules::TileFace RulesFace(const Tile* tile) {
  if (!tile) return rules::kMissingTile;
  return {PictureItem(tile->FaceSprite()), tile->UpsideDown(), tile->TargetPlayer()};
}

void Tile::Flip(float transitionTime) {
  if (IsEmpty()) return;
  upsideDown = !upsideDown;
  engine::Transform* turned = model.get();
  if (!turned) return;
  if (transitionTime != 0.0f) {
    PlaySoundEffect(SoundEffect::Flip);
    engine::Tweens().Rotate(*turned, kForward, 180.0f, transitionTime, engine::Space::Self);
  } else {
    turned->SetRotation(engine::AngleAxis(180.0f, kForward) * turned->rotation());
  }
}

void Tile::ValidBoardFeedbackAnim() {
  if (engine::Transform* turned = model.get()) {
    engine::Tweens()
        .Rotate(*turned, kForward, 360.0f, 0.45f, engine::Space::Self)
        .SetEase(engine::Ease::OutBack);
  }
}

void Tile::SetTileData(const ::TileData* _tileData) {
  tileData = _tileData;
  if (engine::SpriteRenderer* renderer = topFaceSpriteRenderer.get()) {
    renderer->sprite = _tileData ? _tileData->sprite : nullptr;
  }
}
