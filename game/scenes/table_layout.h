#pragma once

#include <cstddef>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "game/levels/level_data.h"
#include "game/levels/scene_content.h"

// Where a level's table, seats and board view go, worked out from its boards' size: the seats
// pulled in behind the trays, so that a hand reaches the near tiles as an arm does, and the
// camera as near as it can stand with everything in view.
struct TableLayout {
  float trayEnd = 0.0f;       // from the centre to each tray's far end
  float seatDistance = 0.0f;  // from the centre to each seat
  float tableLength = 0.0f;
  float trayWidth = 0.0f;
};

// Without a level (or with no columns) the layout is that of a board one tile square.
TableLayout LayoutTable(const SceneLook& look, const LevelData* level, engine::Vector2 tile,
                        float gap);

struct CameraFraming {
  engine::Vector3 position{0.0f};
  engine::Vector3 lookAt{0.0f};
};

// The screen a board view is framed for: its shape, and what the interface covers of it.
struct FramedScreen {
  float aspect = 0.5625f;  // width over height
  float topBar = 0.0f;     // kept clear at the top, a share of the height
  float sideBand = 0.0f;   // kept clear at each side, a share of the width
  // Kept clear at each side by the boards alone (the hints beside them), a share of the width.
  float boardBand = 0.0f;
};

// Where a camera with `look`'s pitch and field of view stands so that every one of `points`
// shows on `screen` inside the margins and clear of its bar and bands, the first `boardPoints`
// of them (the boards' corners) also clear of the board band, as near as it can; it looks
// straight down the table (+z).
CameraFraming FramePoints(const SceneLook::BoardCamera& look, const FramedScreen& screen,
                          const std::vector<engine::Vector3>& points, std::size_t boardPoints = 0);
