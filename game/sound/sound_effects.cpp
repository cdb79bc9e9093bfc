#include "game/sound/sound_effects.h"

#include <array>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/synth.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "game/settings/player_settings.h"

using engine::Tone;
using engine::Wave;

namespace {

// Notes of the tunes, in Hz.
constexpr float kA4 = 440.0f, kC5 = 523.25f, kE5 = 659.26f, kG5 = 783.99f, kC6 = 1046.5f,
                kE6 = 1318.51f, kG6 = 1567.98f, kB6 = 1975.53f, kE7 = 2637.02f, kG7 = 3135.96f;

// Wood: a short falling knock with a higher mode and a breath of contact noise.
engine::SoundClip Slide() {
  const Tone tones[] = {
      {.length = 0.09f, .hz = 620.0f, .toHz = 480.0f, .attack = 0.002f, .decay = 0.022f},
      {.length = 0.05f, .hz = 1450.0f, .gain = 0.35f, .attack = 0.001f, .decay = 0.008f},
      {.length = 0.03f,
       .hz = 2500.0f,
       .wave = Wave::Noise,
       .gain = 0.5f,
       .attack = 0.001f,
       .decay = 0.006f,
       .q = 1.2f},
  };
  return engine::Synthesise("slide", tones, 0.35f);
}

// Heavier and lower than the slide: a falling body and a dull knock.
engine::SoundClip PushOut() {
  const Tone tones[] = {
      {.length = 0.22f, .hz = 170.0f, .toHz = 85.0f, .attack = 0.004f, .decay = 0.06f},
      // Small speakers barely give the body; the overtone and the knock carry it there.
      {.length = 0.12f,
       .hz = 340.0f,
       .toHz = 170.0f,
       .gain = 0.4f,
       .attack = 0.003f,
       .decay = 0.03f},
      {.length = 0.06f,
       .hz = 600.0f,
       .wave = Wave::Noise,
       .gain = 0.6f,
       .attack = 0.002f,
       .decay = 0.015f,
       .q = 0.8f},
  };
  return engine::Synthesise("push-out", tones, 0.45f);
}

// Air rushing past as the tile turns, rising, and the light tick of it landing face up.
engine::SoundClip Flip() {
  const Tone tones[] = {
      {.length = 0.16f,
       .hz = 1200.0f,
       .toHz = 5500.0f,
       .wave = Wave::Noise,
       .attack = 0.06f,
       .decay = 0.05f,
       .q = 1.5f},
      {.start = 0.11f,
       .length = 0.025f,
       .hz = 3000.0f,
       .gain = 0.12f,
       .attack = 0.001f,
       .decay = 0.005f},
  };
  return engine::Synthesise("flip", tones, 0.25f);
}

// A bell: the note with two quieter overtones that die sooner.
void Bell(std::vector<Tone>& tones, float start, float hz, float length, float decay) {
  tones.push_back({.start = start, .length = length, .hz = hz, .attack = 0.003f, .decay = decay});
  tones.push_back({.start = start,
                   .length = length * 0.6f,
                   .hz = hz * 2.0f,
                   .gain = 0.25f,
                   .attack = 0.003f,
                   .decay = decay * 0.35f});
  tones.push_back({.start = start,
                   .length = length * 0.4f,
                   .hz = hz * 3.0f,
                   .gain = 0.08f,
                   .attack = 0.003f,
                   .decay = decay * 0.18f});
}

engine::SoundClip ColumnComplete() {
  std::vector<Tone> tones;
  Bell(tones, 0.0f, kC6, 0.55f, 0.35f);
  Bell(tones, 0.085f, kE6, 0.55f, 0.35f);
  Bell(tones, 0.17f, kG6, 0.55f, 0.35f);
  return engine::Synthesise("column-complete", tones, 0.35f);
}

// Quick high notes running up over a shimmer of bright noise.
engine::SoundClip Claim() {
  std::vector<Tone> tones;
  const std::array<float, 5> notes{kE6, kG6, kB6, kE7, kG7};
  for (std::size_t i = 0; i < notes.size(); ++i) {
    const auto k = static_cast<float>(i);
    tones.push_back({.start = 0.04f * k,
                     .length = 0.3f,
                     .hz = notes[i],
                     .gain = 1.0f - 0.08f * k,
                     .attack = 0.002f,
                     .decay = 0.1f});
  }
  tones.push_back({.length = 0.35f,
                   .hz = 7000.0f,
                   .wave = Wave::Noise,
                   .gain = 0.3f,
                   .attack = 0.02f,
                   .decay = 0.12f,
                   .q = 2.0f});
  return engine::Synthesise("claim", tones, 0.3f);
}

// A note with some reed in it: a triangle and a sine together.
void Horn(std::vector<Tone>& tones, float start, float hz, float length, float decay,
          float gain = 0.6f) {
  tones.push_back({.start = start,
                   .length = length,
                   .hz = hz,
                   .wave = Wave::Triangle,
                   .gain = gain,
                   .attack = 0.008f,
                   .decay = decay});
  tones.push_back(
      {.start = start, .length = length, .hz = hz, .gain = gain, .attack = 0.008f, .decay = decay});
}

// C major up to the octave, the last note held over its chord.
engine::SoundClip Win() {
  std::vector<Tone> tones;
  Horn(tones, 0.0f, kC5, 0.3f, 0.15f);
  Horn(tones, 0.11f, kE5, 0.3f, 0.15f);
  Horn(tones, 0.22f, kG5, 0.3f, 0.15f);
  Horn(tones, 0.33f, kC6, 0.8f, 0.35f);
  Horn(tones, 0.33f, kE5, 0.8f, 0.35f, 0.25f);
  Horn(tones, 0.33f, kG5, 0.8f, 0.35f, 0.25f);
  return engine::Synthesise("win", tones, 0.45f);
}

// A minor, falling, soft at the edges, the last note sagging a little.
engine::SoundClip Loss() {
  std::vector<Tone> tones;
  auto note = [&tones](float start, float hz, float length, float decay, float toHz) {
    tones.push_back({.start = start,
                     .length = length,
                     .hz = hz,
                     .toHz = toHz,
                     .attack = 0.02f,
                     .decay = decay});
    tones.push_back({.start = start,
                     .length = length,
                     .hz = hz * 2.0f,
                     .toHz = toHz * 2.0f,
                     .gain = 0.15f,
                     .attack = 0.02f,
                     .decay = decay * 0.5f});
  };
  note(0.0f, kE5, 0.4f, 0.25f, kE5);
  note(0.22f, kC5, 0.4f, 0.25f, kC5);
  note(0.44f, kA4, 0.7f, 0.35f, 428.0f);
  return engine::Synthesise("loss", tones, 0.3f);
}

engine::SoundClip ButtonTap() {
  const Tone tones[] = {
      {.length = 0.03f, .hz = 1600.0f, .attack = 0.0008f, .decay = 0.005f},
      {.length = 0.035f, .hz = 800.0f, .gain = 0.5f, .attack = 0.001f, .decay = 0.008f},
  };
  return engine::Synthesise("button-tap", tones, 0.2f);
}

using Bank = std::array<engine::SoundClip, kSoundEffectCount>;

// In the order of SoundEffect. A function's static, so it outlives the app's audio device.
const Bank& Clips() {
  static const Bank bank{Slide(), PushOut(), Flip(), ColumnComplete(),
                         Claim(), Win(),     Loss(), ButtonTap()};
  return bank;
}

}  // namespace

const engine::SoundClip& SoundEffectClip(SoundEffect effect) {
  return Clips()[static_cast<std::size_t>(effect) % kSoundEffectCount];
}

void PrepareSoundEffects() {
  Clips();
}

void PlaySoundEffect(SoundEffect effect) {
  // Nobody to hear it: no clip is made for nothing.
  if (!engine::Audio::available()) return;
  if (!player_settings::Sound()) return;
  engine::Audio::Play(SoundEffectClip(effect));
}

void ButtonTapSound::Awake() {
  listener_ = engine::InterfaceEvents().onAnyClick.AddListener(
      [](engine::Button&) { PlaySoundEffect(SoundEffect::ButtonTap); });
}

void ButtonTapSound::OnDestroy() {
  if (listener_ != 0) engine::InterfaceEvents().onAnyClick.RemoveListener(listener_);
  listener_ = 0;
}
