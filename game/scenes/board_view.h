#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "game/levels/scene_content.h"
#include "game/scenes/table_layout.h"

namespace engine {
class Canvas;
}

// What a `width` x `height` screen leaves the board view. Upright, the match's bar runs across
// the top; wider than tall, the interface stands in columns at both sides, each `sideShare` of
// the width, and there is no bar. A screen of no size yet is taken as `look.aspect`, upright.
// Upright, the boards alone also keep clear of `hintShare` at each side (the hints' column,
// on the level that shows them).
FramedScreen ScreenFramedFor(const SceneLook::BoardCamera& look, int width, int height,
                             float sideShare, float hintShare = 0.0f);

// On the board view's object, with its CameraOffsetData: frames `points` for the screen's
// actual shape, and again whenever the shape changes, by moving the object (the point looked
// at) and the offset. The camera following the object glides to a new framing as it glides to
// any other, so a change of shape mid-match moves nothing but the view.
class BoardView : public engine::Component {
 public:
  // What the view must show, and how it looks at it.
  std::vector<engine::Vector3> points;
  SceneLook::BoardCamera look;
  // The interface, whose side columns a wide screen keeps clear; none: no columns.
  engine::Ref<engine::Canvas> canvas;
  // How wide each side column is on a wide screen, in canvas units; a change re-frames.
  float sideColumnUnits = 0.0f;
  // The first `boardPoints` of the points are the boards', which on an upright screen keep
  // clear of a column `hintColumnUnits` wide at each side (0: none).
  std::size_t boardPoints = 0;
  float hintColumnUnits = 0.0f;

  // Frames the points for the screen as it is now.
  void Frame();

 protected:
  // Before the camera follows the object, in LateUpdate: a change of shape shows in its frame.
  void Update() override;

 private:
  // The screen's pixels, the canvas's units and the columns' width last framed for: a change
  // of any re-frames.
  int width_ = -1;
  int height_ = -1;
  engine::Vector2 canvasSize_{0.0f};
  float columnUnits_ = 0.0f;
};
