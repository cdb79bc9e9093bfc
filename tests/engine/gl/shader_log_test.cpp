#include <gtest/gtest.h>

#include "engine/gl/shader_program.h"

namespace {

TEST(ShaderLog, TheLineIsFoundInEachDriversWayOfSayingIt) {
  const struct {
    const char* log;
    int line;
  } cases[] = {
      {"0:7(12): error: `foo' undeclared\n", 7},
      {"ERROR: 0:15: 'foo' : undeclared identifier\nERROR: 1 compilation errors.", 15},
      {"0(23) : error C1008: undefined variable \"foo\"", 23},
      {"WARNING: 0:3: extension not supported\nERROR: 0:9: syntax error", 3},
      {"error: linking failed", 0},
      {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::gl::LogLineNumber(c.log), c.line) << c.log;
}

}  // namespace
