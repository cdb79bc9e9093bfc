#include "engine/render/mesh_renderer.h"

#include "engine/render/render_world.h"

namespace engine {

void MeshRenderer::OnEnable() {
  RenderWorld& world = RenderWorld::Of(Engine::current());
  RenderWorld::Add(world.meshRenderers_, *this);
}

void MeshRenderer::OnDisable() {
  RenderWorld& world = RenderWorld::Of(Engine::current());
  RenderWorld::Remove(world.meshRenderers_, *this);
}

}  // namespace engine
