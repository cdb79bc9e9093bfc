#include "game/scenes/table_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/math/scalar.h"
#include "game/scenes/game_scenes.h"

using engine::Vector3;

TableLayout LayoutTable(const SceneLook& look, const LevelData* level, engine::Vector2 tile,
                        float gap) {
  using level_layout::kBoardDistance;
  const float columns = level && !level->playerSprites.empty()
                            ? static_cast<float>(level->playerSprites.size())
                            : 1.0f;
  const float length = level ? static_cast<float>(std::max(level->columnLength, 1)) : 1.0f;
  const float border = look.trays.border;
  TableLayout out;
  // The first tile of a column is centred on the board's near end; the rest go away from it.
  out.trayEnd = kBoardDistance + (length - 1.0f) * (tile.y + gap) + tile.y * 0.5f + border;
  out.seatDistance = out.trayEnd + look.chairs.clearance;
  out.tableLength = 2.0f * (out.trayEnd + look.table.overhang);
  out.trayWidth = columns * (tile.x + gap) - gap + 2.0f * border;
  return out;
}

CameraFraming FramePoints(const SceneLook::BoardCamera& look, const FramedScreen& screen,
                          const std::vector<Vector3>& points) {
  const float pitch = look.pitch * engine::kDegToRad;
  // The camera's axes: forward down the table and down by the pitch.
  const Vector3 forward{0.0f, -std::sin(pitch), std::cos(pitch)};
  const Vector3 up{0.0f, std::cos(pitch), std::sin(pitch)};
  const Vector3 right{1.0f, 0.0f, 0.0f};
  // The screen's span in tangents of the view: up to `high` above the axis, `low` below it.
  const float tanHalf = std::tan(look.fov * 0.5f * engine::kDegToRad);
  const float high = tanHalf * (1.0f - 2.0f * std::max(look.margin, screen.topBar));
  const float low = -tanHalf * (1.0f - 2.0f * look.margin);
  const float across =
      tanHalf * screen.aspect * (1.0f - 2.0f * std::max(look.margin, screen.sideBand));
  // A camera `d` along forward and `c` up sees a point (u up, at `depth`) when
  // low <= (u - c) / (depth - d) <= high: c - d high >= u - depth high and c - d low <=
  // u - depth low for every point, and alike across. The nearest place is the largest d both
  // axes allow; the other axis centres the points in what is left.
  float upOver = -1e9f, upUnder = 1e9f, rightOver = -1e9f, rightUnder = 1e9f;
  for (const Vector3& p : points) {
    const float depth = engine::Dot(p, forward);
    const float u = engine::Dot(p, up), r = engine::Dot(p, right);
    upOver = std::max(upOver, u - depth * high);
    upUnder = std::min(upUnder, u - depth * low);
    rightOver = std::max(rightOver, r - depth * across);
    rightUnder = std::min(rightUnder, r + depth * across);
  }
  const float d =
      std::min((upUnder - upOver) / (high - low), (rightUnder - rightOver) / (2.0f * across));
  // Between c - d high >= upOver and c - d low <= upUnder.
  const float c = 0.5f * (upOver + d * high + upUnder + d * low);
  const float side = 0.5f * (rightOver + d * across + rightUnder - d * across);
  CameraFraming out;
  out.position = forward * d + up * c + right * side;
  out.lookAt = out.position + forward * 10.0f;
  return out;
}
