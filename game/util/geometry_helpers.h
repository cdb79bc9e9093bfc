#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/math/bounds.h"
#include "engine/math/vector.h"
#include "engine/physics/raycast_hit.h"
#include "engine/ui/rect_transform.h"

// The geometry and maths side of the shared helper collection: small stateless operations on
// transforms, object trees, vectors and numbers. Where an input leaves no meaningful answer
// (an empty list to average, an empty range to map from, a target out of reach) the result is
// an infinity or NaN for the caller to test, never a crash.
namespace ExtensionMethods {

// World position (0, 0, 0), local rotation identity, local scale one.
void ResetTransformation(engine::Transform& trans);

// Each component rounded to decimalPlaces places (0 or fewer: whole numbers), halves going to
// the even neighbour after scaling, so Round(2.5) is 2 and Round(1.25, 1) is 1.2. The scale is
// a float power of ten, which is exact up to 10 places and overflows beyond 38.
engine::Vector3 Round(engine::Vector3 vector3, std::int32_t decimalPlaces);

// num with its last `places` decimal digits set to zero, truncating towards zero:
// Zero(1234, 2) is 1200, Zero(-1234, 2) is -1200, Zero(99, 2) is 0. No places: num itself.
std::int32_t Zero(std::int32_t num, std::int32_t places);

// The linear map taking a1 to b1 and a2 to b2, not clamped. a1 == a2 gives an infinity or NaN.
float Map(float s, float a1, float a2, float b1, float b2);

// The component-wise mean; NaN for an empty list.
engine::Vector3 Average(std::span<const engine::Vector3> arr);

// Smooths a series with a centred window of `size` elements (an even size uses one fewer, so
// the window is centred). The first and last half-window elements keep their values. When
// there is nothing to smooth (a window below 2, or wider than the series) the series comes back
// as it was given, without a copy.
std::vector<engine::Vector3> SimpleMovingAverage(std::vector<engine::Vector3> data,
                                                 std::int32_t size);

// The component-wise minimum. An empty list logs "Vector is empty" and gives zero.
engine::Vector3 Min(std::span<const engine::Vector3> arr);

// Whether two interface rectangles overlap where they are placed on the canvas (their world
// rectangles, in canvas units, scales included). Rectangles that only touch do not overlap.
bool RectOverlaps(const engine::RectTransform& rectTrans1, const engine::RectTransform& rectTrans2);

// Depth first, an object before its children, children in order, inactive ones included:
// appends every transform in t's tree whose object carries a mesh or sprite renderer.
void RecursiveFindRenderers(engine::Transform& t, std::vector<engine::Transform*>& transList);

// Depth first as above: appends the first T (if any) of every object in the tree.
template <class T>
void RecursiveFind(engine::Transform& transform, std::vector<T*>& transList) {
  if (T* found = transform.sceneObject().GetComponent<T>()) transList.push_back(found);
  for (engine::Transform* child : transform.children()) RecursiveFind(*child, transList);
}

// The world box around everything t's tree draws, and always around the world positions of t
// and every descendant too. Renderers count whether or not they are enabled or active, so the
// box does not jump when a part is hidden. A mesh renderer draws its shape in the unit cube
// (a quad: the unit square lying in the x-z plane, its top facing +y); a sprite renderer draws
// its quad of `size` in the x-y plane, or nothing without a sprite.
engine::Bounds GetRendererBounds(const engine::Transform& t);

// The same, over the world boxes of the colliders in the tree.
engine::Bounds GetColliderBounds(const engine::Transform& t);

// Sets the layer of g and of every descendant, inactive ones included.
void SetLayerRecursive(engine::SceneObject& g, std::int32_t layerid);

// Per component: minPos when below it, else maxPos when above that, else the value.
engine::Vector3 ClampPosition(engine::Vector3 pos, engine::Vector3 minPos, engine::Vector3 maxPos);

// The length in seconds of the first clip named exactly clipName; 0 when none is.
float GetClipTime(std::string_view clipName, const engine::Animator& animator);

// The smooth normal at a hit on a mesh collider: the mesh's vertex normals of the triangle hit,
// blended by the hit's barycentric weights, normalised (zero when they cancel out) and turned
// into a world direction. Any other hit, or a triangle or normal the mesh does not have, gives
// the hit's own face normal.
engine::Vector3 GetInterpolatedNormal(const engine::RaycastHit& hit);

// Whether the pointer is over the interface: the event system's own hit test at the pointer's
// position, so it answers exactly what decides whether a press reaches the game.
bool IsPointerOverUIObject();

// The velocity that throws a body from startPos to land on endPos under the physics gravity,
// leaving at `angle` degrees above the horizontal, and in flightTime the seconds it takes.
// A target the angle cannot reach, or one straight above or below the start, leaves NaN in the
// velocity or in flightTime.
engine::Vector3 GetLaunchVelocity(engine::Vector3 startPos, engine::Vector3 endPos, float angle,
                                  float& flightTime);

}  // namespace ExtensionMethods
