#include "engine/render/gl/shader_sources.h"

namespace engine::gl {
namespace {

constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 i_model0;
layout(location = 3) in vec4 i_model1;
layout(location = 4) in vec4 i_model2;
layout(location = 5) in vec4 i_model3;
layout(location = 6) in vec4 i_color;
layout(location = 7) in vec4 i_pull;
layout(location = 8) in vec4 i_radius;
uniform mat4 u_viewProjection;
out vec3 v_normal;
out vec4 v_color;
void main() {
  mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
  // Rounded corners are pulled in by the same world distance on every axis.
  vec3 local = a_position + (a_normal - sign(a_position)) * i_pull.xyz;
  v_normal = transpose(inverse(mat3(model))) * (a_normal / i_radius.xyz);
  v_color = i_color;
  gl_Position = u_viewProjection * (model * vec4(local, 1.0));
}
)";

constexpr const char* kLighting = R"(
uniform vec3 u_keyDirection;
uniform vec3 u_keyColor;
uniform vec3 u_skyColor;
uniform vec3 u_groundColor;
vec3 Light(vec3 normal) {
  vec3 n = normalize(normal);
  float key = max(dot(n, -u_keyDirection), 0.0);
  return mix(u_groundColor, u_skyColor, n.y * 0.5 + 0.5) + u_keyColor * key;
}
)";

constexpr const char* kLitFragment = R"(
in vec3 v_normal;
in vec4 v_color;
layout(location = 0) out vec4 o_color;
void main() {
  o_color = vec4(v_color.rgb * Light(v_normal), v_color.a);
}
)";

constexpr const char* kSpriteVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec4 i_model0;
layout(location = 3) in vec4 i_model1;
layout(location = 4) in vec4 i_model2;
layout(location = 5) in vec4 i_model3;
layout(location = 6) in vec4 i_color;
layout(location = 7) in vec4 i_uv;
layout(location = 8) in vec4 i_shading;
uniform mat4 u_viewProjection;
out vec2 v_uv;
out vec4 v_color;
out vec3 v_normal;
out float v_lit;
void main() {
  mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
  v_uv = mix(i_uv.xy, i_uv.zw, a_position.xy + 0.5);
  v_color = i_color;
  v_normal = transpose(inverse(mat3(model))) * vec3(0.0, 0.0, -1.0);
  v_lit = i_shading.x;
  gl_Position = u_viewProjection * (model * vec4(a_position, 1.0));
}
)";

constexpr const char* kSpriteFragment = R"(
uniform sampler2D u_texture;
in vec2 v_uv;
in vec4 v_color;
in vec3 v_normal;
in float v_lit;
layout(location = 0) out vec4 o_color;
void main() {
  vec4 color = texture(u_texture, v_uv) * v_color;
  if (v_lit > 0.0) color.rgb *= mix(vec3(1.0), Light(v_normal), v_lit);
  o_color = color;
}
)";

}  // namespace

ShaderSource LitShader() {
  return {"lit", kLitVertex, std::string(kLighting) + kLitFragment};
}

ShaderSource SpriteShader() {
  return {"sprite", kSpriteVertex, std::string(kLighting) + kSpriteFragment};
}

}  // namespace engine::gl
