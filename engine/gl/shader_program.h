#pragma once

#include <string>
#include <string_view>

#include "engine/gl/gl_functions.h"

namespace engine::gl {

// A program's two stages, written once for both kinds of context: each body starts after the
// version line, which ShaderPrelude supplies with the default float precision.
struct ShaderSource {
  std::string name;  // for messages
  std::string vertex;
  std::string fragment;
};

// "#version 300 es" with highp floats, or "#version 330 core".
std::string_view ShaderPrelude(bool es);

// Compiles and links `source`. 0, with an error such as
// `lit fragment shader, line 7: error: 'foo' undeclared (at "  color = foo;")`, when a stage does
// not compile (the line counts from the body's first line) or the program does not link.
GLuint BuildProgram(const Functions& gl, const ShaderSource& source, bool es, std::string& error);

// The line number a driver's compile log names first ("0:7(12): error", "ERROR: 0:7: ...",
// "0(7) : error ..."), or 0 when it names none.
int LogLineNumber(std::string_view log);

}  // namespace engine::gl
