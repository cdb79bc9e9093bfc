#include "engine/render/png.h"

#include <gtest/gtest.h>

#include <stb_image.h>

#include <fstream>
#include <memory>

#include "tests/support/temp_folder.h"

namespace {

TEST(Png, APictureReadsBackAsWrittenTopRowFirst) {
  support::TempFolder folder;
  engine::Pixels pixels;
  pixels.width = 3;
  pixels.height = 2;
  for (int i = 0; i < 6; ++i) {
    const auto v = static_cast<std::uint8_t>(i * 40);
    pixels.rgba.insert(pixels.rgba.end(), {v, static_cast<std::uint8_t>(255 - v), 7, 255});
  }
  const auto file = folder.path() / "picture.png";
  std::string error;
  ASSERT_TRUE(engine::WritePng(file, pixels, error)) << error;

  int width = 0;
  int height = 0;
  int channels = 0;
  const std::unique_ptr<stbi_uc, void (*)(void*)> read(
      stbi_load(file.c_str(), &width, &height, &channels, 4), stbi_image_free);
  ASSERT_TRUE(read);
  EXPECT_EQ(width, 3);
  EXPECT_EQ(height, 2);
  EXPECT_EQ(std::vector<std::uint8_t>(read.get(), read.get() + 24), pixels.rgba);
}

TEST(Png, WhatCannotBeWrittenIsRefusedNamingTheFile) {
  support::TempFolder folder;
  engine::Pixels good{1, 1, {1, 2, 3, 4}};
  engine::Pixels wrongSize{2, 2, {1, 2, 3, 4}};
  engine::Pixels empty;
  const struct {
    std::filesystem::path file;
    const engine::Pixels* pixels;
  } cases[] = {{folder.path() / "no-such-folder" / "a.png", &good},
               {folder.path() / "b.png", &wrongSize},
               {folder.path() / "c.png", &empty}};
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(engine::WritePng(c.file, *c.pixels, error));
    EXPECT_NE(error.find(c.file.string()), std::string::npos) << error;
  }
}

TEST(Png, ReadPngGivesBackWhatWasWrittenAndRefusesOtherFiles) {
  support::TempFolder folder;
  engine::Pixels written{2, 2, {1, 2, 3, 255, 40, 50, 60, 255, 200, 0, 9, 128, 0, 0, 0, 0}};
  std::string error;
  ASSERT_TRUE(engine::WritePng(folder.path() / "screen.png", written, error)) << error;
  engine::Pixels read;
  ASSERT_TRUE(engine::ReadPng(folder.path() / "screen.png", read, error)) << error;
  EXPECT_EQ(read.width, written.width);
  EXPECT_EQ(read.height, written.height);
  EXPECT_EQ(read.rgba, written.rgba);

  std::ofstream(folder.path() / "not.png") << "GIF89a and so on";
  EXPECT_FALSE(engine::ReadPng(folder.path() / "not.png", read, error));
  EXPECT_NE(error.find("not.png is not a PNG file"), std::string::npos) << error;
  EXPECT_FALSE(engine::ReadPng(folder.path() / "missing.png", read, error));
  EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
}

}  // namespace
