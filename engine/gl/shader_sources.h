#pragma once

#include "engine/gl/shader_program.h"

namespace engine::gl {

// Both programs read a mesh's position (location 0) and normal (1) and, per instance, the
// columns of the model matrix (2 to 5), a colour (6) and two more vectors (7, 8); see Instance.
// Both give colours premultiplied by their alpha (blend with ONE, ONE_MINUS_SRC_ALPHA).

// Meshes in their colour, lit by the key light and the sky-to-ground ambient term.
ShaderSource LitShader();
// Textured quads tinted by their colour, lit as much as their instance asks.
ShaderSource SpriteShader();

// The interface's quads (UIVertex): flat rounded rectangles, sprite pictures, glyphs and the
// blur, premultiplied, in drawable pixels (u_screen).
ShaderSource InterfaceShader();
// One direction of a separable gaussian blur of u_source, drawn over the whole target.
ShaderSource BlurShader();

}  // namespace engine::gl
