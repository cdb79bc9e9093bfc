#include "engine/gl/shape_meshes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include <glm/common.hpp>

namespace engine::gl {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTinyScale = 1e-6f;
// How finely round shapes are cut: segments around, from pole to pole, and the grid steps from
// a rounded box face's middle to its edge (half its corner's quarter circle).
struct Detail {
  int around;
  int poleToPole;
  int cornerSteps;
};
constexpr Detail kFine{24, 12, 2};
constexpr Detail kCoarse{12, 6, 1};

// The coarse copies of the round shapes follow the sprite quad, in this order.
constexpr std::array<MeshShape, 4> kCoarseShapes{MeshShape::RoundedBox, MeshShape::Sphere,
                                                 MeshShape::Capsule, MeshShape::Cylinder};

std::uint32_t AddVertex(Mesh& mesh, Vector3 position, Vector3 normal) {
  mesh.positions.push_back(position);
  mesh.normals.push_back(normal);
  return static_cast<std::uint32_t>(mesh.positions.size() - 1);
}

void AddTriangle(Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  mesh.triangles.insert(mesh.triangles.end(), {a, b, c});
}

void AddQuad(Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  AddTriangle(mesh, a, b, c);
  AddTriangle(mesh, a, c, d);
}

// Rows of vertices (each `width` long, stored one row after another from `first`) joined by
// quads.
void JoinRows(Mesh& mesh, std::uint32_t first, int rows, int width) {
  const auto at = [&](int row, int column) {
    return first + static_cast<std::uint32_t>(row * width + column);
  };
  for (int r = 0; r + 1 < rows; ++r) {
    for (int c = 0; c + 1 < width; ++c) {
      AddQuad(mesh, at(r, c), at(r, c + 1), at(r + 1, c + 1), at(r + 1, c));
    }
  }
}

// Builders pay no attention to winding; this turns every triangle to face the way its vertex
// normals point, judged on the shape as `probe` rounds it (a rounded corner is a single point
// until it is pulled in).
void OrientOutward(Mesh& mesh, const ShapeRounding& probe) {
  for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
    Vector3 corner[3];
    Vector3 normal{0.0f};
    for (std::size_t i = 0; i < 3; ++i) {
      const std::uint32_t v = mesh.triangles[t + i];
      corner[i] = RoundedPosition(mesh.positions[v], mesh.normals[v], probe);
      normal += mesh.normals[v] / probe.radius;
    }
    if (Dot(Cross(corner[1] - corner[0], corner[2] - corner[0]), normal) < 0.0f) {
      std::swap(mesh.triangles[t + 1], mesh.triangles[t + 2]);
    }
  }
}

Vector3 Sign(Vector3 v) {
  return {v.x > 0.0f ? 1.0f : (v.x < 0.0f ? -1.0f : 0.0f),
          v.y > 0.0f ? 1.0f : (v.y < 0.0f ? -1.0f : 0.0f),
          v.z > 0.0f ? 1.0f : (v.z < 0.0f ? -1.0f : 0.0f)};
}

// A cube's faces, each gridded from edge to edge with its middle row and column doubled: one
// copy belongs to each half. A vertex keeps the direction from the centre as its normal and the
// box corner of its own half as its position, so pulling the corners in opens the doubled rows
// into the flat faces and the rounded edges, and bends each face quarter onto a corner ball.
Mesh RoundedBoxMesh(const Detail& detail) {
  Mesh mesh;
  const int steps = detail.cornerSteps;
  const auto width = static_cast<std::size_t>(2 * (steps + 1));
  std::vector<float> along(width);
  std::vector<float> side(width);
  for (int i = 0; i <= steps; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    along[static_cast<std::size_t>(i)] = t - 1.0f;
    side[static_cast<std::size_t>(i)] = -1.0f;
    along[static_cast<std::size_t>(steps + 1 + i)] = t;
    side[static_cast<std::size_t>(steps + 1 + i)] = 1.0f;
  }
  for (int axis = 0; axis < 3; ++axis) {
    for (float outward : {-1.0f, 1.0f}) {
      const int u = (axis + 1) % 3;
      const int v = (axis + 2) % 3;
      const auto first = static_cast<std::uint32_t>(mesh.positions.size());
      for (std::size_t row = 0; row < width; ++row) {
        for (std::size_t column = 0; column < width; ++column) {
          Vector3 cube{0.0f};
          Vector3 corner{0.0f};
          cube[axis] = outward;
          corner[axis] = outward;
          cube[u] = along[column];
          corner[u] = side[column];
          cube[v] = along[row];
          corner[v] = side[row];
          AddVertex(mesh, corner * 0.5f, Normalize(cube));
        }
      }
      JoinRows(mesh, first, static_cast<int>(width), static_cast<int>(width));
    }
  }
  OrientOutward(mesh, {Vector3{0.25f}, Vector3{0.25f}});
  return mesh;
}

