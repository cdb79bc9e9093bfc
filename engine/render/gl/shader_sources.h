#pragma once

#include "engine/render/gl/shader_program.h"

namespace engine::gl {

// Both programs read a mesh's position (location 0) and normal (1) and, per instance, the
// columns of the model matrix (2 to 5), a colour (6) and two more vectors (7, 8); see Instance.

// Meshes in their colour, lit by the key light and the sky-to-ground ambient term.
ShaderSource LitShader();
// Textured quads tinted by their colour, lit as much as their instance asks.
ShaderSource SpriteShader();

}  // namespace engine::gl
