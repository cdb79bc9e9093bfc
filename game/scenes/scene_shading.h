#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"

// A soft dark spot on a flat surface under whatever carries it (a child of a tile or the arrow):
// it keeps to the surface as its carrier moves, fades as the carrier rises above `restHeight`
// (the carrier's height when it lies on the surface) and is gone `fadeHeight` above that. It owns
// its spot's alpha: a change made to it elsewhere is put back when the carrier next moves.
class ContactShadow : public engine::Component {
 public:
  struct Settings {
    engine::Ref<engine::SpriteRenderer> spot;
    float surfaceHeight = 0.0f;
    float restHeight = 0.0f;
    float fadeHeight = 3.0f;
    float alpha = 1.0f;  // at rest on the surface
  };

  const Settings& settings() const { return settings_; }
  // Through here, so that a still carrier's sleeping shadow wakes to the new settings.
  void Set(const Settings& settings);

 protected:
  void LateUpdate() override;

 private:
  // What the spot was last placed from: while none of it changes, placing it again would write
  // the same values, so a still carrier's shadow sleeps until the carrier moves.
  struct Placed {
    std::uint64_t mark = 0;
    const engine::SpriteRenderer* spot = nullptr;
    float spotAlpha = 0.0f, surfaceHeight = 0.0f, restHeight = 0.0f, fadeHeight = 0.0f,
          alpha = 0.0f;
    bool operator==(const Placed&) const = default;
  };
  Settings settings_;
  Placed placed_;
};

// A picture held just in front of a camera, sized every frame to fill its view at the screen's
// aspect, so the darkening of the edges fits any window.
class ScreenVignette : public engine::Component {
 public:
  engine::Ref<engine::Camera> camera;
  engine::Ref<engine::SpriteRenderer> picture;
  float distance = 0.5f;  // in front of the camera, past its near plane

 protected:
  void LateUpdate() override;
};