// Rings of a ball from the top pole down; `ring(r)` gives each ring's latitude and, for a
// capsule, the end it belongs to (0 for a plain ball).
template <class Ring>
Mesh RingsMesh(int around, int rings, Ring ring, const ShapeRounding& probe) {
  Mesh mesh;
  const int width = around + 1;  // the seam is doubled so every ring closes
  for (int r = 0; r < rings; ++r) {
    const auto [latitude, end] = ring(r);
    for (int a = 0; a < width; ++a) {
      const float longitude = 2.0f * kPi * static_cast<float>(a) / static_cast<float>(around);
      const Vector3 n{std::sin(latitude) * std::cos(longitude), std::cos(latitude),
                      std::sin(latitude) * std::sin(longitude)};
      const Vector3 p = end == 0.0f ? n * 0.5f : Vector3{n.x * 0.5f, end * 0.5f, n.z * 0.5f};
      AddVertex(mesh, p, n);
    }
  }
  JoinRows(mesh, 0, rings, width);
  OrientOutward(mesh, probe);
  return mesh;
}

Mesh SphereMesh(const Detail& detail) {
  const auto steps = static_cast<float>(detail.poleToPole);
  return RingsMesh(
      detail.around, detail.poleToPole + 1,
      [steps](int r) {
        return std::pair{kPi * static_cast<float>(r) / steps, 0.0f};
      },
      ShapeRounding{});
}

// A ball cut at its equator, each half on its own end: the doubled equator opens into the wall.
Mesh CapsuleMesh(const Detail& detail) {
  const int half = detail.poleToPole / 2;
  const auto steps = static_cast<float>(detail.poleToPole);
  return RingsMesh(detail.around, 2 * (half + 1),
                   [half, steps](int r) {
                     const bool top = r <= half;
                     const int step = top ? r : r - 1;
                     return std::pair{kPi * static_cast<float>(step) / steps, top ? 1.0f : -1.0f};
                   },
                   {Vector3{0.0f, 0.25f, 0.0f}, Vector3{0.5f, 0.25f, 0.5f}});
}

Mesh CylinderMesh(const Detail& detail) {
  Mesh mesh;
  const int around = detail.around;
  const auto segments = static_cast<float>(around);
  for (float y : {0.5f, -0.5f}) {
    for (int a = 0; a <= around; ++a) {
      const float angle = 2.0f * kPi * static_cast<float>(a) / segments;
      const Vector3 n{std::cos(angle), 0.0f, std::sin(angle)};
      AddVertex(mesh, {n.x * 0.5f, y, n.z * 0.5f}, n);
    }
  }
  JoinRows(mesh, 0, 2, around + 1);
  for (float y : {0.5f, -0.5f}) {
    const Vector3 n{0.0f, y * 2.0f, 0.0f};
    const std::uint32_t centre = AddVertex(mesh, {0.0f, y, 0.0f}, n);
    for (int a = 0; a < around; ++a) {
      const float angle = 2.0f * kPi * static_cast<float>(a) / segments;
      const float next = 2.0f * kPi * static_cast<float>(a + 1) / segments;
      const std::uint32_t first =
          AddVertex(mesh, {std::cos(angle) * 0.5f, y, std::sin(angle) * 0.5f}, n);
      const std::uint32_t second =
          AddVertex(mesh, {std::cos(next) * 0.5f, y, std::sin(next) * 0.5f}, n);
      AddTriangle(mesh, centre, first, second);
    }
  }
  OrientOutward(mesh, ShapeRounding{});
  return mesh;
}

