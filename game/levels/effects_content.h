#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/fx/particle_system.h"
#include "engine/math/color.h"

// The win effects as effects.json sets them. Lengths are world units for the confetti over the
// table and canvas units for the winner's burst on the result screen; seconds; degrees.
struct EffectsStyle {
  // A burst of paper pieces thrown up and out in a cone, turning over and swaying as they fall.
  struct Paper {
    int count = 100;
    engine::MinMax lifetime{2.5f, 3.5f};
    engine::MinMax speed{6.0f, 10.0f};
    engine::MinMax size{0.14f, 0.24f};
    float spreadDegrees = 35.0f;
    float gravity = 0.5f;  // times the world's
    float drag = 1.2f;
    engine::MinMax spin{-180.0f, 180.0f};
    engine::MinMax tumble{180.0f, 540.0f};
    float flutterAmplitude = 0.35f;
    float flutterFrequency = 1.2f;
  };
  // Small bright glints thrown out all round from the heart of a burst, fading as they go.
  struct Glints {
    int count = 40;
    engine::MinMax lifetime{0.3f, 0.7f};
    engine::MinMax speed{1.5f, 4.0f};
    engine::MinMax size{0.05f, 0.12f};
    engine::Color color{1.0f, 0.95f, 0.6f, 1.0f};
  };

  Paper confetti;  // over the table when the user wins
  Glints sparkles;
  Paper winnerPaper;  // from the winner's picture on the result screen
  Glints winnerGlints;
  // Paper colours by the level's theme; a theme missing here takes `fallback`.
  std::map<std::string, std::vector<engine::Color>, std::less<>> palettes;
  std::vector<engine::Color> fallback;

  // The palette for `theme`.
  const std::vector<engine::Color>& PaletteOf(std::string_view theme) const;
};

// Reads effects.json from `folder` and checks every field; every theme of `themes` (the levels'
// themes) must have a palette. On any problem returns nothing and adds one line per problem to
// `errors`, naming the file, the record and the field.
std::optional<EffectsStyle> ReadEffectsContent(const std::filesystem::path& folder,
                                               const std::set<std::string, std::less<>>& themes,
                                               std::vector<std::string>& errors);
