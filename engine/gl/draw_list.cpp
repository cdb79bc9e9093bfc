#include "engine/gl/draw_list.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <tuple>

#include <glm/common.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include "engine/core/scene_object.h"
#include "engine/fx/particle_system.h"
#include "engine/gl/shape_meshes.h"
#include "engine/gl/world_matrices.h"
#include "engine/math/quaternion.h"
#include "engine/math/scalar.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_world.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"

namespace engine::gl {
namespace {

constexpr float kTinySize = 1e-6f;
// How far, in pixels, the coarse cut's outline may fall inside the true curve: under a pixel,
// which four-times multisampling smooths away.
constexpr float kCoarseError = 0.75f;

bool Mirrored(const glm::mat4& model) {
  return glm::determinant(glm::mat3(model)) < 0.0f;
}

SpriteTexture Lookup(SpriteTextures* textures, const Sprite& sprite) {
  return textures ? textures->Find(sprite) : SpriteTexture{};
}

Vector3 Where(const glm::mat4& model) {
  return Vector3(model[3]);
}

}  // namespace

void DrawList::Build(const RenderWorld& world, const Camera& camera, int width, int height,
                     SpriteTextures* textures) {
  const float pixelHeight = static_cast<float>(std::max(height, 1));
  const float aspect = static_cast<float>(std::max(width, 1)) / pixelHeight;
  staged_.clear();
  opaque_.clear();
  blended_.clear();
  instances_.clear();
  batches_.clear();

  viewProjection_ = ProjectionMatrix(camera, aspect) * ViewMatrix(camera);
  const Transform& eye = camera.transform();
  const Quaternion turn = eye.rotation();
  eye_ = eye.position();
  forward_ = turn * vec3::forward;
  right_ = turn * vec3::right;
  up_ = turn * vec3::up;
  mask_ = camera.cullingMask;
  nearPlane_ = std::max(camera.nearClipPlane, 1e-4f);
  const float fov = std::clamp(camera.fieldOfView, 0.01f, 179.0f) * kDegToRad;
  pixelsPerUnit_ = 0.5f * pixelHeight / std::tan(0.5f * fov);

  // Inside a canvas a renderer belongs to the interface, which draws it in canvas units.
  const auto drawn = [this](const Component& c) {
    return ((mask_ >> c.sceneObject().layer()) & 1u) != 0u &&
           c.sceneObject().GetComponentInParent<Canvas>() == nullptr;
  };
  for (const MeshRenderer* renderer : world.meshRenderers()) {
    if (drawn(*renderer)) AddMesh(*renderer, textures);
  }
  for (const SpriteRenderer* renderer : world.spriteRenderers()) {
    if (renderer->sprite && drawn(*renderer)) AddSprite(*renderer, textures);
  }
  for (const ParticleSystem* system : world.particleSystems()) {
    if (system->particleCount() > 0 && drawn(*system)) AddParticles(*system);
  }

  // Ties are broken by listing order, so the picture never flickers between equal draws.
  std::sort(opaque_.begin(), opaque_.end(), [](const Item& l, const Item& r) {
    return std::tie(l.key.program, l.key.mesh, l.key.texture, l.key.mirrored, l.key.decal,
                    l.first) <
           std::tie(r.key.program, r.key.mesh, r.key.texture, r.key.mirrored, r.key.decal, r.first);
  });
  std::sort(blended_.begin(), blended_.end(), [](const Item& l, const Item& r) {
    return l.depth != r.depth ? l.depth > r.depth : l.first < r.first;
  });
  for (const Item& item : opaque_) Emit(item);
  for (const Item& item : blended_) Emit(item);
}

float DrawList::DepthOf(Vector3 world) const {
  // A placement that is not a number would break the sort's ordering; it is drawn as if at
  // the eye (and shows nothing, its corners being no numbers either).
  const float depth = Dot(world - eye_, forward_);
  return std::isfinite(depth) ? depth : 0.0f;
}

int DrawList::MeshFor(const MeshRenderer& renderer, Vector3 scale, Vector3 where) const {
  const int fine = MeshIndex(renderer.shape);
  const int coarse = CoarseMesh(fine);
  if (coarse == fine) return fine;
  const float nearest = std::max(DepthOf(where) - 0.5f * Magnitude(scale), nearPlane_);
  const float radius = CurveRadius(renderer.shape, scale, renderer.roundness);
  const float pixels = radius * pixelsPerUnit_ / nearest;
  return pixels * CoarseCurveError(fine) < kCoarseError ? coarse : fine;
}

void DrawList::Stage(const BatchKey& key, Vector3 where, const Instance& instance) {
  const Item item{key, DepthOf(where), static_cast<std::uint32_t>(staged_.size()), 1};
  staged_.push_back(instance);
  (key.blended ? blended_ : opaque_).push_back(item);
}

void DrawList::Emit(const Item& item) {
  if (!batches_.empty() && batches_.back().key == item.key) {
    batches_.back().count += item.count;
  } else {
    batches_.push_back({item.key, static_cast<std::uint32_t>(instances_.size()), item.count});
  }
  const auto from = staged_.begin() + static_cast<std::ptrdiff_t>(item.first);
  instances_.insert(instances_.end(), from, from + static_cast<std::ptrdiff_t>(item.count));
}

void DrawList::AddMesh(const MeshRenderer& renderer, SpriteTextures* textures) {
  const Transform& placed = renderer.transform();
  const glm::mat4 model = WorldMatrix(placed);
  const Vector3 scale = glm::abs(placed.lossyScale());
  const ShapeRounding rounding = RoundingFor(renderer.shape, scale, renderer.roundness);
  BatchKey key;
  key.program = Program::Lit;
  // Without a radius the rounded box is a box, and the box mesh has its sharp normals.
  key.mesh = static_cast<std::uint8_t>(renderer.shape == MeshShape::RoundedBox &&
                                               rounding.pull == vec3::zero
                                           ? MeshIndex(MeshShape::Box)
                                           : MeshFor(renderer, scale, Where(model)));
  key.blended = renderer.color.a < 1.0f;
  key.mirrored = Mirrored(model);
  Stage(key, Where(model),
        {model, ToVector4(renderer.color), Vector4(rounding.pull, 0.0f),
         Vector4(rounding.radius, 0.0f)});

  if (!renderer.topSprite) return;
  // The sprite lies on the flat of the top face, as large as fits at its own aspect, its top
  // towards the shape's +z.
  const TopFace top = TopFaceOf(renderer.shape, rounding);
  const float faceWidth = scale.x * top.flat.x;
  const float faceDepth = scale.z * top.flat.y;
  if (faceWidth <= kTinySize || faceDepth <= kTinySize) return;
  const float aspect = renderer.topSprite->aspect() > 0.0f ? renderer.topSprite->aspect() : 1.0f;
  const float width = std::min(faceWidth, faceDepth * aspect);
  const float depth = width / aspect;
  glm::mat4 onTop = glm::translate(model, Vector3{0.0f, top.height, 0.0f}) *
                    glm::mat4_cast(AngleAxis(90.0f, vec3::right));
  onTop = glm::scale(onTop, Vector3{width / scale.x, depth / scale.z, 1.0f});
  const SpriteTexture picture = Lookup(textures, *renderer.topSprite);
  BatchKey decal;
  decal.program = Program::Sprite;
  decal.mesh = static_cast<std::uint8_t>(kSpriteQuadMesh);
  decal.blended = true;
  decal.decal = true;
  decal.texture = picture.texture;
  Stage(decal, Where(model),
        {onTop, Vector4(1.0f, 1.0f, 1.0f, renderer.color.a), picture.uv,
         Vector4(1.0f, 0.0f, 0.0f, 0.0f)});
}

void DrawList::AddSprite(const SpriteRenderer& renderer, SpriteTextures* textures) {
  const glm::mat4 model =
      glm::scale(WorldMatrix(renderer.transform()), Vector3{renderer.size, 1.0f});
  const SpriteTexture picture = Lookup(textures, *renderer.sprite);
  BatchKey key;
  key.program = Program::Sprite;
  key.mesh = static_cast<std::uint8_t>(kSpriteQuadMesh);
  key.blended = true;
  key.texture = picture.texture;
  Stage(key, Where(model), {model, ToVector4(renderer.color), picture.uv, Vector4(0.0f)});
}

// Quads face the camera; other shapes are lit meshes turned the same way. The whole system is
// one draw, placed among the blended draws by the middle of its particles.
void DrawList::AddParticles(const ParticleSystem& system) {
  const bool quads = system.renderShape == MeshShape::Quad;
  const ShapeRounding rounding = RoundingFor(system.renderShape, vec3::one, 0.15f);
  BatchKey key;
  key.program = quads ? Program::Sprite : Program::Lit;
  key.mesh = static_cast<std::uint8_t>(quads ? kSpriteQuadMesh
                                             : CoarseMesh(MeshIndex(system.renderShape)));
  key.blended = true;
  const Vector4 a = quads ? Vector4(0.0f, 0.0f, 1.0f, 1.0f) : Vector4(rounding.pull, 0.0f);
  const Vector4 b = quads ? Vector4(0.0f) : Vector4(rounding.radius, 0.0f);

  const auto first = static_cast<std::uint32_t>(staged_.size());
  Vector3 middle{0.0f};
  for (const Particle& p : system.particles()) {
    Vector3 across, upward, toward;
    if (quads) {
      // Facing the camera, turned as seen, then turned over by its tumble: paper shows its
      // edge and its back as it falls.
      const ParticleAxes axes = QuadAxes(p, right_, up_, forward_);
      across = axes.across;
      upward = axes.upward;
      toward = axes.normal;
    } else {
      // A positive rotation turns the particle clockwise as the camera sees it.
      const float angle = p.rotation * kDegToRad;
      const float c = std::cos(angle);
      const float s = std::sin(angle);
      across = (right_ * c - up_ * s) * p.size;
      upward = (right_ * s + up_ * c) * p.size;
      toward = forward_ * p.size;
    }
    const glm::mat4 model(Vector4(across, 0.0f), Vector4(upward, 0.0f), Vector4(toward, 0.0f),
                          Vector4(p.position, 1.0f));
    staged_.push_back({model, ToVector4(p.color), a, b});
    middle += p.position;
  }
  const auto count = static_cast<std::uint32_t>(staged_.size()) - first;
  middle /= static_cast<float>(count);
  blended_.push_back({key, DepthOf(middle), first, count});
}

}  // namespace engine::gl
