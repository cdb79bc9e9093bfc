#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/fx/particle_system.h"
#include "engine/math/color.h"

// The win confetti and its sparkles as effects.json sets them: world units, seconds, degrees.
struct EffectsStyle {
  struct Confetti {
    int count = 120;
    engine::MinMax lifetime{2.5f, 3.5f};
    engine::MinMax speed{6.0f, 10.0f};
    engine::MinMax size{0.14f, 0.24f};
    float spreadDegrees = 35.0f;
    float gravity = 0.5f;  // of the world's
    float drag = 1.2f;
    engine::MinMax spin{-180.0f, 180.0f};
    engine::MinMax tumble{180.0f, 540.0f};
    float flutterAmplitude = 0.35f;
    float flutterFrequency = 1.2f;
    // Paper colours by the level's theme; a theme missing here takes `fallback`.
    std::map<std::string, std::vector<engine::Color>, std::less<>> palettes;
    std::vector<engine::Color> fallback;
  } confetti;

  // Small bright glints thrown out from the heart of the burst.
  struct Sparkles {
    int count = 40;
    engine::MinMax lifetime{0.3f, 0.7f};
    engine::MinMax speed{1.5f, 4.0f};
    engine::MinMax size{0.05f, 0.12f};
    engine::Color color{1.0f, 0.95f, 0.6f, 1.0f};
  } sparkles;

  // The palette for `theme`.
  const std::vector<engine::Color>& PaletteOf(std::string_view theme) const;
};

// Reads effects.json from `folder` and checks every field; every theme of `themes` (the levels'
// themes) must have a palette. On any problem returns nothing and adds one line per problem to
// `errors`, naming the file, the record and the field.
std::optional<EffectsStyle> ReadEffectsContent(const std::filesystem::path& folder,
                                               const std::set<std::string, std::less<>>& themes,
                                               std::vector<std::string>& errors);
