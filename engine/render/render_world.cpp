#include "engine/render/render_world.h"

namespace engine {

RenderWorld::RenderWorld(Engine& /*engine*/) {}

}  // namespace engine
