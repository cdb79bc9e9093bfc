#include "engine/gl/shader_sources.h"

namespace engine::gl {
namespace {

// The model's inverse transpose up to a positive scale, which the fragment's normalize takes
// out: its cofactors, turned with a mirrored model. Far cheaper per vertex than an inverse.
constexpr const char* kNormalMatrix = R"(
mat3 NormalMatrix(mat3 m) {
  mat3 cofactors = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
  return dot(m[0], cofactors[0]) < 0.0 ? -cofactors : cofactors;
}
)";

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
  v_normal = NormalMatrix(mat3(model)) * (a_normal / i_radius.xyz);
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
  // Premultiplied, as the blending expects.
  o_color = vec4(v_color.rgb * Light(v_normal) * v_color.a, v_color.a);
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
  v_normal = NormalMatrix(mat3(model)) * vec3(0.0, 0.0, -1.0);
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
  // The pictures are premultiplied, so the tint is too.
  vec4 color = texture(u_texture, v_uv) * vec4(v_color.rgb * v_color.a, v_color.a);
  if (v_lit > 0.0) color.rgb *= mix(vec3(1.0), Light(v_normal), v_lit);
  o_color = color;
}
)";

constexpr const char* kInterfaceVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_local;
layout(location = 4) in vec4 a_shape;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
out vec2 v_local;
out vec4 v_shape;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  v_local = a_local;
  v_shape = a_shape;
  gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kInterfaceFragment = R"(
uniform sampler2D u_sprites;
uniform sampler2D u_glyphs;
uniform sampler2D u_blur;
uniform vec2 u_screen;
in vec2 v_uv;
in vec4 v_color;
in vec2 v_local;
in vec4 v_shape;
layout(location = 0) out vec4 o_color;
// The pixel's signed distance from the rounded rectangle's edge, in pixels (negative inside).
float EdgeDistance() {
  vec2 half_ = v_shape.xy;
  float r = min(v_shape.z, min(half_.x, half_.y));
  vec2 q = abs(v_local) - half_ + r;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
// How much of the pixel lies inside the rounded rectangle: a one-pixel ramp across the edge.
float Coverage() {
  return clamp(0.5 - EdgeDistance(), 0.0, 1.0);
}
void main() {
  float kind = v_shape.w;
  if (kind < 0.5) {
    o_color = v_color * Coverage();
  } else if (kind < 1.5) {
    o_color = texture(u_sprites, v_uv) * v_color * Coverage();
  } else if (kind < 2.5) {
    o_color = v_color * texture(u_glyphs, v_uv).r;
  } else if (kind < 3.5) {
    // The blurred view behind, with the tint laid over it by the tint's alpha.
    vec3 behind = texture(u_blur, gl_FragCoord.xy / u_screen).rgb;
    o_color = vec4(behind * (1.0 - v_color.a) + v_color.rgb, 1.0) * Coverage();
  } else if (kind < 4.5) {
    // A soft shadow: full inside, fading out over the softness on each side of the edge.
    float soft = max(v_uv.x, 0.5);
    o_color = v_color * (1.0 - smoothstep(-soft, soft, EdgeDistance()));
  } else {
    // A ring: the band of its width inside the edge, both sides antialiased.
    float d = EdgeDistance();
    o_color = v_color * clamp(0.5 - d, 0.0, 1.0) * clamp(d + v_uv.x + 0.5, 0.0, 1.0);
  }
}
)";

constexpr const char* kBlurVertex = R"(
out vec2 v_uv;
void main() {
  // One triangle over the whole target.
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  v_uv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kBlurFragment = R"(
uniform sampler2D u_source;
// From one tap to the next, in uv: two taps to a standard deviation, so the taps reach three
// standard deviations each way.
uniform vec2 u_step;
in vec2 v_uv;
layout(location = 0) out vec4 o_color;
void main() {
  vec4 sum = vec4(0.0);
  float total = 0.0;
  for (int i = -6; i <= 6; ++i) {
    float x = float(i);
    float w = exp(-x * x / 8.0);
    sum += texture(u_source, v_uv + u_step * x) * w;
    total += w;
  }
  o_color = sum / total;
}
)";

}  // namespace

ShaderSource LitShader() {
  return {"lit", std::string(kNormalMatrix) + kLitVertex, std::string(kLighting) + kLitFragment};
}

ShaderSource SpriteShader() {
  return {"sprite", std::string(kNormalMatrix) + kSpriteVertex,
          std::string(kLighting) + kSpriteFragment};
}

ShaderSource InterfaceShader() {
  return {"interface", kInterfaceVertex, kInterfaceFragment};
}

ShaderSource BlurShader() {
  return {"blur", kBlurVertex, kBlurFragment};
}

}  // namespace engine::gl
