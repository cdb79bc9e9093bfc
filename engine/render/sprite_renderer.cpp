#include "engine/render/sprite_renderer.h"

#include "engine/render/render_world.h"

namespace engine {

void SpriteRenderer::OnEnable() {
  RenderWorld& world = RenderWorld::Of(Engine::current());
  RenderWorld::Add(world.spriteRenderers_, *this);
}

void SpriteRenderer::OnDisable() {
  RenderWorld& world = RenderWorld::Of(Engine::current());
  RenderWorld::Remove(world.spriteRenderers_, *this);
}

}  // namespace engine