Mesh FlatQuad(Vector3 right, Vector3 up, Vector3 normal) {
  Mesh mesh;
  const Vector3 halfRight = right * 0.5f;
  const Vector3 halfUp = up * 0.5f;
  const std::uint32_t a = AddVertex(mesh, -halfRight - halfUp, normal);
  const std::uint32_t b = AddVertex(mesh, halfRight - halfUp, normal);
  const std::uint32_t c = AddVertex(mesh, halfRight + halfUp, normal);
  const std::uint32_t d = AddVertex(mesh, -halfRight + halfUp, normal);
  AddQuad(mesh, a, b, c, d);
  OrientOutward(mesh, ShapeRounding{});
  return mesh;
}

// A flat arrow pointing along +z, filling the unit box: the head is the front half, the shaft
// a little under half as wide as the head.
Mesh ArrowMesh() {
  constexpr float kShaft = 0.225f;
  // The outline in x-z, going round.
  const std::array<Vector2, 7> outline{{{0.0f, 0.5f},
                                        {0.5f, 0.0f},
                                        {kShaft, 0.0f},
                                        {kShaft, -0.5f},
                                        {-kShaft, -0.5f},
                                        {-kShaft, 0.0f},
                                        {-0.5f, 0.0f}}};
  Mesh mesh;
  for (float y : {0.5f, -0.5f}) {
    const Vector3 n{0.0f, y * 2.0f, 0.0f};
    std::array<std::uint32_t, 7> v{};
    for (std::size_t i = 0; i < outline.size(); ++i) {
      v[i] = AddVertex(mesh, {outline[i].x, y, outline[i].y}, n);
    }
    // The head as a fan from its tip, so its base meets the shaft's corners edge to edge.
    AddTriangle(mesh, v[0], v[1], v[2]);
    AddTriangle(mesh, v[0], v[2], v[5]);
    AddTriangle(mesh, v[0], v[5], v[6]);
    AddQuad(mesh, v[2], v[3], v[4], v[5]);
  }
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const Vector2 from = outline[i];
    const Vector2 to = outline[(i + 1) % outline.size()];
    // Going round clockwise seen from above, the outside is on the left of each edge.
    const Vector2 edge = to - from;
    const Vector3 n = Normalize(Vector3{-edge.y, 0.0f, edge.x});
    const std::uint32_t a = AddVertex(mesh, {from.x, 0.5f, from.y}, n);
    const std::uint32_t b = AddVertex(mesh, {to.x, 0.5f, to.y}, n);
    const std::uint32_t c = AddVertex(mesh, {to.x, -0.5f, to.y}, n);
    const std::uint32_t d = AddVertex(mesh, {from.x, -0.5f, from.y}, n);
    AddQuad(mesh, a, b, c, d);
  }
  OrientOutward(mesh, ShapeRounding{});
  return mesh;
}

}  // namespace

ShapeRounding RoundingFor(MeshShape shape, Vector3 scale, float roundness) {
  ShapeRounding rounding;
  const Vector3 s = glm::abs(scale);
  if (shape == MeshShape::RoundedBox) {
    const float radius = std::clamp(roundness, 0.0f, 0.5f) * std::min({s.x, s.y, s.z});
    for (int i = 0; i < 3; ++i) {
      const float pull = s[i] > kTinyScale ? std::min(radius / s[i], 0.5f) : 0.0f;
      rounding.pull[i] = pull;
      rounding.radius[i] = pull > kTinyScale ? pull : 1.0f;
    }
  } else if (shape == MeshShape::Capsule) {
    // The ends are half balls as wide as the narrower side; a capsule shorter than it is wide
    // becomes a squashed ball.
    const float radius = 0.5f * std::min(s.x, s.z);
    const float pull = s.y > kTinyScale ? std::min(radius / s.y, 0.5f) : 0.5f;
    rounding.pull = {0.0f, pull, 0.0f};
    rounding.radius = {0.5f, pull > kTinyScale ? pull : 1.0f, 0.5f};
  }
  return rounding;
}

