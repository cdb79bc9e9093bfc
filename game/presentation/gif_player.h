#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/routine/routine.h"

// Plays a loop of sprites on a sprite renderer at a fixed rate, from the first sprite each time
// it is enabled. It changes the sprite at most once a frame, so a rate above the frame rate plays
// one sprite a frame.
class GIFPlayer : public engine::Component {
 public:
  // Sprites per second; zero holds the first sprite.
  float playbackSpeed = 30.0f;
  // The frames in order.
  std::vector<const engine::Sprite*> sprites;
  engine::Ref<engine::SpriteRenderer> sr;
  // The sprite shown.
  std::int32_t currSpriteIdx = 0;

 protected:
  void OnEnable() override;

 private:
  // The routine playing on this component. A copy starts with none: it must never stop the
  // routine of the player it was copied from.
  struct Playing {
    engine::RoutineHandle handle;
    Playing() = default;
    Playing(const Playing&) {}
    Playing& operator=(const Playing&) = delete;
  };

  engine::Routine PlayGIF();
  void UpdateSprite(std::int32_t idx);
  // Whether there is something to show; says why not when there is not.
  bool CanPlay() const;

  Playing playing_;
};
