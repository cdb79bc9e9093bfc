#pragma once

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

// Where a camera with `look.camera`'s pitch, field of view and aspect stands so that every one
// of `points` shows inside the margins, as near as it can; it looks straight down the table (+z).
CameraFraming FramePoints(const SceneLook::BoardCamera& look,
                          const std::vector<engine::Vector3>& points);
