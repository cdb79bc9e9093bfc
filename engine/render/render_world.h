#pragma once

#include <span>
#include <vector>

#include "engine/core/engine.h"

namespace engine {

class Camera;
class MeshRenderer;
class ParticleSystem;
class SpriteRenderer;

// What the renderer draws: every camera, mesh renderer, sprite renderer and particle system
// that is enabled on an active object, each list in the order its members came on. A component
// joins in its OnEnable and leaves in its OnDisable, so the renderer never walks the hierarchy
// and a destroyed component is gone from the lists at once.
class RenderWorld final : public EngineModule {
 public:
  explicit RenderWorld(Engine& engine);
  RenderWorld(const RenderWorld&) = delete;
  RenderWorld& operator=(const RenderWorld&) = delete;

  std::span<Camera* const> cameras() const { return cameras_; }
  std::span<MeshRenderer* const> meshRenderers() const { return meshRenderers_; }
  std::span<SpriteRenderer* const> spriteRenderers() const { return spriteRenderers_; }
  std::span<ParticleSystem* const> particleSystems() const { return particleSystems_; }

  // The engine's render world, made on first use.
  static RenderWorld& Of(Engine& engine) { return engine.Module<RenderWorld>(); }

 private:
  friend class Camera;
  friend class MeshRenderer;
  friend class SpriteRenderer;
  friend class ParticleSystem;

  template <class T>
  static void Add(std::vector<T*>& list, T& item) {
    list.push_back(&item);
  }
  // Keeps the order of the rest, so draws of equal rank keep theirs from frame to frame.
  template <class T>
  static void Remove(std::vector<T*>& list, T& item) {
    std::erase(list, &item);
  }

  std::vector<Camera*> cameras_;
  std::vector<MeshRenderer*> meshRenderers_;
  std::vector<SpriteRenderer*> spriteRenderers_;
  std::vector<ParticleSystem*> particleSystems_;
};

}  // namespace engine
