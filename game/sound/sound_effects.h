#pragma once

#include <cstddef>

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace engine {
struct SoundClip;
}

// The game's short sounds, made in code once for the run.
enum class SoundEffect {
  Slide,           // a tile pushed into a column: a soft wooden tock
  PushOut,         // the far tile dropping out: a lower thud
  Flip,            // the dropped tile turning face up: an airy swish
  ColumnComplete,  // a bright rising chime
  Claim,           // the claim of an item: a sparkle
  Win,             // a short major fanfare
  Loss,            // a gentle falling minor phrase
  ButtonTap,       // any button of the interface: a soft click
};
inline constexpr std::size_t kSoundEffectCount = 8;

// The effect's clip, named after it ("slide", "push-out" ...). The clips are made at the first
// call and last the whole run (the audio thread may read them to the end).
const engine::SoundClip& SoundEffectClip(SoundEffect effect);

// Makes every clip now, so the first sound costs nothing: the app calls it at start when it has
// somewhere to play them.
void PrepareSoundEffects();

// Sounds the effect where the app can play sounds and the player has sound on (the interface
// controller's setting; with no interface, as in a match alone, the setting's default: on).
void PlaySoundEffect(SoundEffect effect);

// Sounds a tap on every button of the interface: on the interface canvas's object.
class ButtonTapSound : public engine::Component {
 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::ListenerId listener_ = 0;
};
