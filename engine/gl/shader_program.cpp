/*
 * Builds GL programs from shader bodies that lack a version line, and turns driver logs into short
 * errors. BuildProgram compiles both stages through CompileStage, which puts the prelude in front
 * of the body, then links them. On failure the log's line number is shifted back by the prelude's
 * length, so the error can name and quote the line in the body.
 */
#include "engine/gl/shader_program.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace engine::gl {
namespace {

// ES fragment shaders have no default float precision, so it is declared here. The closing newline
// keeps the body off the prelude's last line and makes LineCount equal the number of lines in
// front of the body.
constexpr std::string_view kEsPrelude =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp int;\n";
constexpr std::string_view kCorePrelude = "#version 330 core\n";

int LineCount(std::string_view text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

bool IsDigit(char c) {
  // isdigit is undefined for negative values, which a plain char can hold for non-ASCII bytes in a
  // log.
  return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// The log's first line, without the "0:7(12): " or "ERROR: 0:7: " in front of the message.
std::string FirstMessage(std::string_view log) {
  std::string_view line = log.substr(0, log.find('\n'));
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
  // Without a line number nothing is cut, so digits in an ordinary message survive. "ERROR: 0:7:
  // 'foo' undeclared" skips to the first 0, passes "0:7: " and leaves "'foo' undeclared".
  if (LogLineNumber(line) > 0) {
    // Past the "source:line" and any "(column)" and ": " that follow it.
    std::size_t at = 0;
    while (at < line.size() && !IsDigit(line[at])) ++at;
    while (at < line.size() && (IsDigit(line[at]) || line[at] == ':' || line[at] == '(' ||
                                line[at] == ')' || line[at] == ' ')) {
      ++at;
    }
    line.remove_prefix(at);
  }
  return std::string(line);
}

// Lines count from 1. A line past the end gives an empty string, and a last line without a newline
// runs to the end of the body.
std::string SourceLine(std::string_view body, int line) {
  std::size_t start = 0;
  for (int i = 1; i < line; ++i) {
    start = body.find('\n', start);
    if (start == std::string_view::npos) return {};
    ++start;
  }
  return std::string(body.substr(start, body.find('\n', start) - start));
}

std::string InfoLog(const Functions& gl, GLuint object, bool program) {
  GLint length = 0;
  if (program) {
    gl.GetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  } else {
    gl.GetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  }
  // At least one zeroed char, so an empty log still reads as a terminated empty string.
  std::vector<char> text(static_cast<std::size_t>(std::max(length, 1)), '\0');
  if (program) {
    gl.GetProgramInfoLog(object, length, nullptr, text.data());
  } else {
    gl.GetShaderInfoLog(object, length, nullptr, text.data());
  }
  return std::string(text.data());
}

GLuint CompileStage(const Functions& gl, GLenum stage, const ShaderSource& source,
                    std::string_view body, bool es, std::string& error) {
  const std::string_view prelude = ShaderPrelude(es);
  const GLchar* parts[] = {prelude.data(), body.data()};
  // Explicit lengths are passed because a string_view need not end in a zero.
  const GLint lengths[] = {static_cast<GLint>(prelude.size()), static_cast<GLint>(body.size())};
  const GLuint shader = gl.CreateShader(stage);
  gl.ShaderSource(shader, 2, parts, lengths);
  gl.CompileShader(shader);
  GLint ok = GL_FALSE;
  gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;

  // The log belongs to the shader, so it is copied before the shader is deleted.
  const std::string log = InfoLog(gl, shader, false);
  gl.DeleteShader(shader);
  error = source.name + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") + " shader";
  const int line = LogLineNumber(log) - LineCount(prelude);
  if (line > 0) error += ", line " + std::to_string(line);
  error += ": " + FirstMessage(log);
  if (line > 0) error += " (at \"" + SourceLine(body, line) + "\")";
  return 0;
}

}  // namespace

std::string_view ShaderPrelude(bool es) {
  return es ? kEsPrelude : kCorePrelude;
}

int LogLineNumber(std::string_view log) {
  for (std::size_t i = 0; i < log.size(); ++i) {
    // Looks at a run of digits from its first digit only, so "12" is not tried again as "2".
    if (!IsDigit(log[i]) || (i > 0 && IsDigit(log[i - 1]))) continue;
    std::size_t j = i;
    while (j < log.size() && IsDigit(log[j])) ++j;
    // The number wanted follows the source index: in "0:7(12)" the 0 is followed by a colon and a
    // digit, so 7 is read. Digits followed by something else, as in "300 es", are passed over.
    if (j + 1 >= log.size() || (log[j] != ':' && log[j] != '(') || !IsDigit(log[j + 1])) continue;
    int line = 0;
    for (std::size_t k = j + 1; k < log.size() && IsDigit(log[k]); ++k) {
      // Capped at each step, so a long run of digits cannot overflow the int: the largest value
      // before the cap is 10,000,009.
      line = std::min(line * 10 + (log[k] - '0'), 1'000'000);
    }
    return line;
  }
  return 0;
}

GLuint BuildProgram(const Functions& gl, const ShaderSource& source, bool es, std::string& error) {
  const GLuint vertex = CompileStage(gl, GL_VERTEX_SHADER, source, source.vertex, es, error);
  if (vertex == 0) return 0;
  const GLuint fragment = CompileStage(gl, GL_FRAGMENT_SHADER, source, source.fragment, es, error);
  if (fragment == 0) {
    // The vertex stage has compiled but belongs to no program yet, so it has to be deleted here.
    gl.DeleteShader(vertex);
    return 0;
  }
  const GLuint program = gl.CreateProgram();
  gl.AttachShader(program, vertex);
  gl.AttachShader(program, fragment);
  gl.LinkProgram(program);
  // The program keeps what it needs; the stages go once it is linked.
  gl.DeleteShader(vertex);
  // Deleting an attached shader just marks it; GL frees it when the program goes.
  gl.DeleteShader(fragment);
  GLint ok = GL_FALSE;
  gl.GetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok == GL_TRUE) return program;
  // Link errors concern both stages together, so no body line is quoted. The log is read before
  // the program is deleted.
  error = source.name + " program does not link: " + FirstMessage(InfoLog(gl, program, true));
  gl.DeleteProgram(program);
  return 0;
}

}  // namespace engine::gl
