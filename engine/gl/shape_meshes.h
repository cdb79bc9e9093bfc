#pragma once

#include <cstdint>

#include "engine/math/vector.h"
#include "engine/physics/mesh.h"
#include "engine/render/mesh_renderer.h"

namespace engine::gl {

// The meshes the renderer draws: the engine's shapes, then the quad sprites and particles are
// drawn on (in the x-y plane, facing -z, corners at +-0.5), then coarser copies of the round
// shapes for objects too small on the screen for the fine ones to show.
inline constexpr int kSpriteQuadMesh = 7;
inline constexpr int kMeshCount = 12;

constexpr int MeshIndex(MeshShape shape) {
  return static_cast<int>(shape);
}

// How the vertex shader reshapes a mesh for an object's scale, so that rounded corners and
// capsule ends stay round however the object is stretched. A vertex at p with normal n lands
// at p + (n - sign(p)) * pull, and its normal is n / radius before the object's own transform;
// a shape that is only scaled has pull 0 and radius 1.
struct ShapeRounding {
  Vector3 pull{0.0f};
  Vector3 radius{1.0f};
};

// For a shape of `scale` (the object's lossy scale); `roundness` is the rounded box's corner
// radius as a fraction of its smallest side.
ShapeRounding RoundingFor(MeshShape shape, Vector3 scale, float roundness);

// Where a top sprite lies on a shape, in its unit space: the height of the top face (+y) and the
// share of it that is flat across x and z.
struct TopFace {
  float height = 0.5f;
  Vector2 flat{1.0f, 1.0f};
};
TopFace TopFaceOf(MeshShape shape, const ShapeRounding& rounding);

// The coarse copy of a round shape's mesh; any other mesh is its own.
int CoarseMesh(int mesh);
// How far the coarse copy's outline falls inside the true curve, per unit of the curve's
// radius (0 for a mesh without a coarse copy).
float CoarseCurveError(int mesh);
// The radius of the tightest curve a shape of `scale` shows, in world units: a rounded box's
// corners, a ball's or a cylinder's round (0 for flat shapes).
float CurveRadius(MeshShape shape, Vector3 scale, float roundness);

// The mesh of one shape, one unit across (before rounding), wound with its fronts outward.
// RoundedBox and Capsule are made to be reshaped by ShapeRounding: every vertex of a rounded
// corner sits at the box's corner (a capsule's ends on its end faces) until it is pulled in.
Mesh MakeShapeMesh(int mesh);

// Where a vertex lands after rounding (the vertex shader's sum, for tests and winding).
Vector3 RoundedPosition(Vector3 position, Vector3 normal, const ShapeRounding& rounding);

}  // namespace engine::gl