TopFace TopFaceOf(MeshShape shape, const ShapeRounding& rounding) {
  switch (shape) {
    case MeshShape::Quad:
      return {0.0f, {1.0f, 1.0f}};
    case MeshShape::RoundedBox:
      return {0.5f, {1.0f - 2.0f * rounding.pull.x, 1.0f - 2.0f * rounding.pull.z}};
    case MeshShape::Cylinder:
      return {0.5f, {std::numbers::sqrt2_v<float> * 0.5f, std::numbers::sqrt2_v<float> * 0.5f}};
    default:
      return {};
  }
}

Vector3 RoundedPosition(Vector3 position, Vector3 normal, const ShapeRounding& rounding) {
  return position + (normal - Sign(position)) * rounding.pull;
}

namespace {

Mesh RoundMesh(MeshShape shape, const Detail& detail) {
  switch (shape) {
    case MeshShape::RoundedBox:
      return RoundedBoxMesh(detail);
    case MeshShape::Sphere:
      return SphereMesh(detail);
    case MeshShape::Capsule:
      return CapsuleMesh(detail);
    case MeshShape::Cylinder:
      return CylinderMesh(detail);
    default:
      return {};
  }
}

}  // namespace

int CoarseMesh(int mesh) {
  for (std::size_t i = 0; i < kCoarseShapes.size(); ++i) {
    if (MeshIndex(kCoarseShapes[i]) == mesh) return kSpriteQuadMesh + 1 + static_cast<int>(i);
  }
  return mesh;
}

float CoarseCurveError(int mesh) {
  // The chord of a segment falls inside its arc by 1 - cos(half the segment's angle).
  const auto error = [](int segmentsPerTurn) {
    return 1.0f - std::cos(kPi / static_cast<float>(segmentsPerTurn));
  };
  if (mesh == MeshIndex(MeshShape::RoundedBox)) return error(8 * kCoarse.cornerSteps);
  return CoarseMesh(mesh) != mesh ? error(kCoarse.around) : 0.0f;
}

float CurveRadius(MeshShape shape, Vector3 scale, float roundness) {
  const Vector3 s = glm::abs(scale);
  switch (shape) {
    case MeshShape::RoundedBox:
      return std::clamp(roundness, 0.0f, 0.5f) * std::min({s.x, s.y, s.z});
    case MeshShape::Sphere:
      return 0.5f * std::max({s.x, s.y, s.z});
    case MeshShape::Capsule:
    case MeshShape::Cylinder:
      return 0.5f * std::max(s.x, s.z);
    default:
      return 0.0f;
  }
}

Mesh MakeShapeMesh(int mesh) {
  if (mesh > kSpriteQuadMesh && mesh < kMeshCount) {
    return RoundMesh(kCoarseShapes[static_cast<std::size_t>(mesh - kSpriteQuadMesh - 1)], kCoarse);
  }
  switch (mesh) {
    case MeshIndex(MeshShape::Box):
      return MakeBoxMesh(vec3::one);
    case MeshIndex(MeshShape::RoundedBox):
    case MeshIndex(MeshShape::Sphere):
    case MeshIndex(MeshShape::Capsule):
    case MeshIndex(MeshShape::Cylinder):
      return RoundMesh(static_cast<MeshShape>(mesh), kFine);
    case MeshIndex(MeshShape::Quad):
      return FlatQuad(vec3::right, vec3::forward, vec3::up);
    case MeshIndex(MeshShape::Arrow):
      return ArrowMesh();
    case kSpriteQuadMesh:
      return FlatQuad(vec3::right, vec3::up, vec3::back);
    default:
      return {};
  }
}

}  // namespace engine::gl
