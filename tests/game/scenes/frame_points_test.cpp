// The board view's framing on its own: where the camera stands for a set of points on a screen
// of a given shape, and what each screen shape keeps clear for the interface.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/math/scalar.h"
#include "game/scenes/board_view.h"
#include "game/scenes/table_layout.h"

namespace {

using engine::Vector3;

SceneLook::BoardCamera Look() {
  SceneLook::BoardCamera look;
  look.pitch = 60.0f;
  look.fov = 50.0f;
  look.aspect = 0.5625f;
  look.margin = 0.05f;
  look.topBar = 0.13f;
  return look;
}

// A table's worth of points: two trays' corners and two heads over the seats, `halfWidth` to
// each side.
std::vector<Vector3> Table(float halfWidth) {
  std::vector<Vector3> points;
  for (float z : {-5.0f, -1.0f, 1.0f, 5.0f}) {
    for (float x : {-halfWidth, halfWidth}) points.push_back({x, 0.0f, z});
  }
  for (float z : {-7.0f, 7.0f}) points.push_back({0.0f, 2.0f, z});
  return points;
}

struct Case {
  const char* name;
  FramedScreen screen;
  float halfWidth;
};

TEST(FramePoints, EveryPointShowsClearOfTheBarAndBandsAndTheyReachTheEdgesOnOneAxis) {
  const SceneLook::BoardCamera look = Look();
  const float tanHalf = std::tan(look.fov * 0.5f * engine::kDegToRad);
  const float pitch = look.pitch * engine::kDegToRad;
  const Vector3 forward{0.0f, -std::sin(pitch), std::cos(pitch)};
  const Vector3 up{0.0f, std::cos(pitch), std::sin(pitch)};
  for (const Case& c : {
           Case{"upright, a bar", {0.5625f, 0.13f, 0.0f}, 2.0f},
           Case{"upright, a wide table", {0.5625f, 0.13f, 0.0f}, 8.0f},
           Case{"tall, a bar", {9.0f / 21.0f, 0.13f, 0.0f}, 2.0f},
           Case{"wide, bands", {16.0f / 9.0f, 0.0f, 0.25f}, 2.0f},
           Case{"wide, bands, a wide table", {16.0f / 9.0f, 0.0f, 0.25f}, 8.0f},
           Case{"wide, bands under the margin", {4.0f / 3.0f, 0.0f, 0.02f}, 2.0f},
           Case{"very wide, no bands", {21.0f / 9.0f, 0.0f, 0.0f}, 8.0f},
       }) {
    SCOPED_TRACE(c.name);
    const std::vector<Vector3> points = Table(c.halfWidth);
    const CameraFraming framing = FramePoints(look, c.screen, points);
    // It looks straight down the table at the pitch.
    const Vector3 view = engine::Normalize(framing.lookAt - framing.position);
    EXPECT_LT(engine::Distance(view, forward), 1e-5f);
    // The free part of the screen, in shares of it from the bottom left.
    const float side = std::max(look.margin, c.screen.sideBand);
    const float top = 1.0f - std::max(look.margin, c.screen.topBar);
    float left = 1.0f, right = 0.0f, bottom = 1.0f, high = 0.0f;
    for (const Vector3& p : points) {
      const Vector3 v = p - framing.position;
      const float depth = engine::Dot(v, forward);
      ASSERT_GT(depth, 0.0f);
      const float x = 0.5f + 0.5f * v.x / (depth * tanHalf * c.screen.aspect);
      const float y = 0.5f + 0.5f * engine::Dot(v, up) / (depth * tanHalf);
      EXPECT_GE(x, side - 1e-4f);
      EXPECT_LE(x, 1.0f - side + 1e-4f);
      EXPECT_GE(y, look.margin - 1e-4f);
      EXPECT_LE(y, top + 1e-4f);
      left = std::min(left, x), right = std::max(right, x);
      bottom = std::min(bottom, y), high = std::max(high, y);
    }
    // As near as it can: one axis is full from edge to edge. The points stand symmetric about
    // the table's middle, and so do they between the bands.
    const bool fullAcross = left - side < 1e-3f && 1.0f - side - right < 1e-3f;
    const bool fullUp = bottom - look.margin < 1e-3f && top - high < 1e-3f;
    EXPECT_TRUE(fullAcross || fullUp) << left << " " << right << " " << bottom << " " << high;
    EXPECT_NEAR(left - side, 1.0f - side - right, 1e-3f);
  }
}

TEST(FramePoints, WiderBandsStandTheCameraFurtherBack) {
  const SceneLook::BoardCamera look = Look();
  const std::vector<Vector3> points = Table(12.0f);  // a table the width limits
  float last = 0.0f;
  for (float band : {0.0f, 0.1f, 0.2f, 0.3f}) {
    const CameraFraming framing = FramePoints(look, {16.0f / 9.0f, 0.0f, band}, points);
    const float distance = engine::Magnitude(framing.position);
    if (band > look.margin) {
      EXPECT_GT(distance, last + 0.1f) << band;
    }
    last = distance;
  }
}

// The hints' column beside the boards: the boards keep clear of it, the heads need not; where
// the boards fit inside it anyway the framing is the one without it.
TEST(FramePoints, TheBoardsAloneKeepClearOfTheBoardBand) {
  const SceneLook::BoardCamera look = Look();
  const float tanHalf = std::tan(look.fov * 0.5f * engine::kDegToRad);
  const float pitch = look.pitch * engine::kDegToRad;
  const Vector3 forward{0.0f, -std::sin(pitch), std::cos(pitch)};
  constexpr std::size_t kBoards = 8;  // Table's trays come first
  const FramedScreen banded{9.0f / 21.0f, 0.13f, 0.0f, 0.3f};
  for (const float halfWidth : {0.5f, 3.0f}) {
    SCOPED_TRACE(halfWidth);
    std::vector<Vector3> points = Table(halfWidth);
    // Shoulders wider than the narrow boards.
    for (float z : {-7.0f, 7.0f}) {
      for (float x : {-4.0f, 4.0f}) points.push_back({x, 2.0f, z});
    }
    const CameraFraming framing = FramePoints(look, banded, points, kBoards);
    float left = 1.0f, right = 0.0f;
    for (std::size_t i = 0; i < points.size(); ++i) {
      const Vector3 v = points[i] - framing.position;
      const float x = 0.5f + 0.5f * v.x / (engine::Dot(v, forward) * tanHalf * banded.aspect);
      const float clear = i < kBoards ? banded.boardBand : look.margin;
      EXPECT_GE(x, clear - 1e-4f) << i;
      EXPECT_LE(x, 1.0f - clear + 1e-4f) << i;
      if (i < kBoards) left = std::min(left, x), right = std::max(right, x);
    }
    const CameraFraming unbanded =
        FramePoints(look, {banded.aspect, banded.topBar, 0.0f, 0.0f}, points, kBoards);
    if (halfWidth < 1.0f) {
      EXPECT_LT(engine::Distance(framing.position, unbanded.position), 1e-4f);
    } else {
      // The band holds the wide boards: they reach it, and the view stands further back.
      EXPECT_LT(std::min(left - banded.boardBand, 1.0f - banded.boardBand - right), 1e-3f);
      EXPECT_GT(engine::Dot(unbanded.position - framing.position, forward), 0.1f);
    }
  }
}

struct ShapeCase {
  int width, height;
  float sideShare;
  FramedScreen expected;
};

TEST(ScreenFramedFor, UprightKeepsTheBarWideKeepsTheBandsAndNoSizeTakesTheLooksAspect) {
  const SceneLook::BoardCamera look = Look();
  for (const ShapeCase& c : {
           ShapeCase{1080, 1920, 0.2f, {0.5625f, 0.13f, 0.0f}},
           ShapeCase{1000, 1000, 0.2f, {1.0f, 0.13f, 0.0f}},  // square counts as upright
           ShapeCase{1920, 1080, 0.2f, {16.0f / 9.0f, 0.0f, 0.2f}},
           ShapeCase{1920, 1080, 0.0f, {16.0f / 9.0f, 0.0f, 0.0f}},
           ShapeCase{1920, 1080, 0.7f, {16.0f / 9.0f, 0.0f, 0.4f}},  // the boards keep a part
           ShapeCase{0, 0, 0.2f, {0.5625f, 0.13f, 0.0f}},
       }) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " side " << c.sideShare);
    const FramedScreen got = ScreenFramedFor(look, c.width, c.height, c.sideShare);
    EXPECT_FLOAT_EQ(got.aspect, c.expected.aspect);
    EXPECT_FLOAT_EQ(got.topBar, c.expected.topBar);
    EXPECT_FLOAT_EQ(got.sideBand, c.expected.sideBand);
  }
}

}  // namespace
