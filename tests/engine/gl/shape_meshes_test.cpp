#include "engine/gl/shape_meshes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <ostream>
#include <string>
#include <tuple>

namespace {

using engine::MeshShape;
using engine::Vector3;
using engine::gl::MakeShapeMesh;
using engine::gl::MeshIndex;
using engine::gl::RoundedPosition;
using engine::gl::RoundingFor;
using engine::gl::ShapeRounding;

constexpr float kPi = std::numbers::pi_v<float>;

Vector3 Corner(const engine::Mesh& mesh, std::uint32_t v, const ShapeRounding& rounding) {
  return RoundedPosition(mesh.positions[v], mesh.normals[v], rounding);
}

// The enclosed volume by the divergence theorem: positive only when the triangles face out,
// and the shape's true volume only when nothing is missing.
float Volume(const engine::Mesh& mesh, const ShapeRounding& rounding) {
  float volume = 0.0f;
  for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
    const Vector3 a = Corner(mesh, mesh.triangles[t], rounding);
    const Vector3 b = Corner(mesh, mesh.triangles[t + 1], rounding);
    const Vector3 c = Corner(mesh, mesh.triangles[t + 2], rounding);
    volume += engine::Dot(a, engine::Cross(b, c)) / 6.0f;
  }
  return volume;
}

// Every edge, by where its ends land, is met by the same edge the other way: no holes, no
// cracks, no T-junctions.
int UnmatchedEdges(const engine::Mesh& mesh, const ShapeRounding& rounding) {
  using Key = std::tuple<long, long, long>;
  const auto key = [](Vector3 p) {
    return Key{std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
  };
  std::map<std::pair<Key, Key>, int> edges;
  for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
    for (std::size_t i = 0; i < 3; ++i) {
      const Key from = key(Corner(mesh, mesh.triangles[t + i], rounding));
      const Key to = key(Corner(mesh, mesh.triangles[t + (i + 1) % 3], rounding));
      if (from == to) continue;
      ++edges[{from, to}];
      --edges[{to, from}];
    }
  }
  int unmatched = 0;
  for (const auto& [edge, balance] : edges) unmatched += balance != 0 ? 1 : 0;
  return unmatched;
}

struct Solid {
  const char* name;
  MeshShape shape;
  Vector3 scale;         // the object's, for the rounding
  float expectedVolume;  // in the mesh's unit space
  bool coarse = false;   // the shape's coarse mesh
};

// A box of `size` with corners of radius r, in the unit space of the mesh: the inner box grown by
// a ball of r.
constexpr float RoundedBoxVolume(Vector3 size, float r) {
  const Vector3 a = size - 2.0f * r;
  const float world = a.x * a.y * a.z + 2.0f * r * (a.x * a.y + a.x * a.z + a.y * a.z) +
                      kPi * r * r * (a.x + a.y + a.z) + 4.0f / 3.0f * kPi * r * r * r;
  return world / (size.x * size.y * size.z);
}

void PrintTo(const Solid& solid, std::ostream* out) {
  *out << solid.name;
}

class SolidShape : public ::testing::TestWithParam<Solid> {};

