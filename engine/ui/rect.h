#pragma once

#include "engine/math/vector.h"

namespace engine {

// An axis-aligned rectangle by its lower-left and upper-right corners, in canvas units.
struct Rect {
  Vector2 min{0.0f, 0.0f};
  Vector2 max{0.0f, 0.0f};

  Vector2 size() const { return max - min; }
  Vector2 center() const { return (min + max) * 0.5f; }
  // Points on the edges count as inside.
  bool Contains(Vector2 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
  }
  // Rectangles that only touch along an edge do not overlap.
  bool Overlaps(const Rect& other) const {
    return min.x < other.max.x && other.min.x < max.x && min.y < other.max.y && other.min.y < max.y;
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine
