#pragma once

#include "engine/core/layers.h"

// The layers the game names: the user's column pick boxes, the highlight camera's layer, and the
// layer a character sits on while its portrait is drawn.
inline constexpr int kColumnsLayer = 8;
inline constexpr int kHighlightLayer = 9;
inline constexpr int kPortraitLayer = 10;
inline constexpr const char* kColumnsLayerName = "Columns";
inline constexpr const char* kHighlightLayerName = "HighlightItem";
inline constexpr const char* kPortraitLayerName = "Portrait";

inline void DefineGameLayers(engine::LayerTable& layers) {
  layers.Define(kColumnsLayer, kColumnsLayerName);
  layers.Define(kHighlightLayer, kHighlightLayerName);
  layers.Define(kPortraitLayer, kPortraitLayerName);
}
