#include "game/util/geometry_helpers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include <glm/common.hpp>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/math/quaternion.h"
#include "engine/math/scalar.h"
#include "engine/physics/collider.h"
#include "engine/physics/mesh.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/event_system.h"

namespace ExtensionMethods {

namespace {

using engine::Vector3;

// Corners are gathered as a plain min and max and made into Bounds once, so the result does not
// depend on the order in which parts were added.
struct Extent {
  Vector3 lo;
  Vector3 hi;

  explicit Extent(Vector3 p) : lo(p), hi(p) {}
  void Add(Vector3 p) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  void Add(const engine::Bounds& b) {
    Add(b.min());
    Add(b.max());
  }
};

void AddPositions(const engine::Transform& t, Extent& extent) {
  extent.Add(t.position());
  for (const engine::Transform* child : t.children()) AddPositions(*child, extent);
}

// Every live component of t's tree, inactive objects included. A walk rather than a gathered
// list, so a rotator that asks for its bounds every frame allocates nothing.
template <class Visit>
void ForEachComponent(const engine::Transform& t, const Visit& visit) {
  const engine::SceneObject& object = t.sceneObject();
  for (std::size_t i = 0; i < object.componentCount(); ++i) {
    const engine::Component& c = object.GetComponentAt(i);
    if (c.alive()) visit(c);
  }
  for (const engine::Transform* child : t.children()) ForEachComponent(*child, visit);
}

// The corners of a local box through the whole transform chain: exact for any rotation, scale
// or shear, since the map is affine.
void AddLocalBox(const engine::Transform& t, Vector3 lo, Vector3 hi, Extent& extent) {
  for (int corner = 0; corner < 8; ++corner) {
    const Vector3 local{(corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y,
                        (corner & 4) ? hi.z : lo.z};
    extent.Add(t.TransformPoint(local));
  }
}

void AddRenderer(const engine::MeshRenderer& renderer, Extent& extent) {
  const Vector3 half{0.5f, 0.5f, 0.5f};
  if (renderer.shape == engine::MeshShape::Quad) {
    AddLocalBox(renderer.transform(), {-0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, 0.5f}, extent);
  } else {
    AddLocalBox(renderer.transform(), -half, half, extent);
  }
}

void AddRenderer(const engine::SpriteRenderer& renderer, Extent& extent) {
  if (!renderer.sprite) return;
  const Vector3 half{glm::abs(renderer.size.x) * 0.5f, glm::abs(renderer.size.y) * 0.5f, 0.0f};
  AddLocalBox(renderer.transform(), -half, half, extent);
}

}  // namespace

void ResetTransformation(engine::Transform& trans) {
  trans.SetPosition(engine::vec3::zero);
  trans.SetLocalRotation(engine::Identity());
  trans.SetLocalScale(engine::vec3::one);
}

engine::Vector3 Round(engine::Vector3 vector3, std::int32_t decimalPlaces) {
  float scale = 1.0f;
  // Once the scale has overflowed to infinity further factors change nothing, so a huge count
  // stops here instead of spinning through billions of multiplications.
  for (std::int32_t i = 0; i < decimalPlaces && std::isfinite(scale); ++i) scale *= 10.0f;
  // nearbyint rounds halves to even in the default rounding mode, which the game never changes;
  // it stays in float, so no value is ever out of range of an integer type.
  const auto round = [scale](float c) { return std::nearbyint(c * scale) / scale; };
  return {round(vector3.x), round(vector3.y), round(vector3.z)};
}

std::int32_t Zero(std::int32_t num, std::int32_t places) {
  // 10^10 is beyond every 32-bit magnitude, so from ten places on all digits clear and the answer
  // is 0; working out the power there would overflow.
  if (places >= 10) return 0;
  std::int32_t power = 1;
  for (std::int32_t i = 0; i < places; ++i) power *= 10;
  return num / power * power;
}

float Map(float s, float a1, float a2, float b1, float b2) {
  return ((s - a1) * (b2 - b1)) / (a2 - a1) + b1;
}

engine::Vector3 Average(std::span<const engine::Vector3> arr) {
  Vector3 sum = engine::vec3::zero;
  for (const Vector3& v : arr) sum += v;
  return sum / static_cast<float>(arr.size());
}

std::vector<engine::Vector3> SimpleMovingAverage(std::vector<engine::Vector3> data,
                                                 std::int32_t size) {
  // Checked before the even-size step, which would overflow for the lowest 32-bit value.
  if (size < 2) return data;
  const std::int32_t window = size % 2 == 0 ? size - 1 : size;
  const auto width = static_cast<std::size_t>(window);
  if (window < 2 || width > data.size()) return data;

  const std::span<const Vector3> input(data);
  std::vector<Vector3> smoothed = data;
  const std::size_t half = width / 2;
  for (std::size_t i = half; i < data.size() - half; ++i) {
    smoothed[i] = Average(input.subspan(i - half, width));
  }
  return smoothed;
}

engine::Vector3 Min(std::span<const engine::Vector3> arr) {
  if (arr.empty()) {
    engine::Log::Error("Vector is empty");
    // Zero, like the engine's other answers for inputs without a value (Normalize).
    return engine::vec3::zero;
  }
  Vector3 least = arr.front();
  for (const Vector3& v : arr) least = glm::min(least, v);
  return least;
}

bool RectOverlaps(const engine::RectTransform& rectTrans1,
                  const engine::RectTransform& rectTrans2) {
  return rectTrans1.worldRect().Overlaps(rectTrans2.worldRect());
}

void RecursiveFindRenderers(engine::Transform& t, std::vector<engine::Transform*>& transList) {
  const engine::SceneObject& object = t.sceneObject();
  if (object.GetComponent<engine::MeshRenderer>() ||
      object.GetComponent<engine::SpriteRenderer>()) {
    transList.push_back(&t);
  }
  for (engine::Transform* child : t.children()) RecursiveFindRenderers(*child, transList);
}

engine::Bounds GetRendererBounds(const engine::Transform& t) {
  Extent extent(t.position());
  AddPositions(t, extent);
  ForEachComponent(t, [&extent](const engine::Component& c) {
    if (const auto* mesh = dynamic_cast<const engine::MeshRenderer*>(&c))
      AddRenderer(*mesh, extent);
    if (const auto* sprite = dynamic_cast<const engine::SpriteRenderer*>(&c)) {
      AddRenderer(*sprite, extent);
    }
  });
  return engine::Bounds::FromMinMax(extent.lo, extent.hi);
}

engine::Bounds GetColliderBounds(const engine::Transform& t) {
  Extent extent(t.position());
  AddPositions(t, extent);
  ForEachComponent(t, [&extent](const engine::Component& c) {
    if (const auto* collider = dynamic_cast<const engine::Collider*>(&c)) {
      extent.Add(collider->bounds());
    }
  });
  return engine::Bounds::FromMinMax(extent.lo, extent.hi);
}

void SetLayerRecursive(engine::SceneObject& g, std::int32_t layerid) {
  g.SetLayer(layerid);
  for (engine::Transform* child : g.transform().children()) {
    SetLayerRecursive(child->sceneObject(), layerid);
  }
}

engine::Vector3 ClampPosition(engine::Vector3 pos, engine::Vector3 minPos, engine::Vector3 maxPos) {
  const auto clamp = [](float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); };
  return {clamp(pos.x, minPos.x, maxPos.x), clamp(pos.y, minPos.y, maxPos.y),
          clamp(pos.z, minPos.z, maxPos.z)};
}

float GetClipTime(std::string_view clipName, const engine::Animator& animator) {
  for (const engine::AnimationClip& clip : animator.clips) {
    if (clip.name == clipName) return clip.length;
  }
  return 0.0f;
}

bool IsPointerOverUIObject() {
  return engine::InterfaceEvents().IsPointerOver(engine::Input::mousePosition());
}

engine::Vector3 GetInterpolatedNormal(const engine::RaycastHit& hit) {
  const auto* collider = dynamic_cast<const engine::MeshCollider*>(hit.collider.get());
  if (!collider || !collider->mesh) return hit.normal;
  const engine::Mesh& mesh = *collider->mesh;

  // A hit built by hand, or a mesh swapped since the cast or made without normals, may name a
  // triangle or vertex the mesh lacks; reading past the arrays would be undefined, so those
  // fall back on the face normal the cast gave.
  if (hit.triangleIndex < 0) return hit.normal;
  const std::size_t first = static_cast<std::size_t>(hit.triangleIndex) * 3;
  if (first + 2 >= mesh.triangles.size()) return hit.normal;
  std::array<Vector3, 3> normals;
  for (std::size_t k = 0; k < 3; ++k) {
    const std::uint32_t vertex = mesh.triangles[first + k];
    if (vertex >= mesh.normals.size()) return hit.normal;
    normals[k] = mesh.normals[vertex];
  }

  const Vector3 weights = hit.barycentricCoordinate;
  const Vector3 blended = normals[0] * weights.x + normals[1] * weights.y + normals[2] * weights.z;
  const float length = engine::Magnitude(blended);
  const Vector3 unit = length > 0.00001f ? blended / length : engine::vec3::zero;
  return collider->transform().TransformDirection(unit);
}

engine::Vector3 GetLaunchVelocity(engine::Vector3 startPos, engine::Vector3 endPos, float angle,
                                  float& flightTime) {
  const Vector3 offset = endPos - startPos;
  const Vector3 horizontal{offset.x, 0.0f, offset.z};
  const float distance = engine::Magnitude(horizontal);
  const float theta = angle * 0.017453292f;
  const float gravity = engine::Physics::gravity.y;
  const float cosTheta = std::cos(theta);

  // Out of reach the root's argument is negative and the speed NaN; no integer is involved, so
  // that stays a value for the caller to test.
  const float speed =
      distance *
      std::sqrt(gravity / (2.0f * cosTheta * cosTheta * (offset.y - distance * std::tan(theta))));
  const Vector3 inPlane{speed * cosTheta, speed * std::sin(theta), 0.0f};

  // The launch is worked out along +x, then swung about up onto the horizontal direction.
  const float lengths =
      std::sqrt(engine::SqrMagnitude(engine::vec3::right) * engine::SqrMagnitude(horizontal));
  float turn = 0.0f;
  if (lengths >= 1e-15f) {
    const float cosine =
        std::clamp(engine::Dot(engine::vec3::right, horizontal) / lengths, -1.0f, 1.0f);
    turn = std::acos(cosine) * engine::kRadToDeg;
  }
  if (engine::Dot(engine::vec3::up, engine::Cross(engine::vec3::right, horizontal)) < 0.0f) {
    turn = -turn;
  }

  flightTime = distance / (speed * cosTheta);
  return engine::Euler(0.0f, turn, 0.0f) * inPlane;
}

}  // namespace ExtensionMethods
