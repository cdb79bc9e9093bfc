#include "game/scenes/table_layout.h"

#include <algorithm>
#include <cmath>
#include <utility>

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
                          const std::vector<Vector3>& points, std::size_t boardPoints) {
  const float pitch = look.pitch * engine::kDegToRad;
  // The camera's axes: forward down the table and down by the pitch.
  const Vector3 forward{0.0f, -std::sin(pitch), std::cos(pitch)};
  const Vector3 up{0.0f, std::cos(pitch), std::sin(pitch)};
  const Vector3 right{1.0f, 0.0f, 0.0f};
  // The screen's span in tangents of the view: up to `high` above the axis, `low` below it,
  // and `across` to each side (`boardAcross` for the boards' points).
  const float tanHalf = std::tan(look.fov * 0.5f * engine::kDegToRad);
  const float high = tanHalf * (1.0f - 2.0f * std::max(look.margin, screen.topBar));
  const float low = -tanHalf * (1.0f - 2.0f * look.margin);
  const float band = std::max(look.margin, screen.sideBand);
  const float across = tanHalf * screen.aspect * (1.0f - 2.0f * band);
  const float boardAcross =
      tanHalf * screen.aspect * (1.0f - 2.0f * std::max(band, screen.boardBand));
  // A camera `d` along forward and `c` up sees a point (u up, at `depth`) when
  // low <= (u - c) / (depth - d) <= high: c - d high >= u - depth high and c - d low <=
  // u - depth low for every point, and alike across. The nearest place is the largest d both
  // axes allow; the other axis centres the points in what is left.
  float upOver = -1e9f, upUnder = 1e9f;
  for (const Vector3& p : points) {
    const float depth = engine::Dot(p, forward);
    const float u = engine::Dot(p, up);
    upOver = std::max(upOver, u - depth * high);
    upUnder = std::min(upUnder, u - depth * low);
  }
  // Across, a camera `side` to the right at `d` sees each point when side lies between
  // r - (depth - d) a and r + (depth - d) a, `a` its span: [lo(d), hi(d)], narrowing as d grows.
  const auto sides = [&](float d) {
    float lo = -1e9f, hi = 1e9f;
    for (std::size_t i = 0; i < points.size(); ++i) {
      const float a = i < boardPoints ? boardAcross : across;
      const float depth = engine::Dot(points[i], forward);
      const float r = engine::Dot(points[i], right);
      lo = std::max(lo, r - (depth - d) * a);
      hi = std::min(hi, r + (depth - d) * a);
    }
    return std::pair{lo, hi};
  };
  const auto fits = [&](float d) {
    const auto [lo, hi] = sides(d);
    return lo <= hi;
  };
  float d = (upUnder - upOver) / (high - low);
  if (boardPoints == 0 || boardAcross == across) {
    // One span for every point: the nearest place is where lo and hi meet.
    const auto [lo, hi] = sides(0.0f);
    d = std::min(d, (hi - lo) / (2.0f * across));
  } else if (!fits(d)) {
    // Spans that differ: the nearest d whose interval is not empty, by halving.
    // Back far enough first (spans that shrink to nothing never allow it: give up there).
    float nearOk = d - 1.0f;
    for (int i = 0; i < 40 && !fits(nearOk); ++i) nearOk -= 2.0f * (d - nearOk);
    float tooNear = d;
    for (int i = 0; i < 48; ++i) {
      const float mid = 0.5f * (nearOk + tooNear);
      (fits(mid) ? nearOk : tooNear) = mid;
    }
    d = nearOk;
  }
  // Between c - d high >= upOver and c - d low <= upUnder.
  const float c = 0.5f * (upOver + d * high + upUnder + d * low);
  const auto [lo, hi] = sides(d);
  const float side = 0.5f * (lo + hi);
  CameraFraming out;
  out.position = forward * d + up * c + right * side;
  out.lookAt = out.position + forward * 10.0f;
  return out;
}