TEST_P(SolidShape, IsClosedWithEveryFaceOutwardAndHoldsItsVolume) {
  const Solid& solid = GetParam();
  const int index = MeshIndex(solid.shape);
  const engine::Mesh mesh = MakeShapeMesh(solid.coarse ? engine::gl::CoarseMesh(index) : index);
  const ShapeRounding rounding = RoundingFor(solid.shape, solid.scale, 0.25f);
  ASSERT_FALSE(mesh.triangles.empty());
  EXPECT_EQ(UnmatchedEdges(mesh, rounding), 0);
  // Tessellated curves cut a little off, and add nothing.
  const float volume = Volume(mesh, rounding);
  EXPECT_LE(volume, solid.expectedVolume * 1.001f);
  EXPECT_GE(volume, solid.expectedVolume * (solid.coarse ? 0.85f : 0.96f));
  for (const Vector3& n : mesh.normals) EXPECT_NEAR(engine::Magnitude(n), 1.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, SolidShape,
    ::testing::Values(
        Solid{"Box", MeshShape::Box, {1, 1, 1}, 1.0f},
        Solid{"RoundedCube", MeshShape::RoundedBox, {1, 1, 1}, RoundedBoxVolume({1, 1, 1}, 0.25f)},
        // Flattened, the corners are balls of a quarter of the thickness.
        Solid{"RoundedSlab",
              MeshShape::RoundedBox,
              {2, 0.1f, 1},
              RoundedBoxVolume({2, 0.1f, 1}, 0.025f)},
        Solid{"Sphere", MeshShape::Sphere, {1, 1, 1}, kPi / 6.0f},
        // Ends of radius 0.5 on a length of 2: a quarter of the unit height each.
        Solid{"Capsule",
              MeshShape::Capsule,
              {1, 2, 1},
              kPi * 0.25f * 0.5f + 4.0f / 3.0f * kPi * 0.5f * 0.25f * 0.5f},
        Solid{"Cylinder", MeshShape::Cylinder, {1, 1, 1}, kPi / 4.0f},
        Solid{"Arrow", MeshShape::Arrow, {1, 1, 1}, 0.25f + 0.45f * 0.5f},
        Solid{"CoarseRoundedCube",
              MeshShape::RoundedBox,
              {1, 1, 1},
              RoundedBoxVolume({1, 1, 1}, 0.25f),
              true},
        Solid{"CoarseSphere", MeshShape::Sphere, {1, 1, 1}, kPi / 6.0f, true},
        Solid{"CoarseCapsule",
              MeshShape::Capsule,
              {1, 2, 1},
              kPi * 0.25f * 0.5f + 4.0f / 3.0f * kPi * 0.5f * 0.25f * 0.5f,
              true},
        Solid{"CoarseCylinder", MeshShape::Cylinder, {1, 1, 1}, kPi / 4.0f, true}),
    [](const auto& shape) { return std::string(shape.param.name); });

TEST(ShapeMeshes, ARoundedSlabKeepsItsCornersRoundInTheWorld) {
  // Corner radius 0.15 of the smallest side (0.2): 0.03 world units on every axis.
  const Vector3 scale{2.0f, 0.2f, 1.0f};
  const ShapeRounding rounding = RoundingFor(MeshShape::RoundedBox, scale, 0.15f);
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(rounding.pull[axis] * scale[axis], 0.03f, 1e-6f) << axis;
    EXPECT_NEAR(rounding.radius[axis] * scale[axis], 0.03f, 1e-6f) << axis;
  }
}

TEST(ShapeMeshes, CapsuleEndsAreHalfBallsAsWideAsTheNarrowerSide) {
  const struct {
    Vector3 scale;
    float endHeight;  // world units
  } cases[] = {{{0.3f, 0.6f, 0.3f}, 0.15f},
               {{0.8f, 1.0f, 0.55f}, 0.275f},
               {{1.0f, 0.5f, 1.0f}, 0.25f},  // as tall as it is wide: a ball
               {{1.0f, 0.2f, 1.0f}, 0.1f}};  // shorter: a squashed ball
  for (const auto& c : cases) {
    const ShapeRounding rounding = RoundingFor(MeshShape::Capsule, c.scale, 0.0f);
    EXPECT_NEAR(rounding.pull.y * c.scale.y, c.endHeight, 1e-6f);
    EXPECT_EQ(rounding.pull.x, 0.0f);
    EXPECT_EQ(rounding.pull.z, 0.0f);
  }
}

TEST(ShapeMeshes, FlatQuadsFaceTheirOwnWay) {
  const struct {
    int mesh;
    Vector3 front;
  } cases[] = {{MeshIndex(MeshShape::Quad), engine::vec3::up},
               {engine::gl::kSpriteQuadMesh, engine::vec3::back}};
  for (const auto& c : cases) {
    const engine::Mesh mesh = MakeShapeMesh(c.mesh);
    ASSERT_EQ(mesh.triangleCount(), 2u);
    for (std::size_t t = 0; t < mesh.triangles.size(); t += 3) {
      const Vector3 a = mesh.positions[mesh.triangles[t]];
      const Vector3 b = mesh.positions[mesh.triangles[t + 1]];
      const Vector3 d = mesh.positions[mesh.triangles[t + 2]];
      EXPECT_GT(engine::Dot(engine::Cross(b - a, d - a), c.front), 0.0f) << c.mesh;
    }
  }
}

}  // namespace
