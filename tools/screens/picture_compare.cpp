#include "tools/screens/picture_compare.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace screens {
namespace {

constexpr int kWindow = 8;
constexpr int kStep = 4;
// The usual constants of the measure for 8-bit pictures: they keep flat regions from dividing
// by nearly nothing.
constexpr double kC1 = (0.01 * 255.0) * (0.01 * 255.0);
constexpr double kC2 = (0.03 * 255.0) * (0.03 * 255.0);

// A picture shrunk by a box filter: three colour planes and a grey one.
struct Shrunk {
  int width = 0;
  int height = 0;
  std::vector<double> r, g, b, grey;

  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
           static_cast<std::size_t>(x);
  }
};

Shrunk Shrink(const engine::Pixels& p, int factor) {
  Shrunk s;
  s.width = std::max(1, p.width / factor);
  s.height = std::max(1, p.height / factor);
  const std::size_t n = static_cast<std::size_t>(s.width) * static_cast<std::size_t>(s.height);
  s.r.assign(n, 0.0);
  s.g.assign(n, 0.0);
  s.b.assign(n, 0.0);
  s.grey.assign(n, 0.0);
  for (int y = 0; y < s.height; ++y) {
    for (int x = 0; x < s.width; ++x) {
      double sum[3] = {0.0, 0.0, 0.0};
      int count = 0;
      for (int dy = 0; dy < factor; ++dy) {
        for (int dx = 0; dx < factor; ++dx) {
          const int px = x * factor + dx;
          const int py = y * factor + dy;
          if (px >= p.width || py >= p.height) continue;
          const std::uint8_t* c =
              p.rgba.data() + (static_cast<std::size_t>(py) * static_cast<std::size_t>(p.width) +
                               static_cast<std::size_t>(px)) *
                                  4u;
          for (int k = 0; k < 3; ++k) sum[k] += c[k];
          ++count;
        }
      }
      const std::size_t i = s.Index(x, y);
      const double m = count ? 1.0 / count : 0.0;
      s.r[i] = sum[0] * m;
      s.g[i] = sum[1] * m;
      s.b[i] = sum[2] * m;
      s.grey[i] = 0.299 * s.r[i] + 0.587 * s.g[i] + 0.114 * s.b[i];
    }
  }
  return s;
}

double WindowSimilarity(const Shrunk& a, const Shrunk& b, int x0, int y0) {
  double ma = 0, mb = 0;
  const int n = kWindow * kWindow;
  for (int y = y0; y < y0 + kWindow; ++y) {
    for (int x = x0; x < x0 + kWindow; ++x) {
      ma += a.grey[a.Index(x, y)];
      mb += b.grey[b.Index(x, y)];
    }
  }
  ma /= n;
  mb /= n;
  double va = 0, vb = 0, cov = 0;
  for (int y = y0; y < y0 + kWindow; ++y) {
    for (int x = x0; x < x0 + kWindow; ++x) {
      const double da = a.grey[a.Index(x, y)] - ma;
      const double db = b.grey[b.Index(x, y)] - mb;
      va += da * da;
      vb += db * db;
      cov += da * db;
    }
  }
  va /= n - 1;
  vb /= n - 1;
  cov /= n - 1;
  return ((2 * ma * mb + kC1) * (2 * cov + kC2)) / ((ma * ma + mb * mb + kC1) * (va + vb + kC2));
}

}  // namespace

std::string Comparison::Describe() const {
  if (!sameSize) return "the pictures differ in size";
  char line[200];
  std::snprintf(line, sizeof line,
                "structure %.4f (worst near %d,%d), colour difference %.1f (worst near %d,%d)",
                structure, structureX, structureY, colour, colourX, colourY);
  return line;
}

Comparison Compare(const engine::Pixels& stored, const engine::Pixels& fresh,
                   const CompareSettings& settings) {
  Comparison result;
  if (stored.width != fresh.width || stored.height != fresh.height || stored.width <= 0 ||
      stored.height <= 0 || stored.rgba.size() != fresh.rgba.size()) {
    return result;
  }
  result.sameSize = true;
  const int factor = std::max(1, settings.shrink);
  const Shrunk a = Shrink(stored, factor);
  const Shrunk b = Shrink(fresh, factor);
  const int cell = std::max(kWindow, settings.cell);
  const int columns = (a.width + cell - 1) / cell;
  const int rows = (a.height + cell - 1) / cell;
  std::vector<double> sum(static_cast<std::size_t>(columns * rows), 0.0);
  std::vector<int> count(sum.size(), 0);
  for (int y = 0; y + kWindow <= a.height; y += kStep) {
    for (int x = 0; x + kWindow <= a.width; x += kStep) {
      // Each window counts in the cell that holds its centre.
      const int cx = std::min((x + kWindow / 2) / cell, columns - 1);
      const int cy = std::min((y + kWindow / 2) / cell, rows - 1);
      const auto c = static_cast<std::size_t>(cy * columns + cx);
      sum[c] += WindowSimilarity(a, b, x, y);
      ++count[c];
    }
  }
  result.structure = 1.0;
  result.colour = 0.0;
  for (int cy = 0; cy < rows; ++cy) {
    for (int cx = 0; cx < columns; ++cx) {
      const auto c = static_cast<std::size_t>(cy * columns + cx);
      const int px = cx * cell * factor + cell * factor / 2;
      const int py = cy * cell * factor + cell * factor / 2;
      if (count[c] > 0) {
        const double s = sum[c] / count[c];
        if (s < result.structure) {
          result.structure = s;
          result.structureX = px;
          result.structureY = py;
        }
      }
      double mean[2][3] = {};
      int n = 0;
      for (int y = cy * cell; y < std::min((cy + 1) * cell, a.height); ++y) {
        for (int x = cx * cell; x < std::min((cx + 1) * cell, a.width); ++x) {
          const std::size_t i = a.Index(x, y);
          mean[0][0] += a.r[i], mean[0][1] += a.g[i], mean[0][2] += a.b[i];
          mean[1][0] += b.r[i], mean[1][1] += b.g[i], mean[1][2] += b.b[i];
          ++n;
        }
      }
      for (int k = 0; k < 3 && n > 0; ++k) {
        const double d = std::abs(mean[0][k] - mean[1][k]) / n;
        if (d > result.colour) {
          result.colour = d;
          result.colourX = px;
          result.colourY = py;
        }
      }
    }
  }
  return result;
}

engine::Pixels DifferencePicture(const engine::Pixels& stored, const engine::Pixels& fresh) {
  if (stored.width != fresh.width || stored.height != fresh.height ||
      stored.rgba.size() != fresh.rgba.size()) {
    return fresh;
  }
  engine::Pixels out = fresh;
  for (std::size_t i = 0; i + 3 < out.rgba.size(); i += 4) {
    int most = 0;
    for (std::size_t k = 0; k < 3; ++k) {
      most = std::max(most, std::abs(int{stored.rgba[i + k]} - int{fresh.rgba[i + k]}));
    }
    const int grey = (fresh.rgba[i] + fresh.rgba[i + 1] + fresh.rgba[i + 2]) / 12;
    out.rgba[i] = static_cast<std::uint8_t>(std::min(255, grey + 4 * most));
    out.rgba[i + 1] = static_cast<std::uint8_t>(grey);
    out.rgba[i + 2] = static_cast<std::uint8_t>(grey);
    out.rgba[i + 3] = 255;
  }
  return out;
}

}  // namespace screens
