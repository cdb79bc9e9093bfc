#pragma once

// Sounds made in code: a clip is a sum of tones, each an oscillator under an envelope.
//
// Envelope: a smooth rise over `attack`, then an exponential fall with time constant `decay`,
// and over the last quarter of the tone's `length` a smooth fade that ends at exactly 0. So every
// tone starts and ends in silence, with no click at either end whatever the phase, and a tone
// still ringing at its end dies away rather than stopping.
//
// The clip is as long as its latest tone, and is scaled so its loudest sample is `peak`.
#include <cstdint>
#include <span>
#include <string>

#include "engine/audio/sound_clip.h"

namespace engine {

enum class Wave : std::uint8_t {
  Sine,
  Triangle,
  // White noise through a band-pass filter centred on `hz`: swishes and knocks.
  Noise,
};

struct Tone {
  float start = 0.0f;   // seconds into the clip
  float length = 0.2f;  // seconds; silent after
  float hz = 440.0f;    // for noise, the middle of its band
  // The pitch reached at the end of `length`, along an exponential glide; 0 holds `hz`.
  float toHz = 0.0f;
  Wave wave = Wave::Sine;
  float gain = 1.0f;
  float attack = 0.005f;  // seconds
  float decay = 0.1f;     // seconds for the level to fall to 1/e after the attack
  // Noise only: the band's Q; higher rings more like a pitch.
  float q = 1.0f;
};

SoundClip Synthesise(std::string name, std::span<const Tone> tones, float peak);

}  // namespace engine
