#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/math/vector.h"

namespace engine {
class Camera;
class MeshRenderer;
class ParticleSystem;
class RenderWorld;
class SpriteRenderer;
class SpriteTextures;
}  // namespace engine

namespace engine::gl {

// One drawn copy of a mesh, as the shaders read it (per-instance attributes).
struct Instance {
  glm::mat4 model{1.0f};
  Vector4 color{1.0f};
  // Lit meshes: the rounding pull (ShapeRounding). Sprites: the uv rectangle.
  Vector4 a{0.0f};
  // Lit meshes: the rounding radius. Sprites: x is how much the key light shades the sprite.
  Vector4 b{1.0f};
};

enum class Program : std::uint8_t { Lit, Sprite };

// Everything that sets GL state for a run of instances: draws with equal keys are batched.
struct BatchKey {
  Program program = Program::Lit;
  std::uint8_t mesh = 0;  // a MeshIndex or kSpriteQuadMesh
  bool blended = false;
  // Lies on another surface (a top sprite): drawn with a depth offset so it wins the tie.
  bool decal = false;
  // Mirrored by a negative scale, so its triangles wind the other way.
  bool mirrored = false;
  std::uint32_t texture = 0;  // 0: the renderer's white texture

  friend bool operator==(const BatchKey&, const BatchKey&) = default;
};

// One instanced draw of instances [first, first + count).
struct Batch {
  BatchKey key;
  std::uint32_t first = 0;
  std::uint32_t count = 0;
};

// What one camera draws, in order: the opaque draws grouped by their state, then the blended
// ones from the farthest to the nearest (equals in the order they were listed), neighbours
// with equal state merged. The world pass draws what is on in the camera's layers and not
// inside a canvas (the interface draws that). Vectors are kept between frames, so a steady
// frame allocates nothing. A round shape too small on the screen for its fine mesh to show (the
// coarse one's outline within three quarters of a pixel of the true curve, at the object's nearest) is drawn
// with the coarse mesh; round particle shapes always are.
class DrawList {
 public:
  // For a picture `width` x `height` pixels.
  void Build(const RenderWorld& world, const Camera& camera, int width, int height,
             SpriteTextures* textures);

  const glm::mat4& viewProjection() const { return viewProjection_; }
  std::span<const Instance> instances() const { return instances_; }
  std::span<const Batch> batches() const { return batches_; }

 private:
  struct Item {
    BatchKey key;
    float depth = 0.0f;  // along the camera's forward
    std::uint32_t first = 0;
    std::uint32_t count = 0;
  };

  void AddMesh(const MeshRenderer& renderer, SpriteTextures* textures);
  void AddSprite(const SpriteRenderer& renderer, SpriteTextures* textures);
  void AddParticles(const ParticleSystem& system);
  float DepthOf(Vector3 world) const;
  // The mesh for a shape at `model`, by how large its curves show.
  int MeshFor(const MeshRenderer& renderer, Vector3 scale, Vector3 where) const;
  void Stage(const BatchKey& key, Vector3 where, const Instance& instance);
  void Emit(const Item& item);

  glm::mat4 viewProjection_{1.0f};
  Vector3 eye_{0.0f};
  Vector3 forward_{0.0f, 0.0f, 1.0f};
  Vector3 right_{1.0f, 0.0f, 0.0f};
  Vector3 up_{0.0f, 1.0f, 0.0f};
  std::uint32_t mask_ = 0;
  float nearPlane_ = 0.3f;
  // Pixels a world unit covers at a depth of one unit.
  float pixelsPerUnit_ = 1.0f;

  std::vector<Instance> staged_;
  std::vector<Item> opaque_;
  std::vector<Item> blended_;
  std::vector<Instance> instances_;
  std::vector<Batch> batches_;
};

}  // namespace engine::gl
