#pragma once

#include <cstddef>
#include <vector>

namespace support {

// The share of the pixels inked in either of two same-sized masks that only one of them inks:
// 0 for the same shape, 1 for shapes that share nothing (one less their intersection over
// their union).
inline float ShapeDifference(const std::vector<bool>& a, const std::vector<bool>& b) {
  int either = 0, one = 0;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    either += (a[i] || b[i]) ? 1 : 0;
    one += (a[i] != b[i]) ? 1 : 0;
  }
  return either ? static_cast<float>(one) / static_cast<float>(either) : 0.0f;
}

}  // namespace support
