#include <gtest/gtest.h>

#include <string>

#include "engine/gl/shader_program.h"
#include "tests/window/shared_window.h"

namespace {

using engine::gl::BuildProgram;
using engine::gl::Functions;
using engine::gl::ShaderSource;

constexpr const char* kVertex =
    "layout(location = 0) in vec3 a_position;\n"
    "out vec3 v_place;\n"
    "void main() {\n"
    "  v_place = a_position;\n"
    "  gl_Position = vec4(a_position, 1.0);\n"
    "}\n";
constexpr const char* kFragment =
    "in vec3 v_place;\n"
    "layout(location = 0) out vec4 o_color;\n"
    "void main() {\n"
    "  o_color = vec4(v_place, 1.0);\n"
    "}\n";

class ShaderErrorTest : public ::testing::Test {
 protected:
  ShaderErrorTest() {
    const app::GlWindow& window = *window_test::Shared().window;
    std::string error;
    if (!gl.Load(&app::GlWindow::GetProcAddress, error)) throw std::runtime_error(error);
    es = window.isEs();
  }

  std::string Build(const ShaderSource& source) {
    std::string error;
    const GLuint program = BuildProgram(gl, source, es, error);
    if (program != 0) gl.DeleteProgram(program);
    return program != 0 ? "built" : error;
  }

  Functions gl;
  bool es = true;
};

TEST_F(ShaderErrorTest, AGoodProgramBuilds) {
  EXPECT_EQ(Build({"good", kVertex, kFragment}), "built");
}

TEST_F(ShaderErrorTest, AStageThatDoesNotCompileIsNamedWithItsLine) {
  const std::string brokenFragment =
      "in vec3 v_place;\n"
      "layout(location = 0) out vec4 o_color;\n"
      "void main() {\n"
      "  o_color = vec4(v_place, undefinedThing);\n"
      "}\n";
  const std::string fragment = Build({"tile", kVertex, brokenFragment});
  EXPECT_EQ(fragment.rfind("tile fragment shader, line 4: ", 0), 0u) << fragment;
  EXPECT_NE(fragment.find("undefinedThing);\")"), std::string::npos) << fragment;

  const std::string brokenVertex = std::string(kVertex).replace(0, 6, "lay out");
  const std::string vertex = Build({"tile", brokenVertex, kFragment});
  EXPECT_EQ(vertex.rfind("tile vertex shader, line 1: ", 0), 0u) << vertex;
}

TEST_F(ShaderErrorTest, AProgramWhoseStagesDisagreeDoesNotLink) {
  // The vertex stage writes a vec3 under the name this stage reads as a vec4.
  const std::string fragment =
      "in vec4 v_place;\n"
      "layout(location = 0) out vec4 o_color;\n"
      "void main() {\n"
      "  o_color = v_place;\n"
      "}\n";
  const std::string error = Build({"tile", kVertex, fragment});
  EXPECT_EQ(error.rfind("tile program does not link: ", 0), 0u) << error;
}

}  // namespace
