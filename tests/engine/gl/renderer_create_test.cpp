#include <gtest/gtest.h>

#include <string>

#include "engine/render/renderer.h"

namespace {

TEST(RendererCreate, AContextWithoutTheFunctionsIsRefusedNamingThem) {
  std::string error;
  const auto none = [](const char*) -> void* { return nullptr; };
  EXPECT_EQ(engine::Renderer::Create(none, true, error), nullptr);
  EXPECT_NE(error.find("glDrawElementsInstanced"), std::string::npos) << error;
  EXPECT_NE(error.find("glVertexAttribDivisor"), std::string::npos) << error;

  error.clear();
  EXPECT_EQ(engine::Renderer::Create(nullptr, true, error), nullptr);
  EXPECT_FALSE(error.empty());
}

}  // namespace
