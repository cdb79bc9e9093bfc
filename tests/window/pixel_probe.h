#pragma once

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/render/pixels.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "tests/support/must.h"

namespace window_test {

struct Rgb {
  int r = 0;
  int g = 0;
  int b = 0;
};

// The pixel at (x, y) in screen pixels from the bottom left, as the engine counts them.
inline Rgb At(const engine::Pixels& pixels, int x, int y) {
  const int row = pixels.height - 1 - y;
  const auto i = static_cast<std::size_t>((row * pixels.width + x) * 4);
  return {pixels.rgba[i], pixels.rgba[i + 1], pixels.rgba[i + 2]};
}

inline Rgb At(const engine::Pixels& pixels, engine::Vector2 at) {
  return At(pixels, static_cast<int>(at.x), static_cast<int>(at.y));
}

inline Rgb Bytes(engine::Color c) {
  const auto byte = [](float v) { return static_cast<int>(v * 255.0f + 0.5f); };
  return {byte(c.r), byte(c.g), byte(c.b)};
}

// The largest difference over the three channels.
inline int Distance(Rgb a, Rgb b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

inline std::string Describe(Rgb c) {
  return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

// How many pixels of the rectangle [x0, x1) x [y0, y1) lie within `tolerance` of `colour`.
inline int CountNear(const engine::Pixels& pixels, int x0, int y0, int x1, int y1, Rgb colour,
                     int tolerance) {
  int count = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) count += Distance(At(pixels, x, y), colour) <= tolerance ? 1 : 0;
  }
  return count;
}

// The same, in the box reaching `halfWidth` and `halfHeight` pixels either side of `at`.
inline int CountAround(const engine::Pixels& pixels, engine::Vector2 at, int halfWidth,
                       int halfHeight, Rgb colour, int tolerance) {
  const int x = static_cast<int>(at.x);
  const int y = static_cast<int>(at.y);
  return CountNear(pixels, x - halfWidth, y - halfHeight, x + halfWidth, y + halfHeight, colour,
                   tolerance);
}

// A rectangle of the interface in screen pixels: [x0, x1) x [y0, y1) from the bottom left.
struct PixelBox {
  int x0, y0, x1, y1;
  int cx() const { return (x0 + x1) / 2; }
  int cy() const { return (y0 + y1) / 2; }
};

inline PixelBox OnScreen(const engine::Component& element) {
  const auto& rect = support::Must(element.GetComponent<engine::RectTransform>());
  const engine::Canvas& canvas = support::Must(rect.canvas());
  const engine::Vector2 low = canvas.CanvasToScreen(rect.worldRect().min);
  const engine::Vector2 high = canvas.CanvasToScreen(rect.worldRect().max);
  return {static_cast<int>(low.x), static_cast<int>(low.y), static_cast<int>(high.x),
          static_cast<int>(high.y)};
}

// Where a text's laid-out lines are drawn, ascent to descent: its ink, however wide its box.
inline PixelBox InkOnScreen(const engine::Text& text) {
  const auto& rect = support::Must(text.GetComponent<engine::RectTransform>());
  const engine::Canvas& canvas = support::Must(rect.canvas());
  const engine::Rect& world = rect.worldRect();
  const engine::Vector2 scale = rect.worldScale();
  engine::Vector2 low{1e9f, 1e9f}, high{-1e9f, -1e9f};
  for (const engine::TextLine& line : text.lines()) {
    if (line.text.empty()) continue;
    low = glm::min(low, world.min + line.rect.min * scale);
    high = glm::max(high, world.min + line.rect.max * scale);
  }
  if (low.x > high.x) return OnScreen(text);
  low = canvas.CanvasToScreen(low);
  high = canvas.CanvasToScreen(high);
  return {static_cast<int>(low.x), static_cast<int>(low.y), static_cast<int>(high.x),
          static_cast<int>(high.y)};
}

}  // namespace window_test
