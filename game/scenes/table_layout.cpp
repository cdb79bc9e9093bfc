#include "game/scenes/table_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/math/scalar.h"
#include "game/scenes/game_scenes.h"

using engine::Vector3;

TableLayout LayoutTable(const SceneLook& look, const LevelData* level, engine::Vector2 tile,
                        float gap) {
  using level_layout::kBoardDistance;
  const float columns =
      level && !level->playerSprites.empty() ? static_cast<float>(level->playerSprites.size())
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

CameraFraming FramePoints(const SceneLook::BoardCamera& look, const std::vector<Vector3>& points) {
  const float pitch = look.pitch * engine::kDegToRad;
  // The camera's axes: forward down the table and down by the pitch.
  const Vector3 forward{0.0f, -std::sin(pitch), std::cos(pitch)};
  const Vector3 up{0.0f, std::cos(pitch), std::sin(pitch)};
  const Vector3 right{1.0f, 0.0f, 0.0f};
  const float usable = std::max(0.05f, 1.0f - 2.0f * look.margin);
  const float tanY = std::tan(look.fov * 0.5f * engine::kDegToRad) * usable;
  const float tanX = std::tan(look.fov * 0.5f * engine::kDegToRad) * look.aspect * usable;
  // A camera `d` along forward and at (uc, rc) across sees a point within (depth - d) * tan of
  // its axis on each side: uc - d tanY >= u - depth tanY and uc + d tanY <= u + depth tanY for
  // every point, and alike across. The nearest place is the largest d both axes allow, centred
  // between the bounds.
  float upLow = 1e9f, upHigh = -1e9f, rightLow = 1e9f, rightHigh = -1e9f;
  for (const Vector3& p : points) {
    const float depth = engine::Dot(p, forward);
    const float u = engine::Dot(p, up), r = engine::Dot(p, right);
    upLow = std::min(upLow, u + depth * tanY);
    upHigh = std::max(upHigh, u - depth * tanY);
    rightLow = std::min(rightLow, r + depth * tanX);
    rightHigh = std::max(rightHigh, r - depth * tanX);
  }
  const float d =
      std::min((upLow - upHigh) / (2.0f * tanY), (rightLow - rightHigh) / (2.0f * tanX));
  CameraFraming out;
  out.position = forward * d + up * (0.5f * (upLow + upHigh)) + right * (0.5f * (rightLow + rightHigh));
  out.lookAt = out.position + forward * 10.0f;
  return out;
}
