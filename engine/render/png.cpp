#include "engine/render/png.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <memory>

namespace engine {

bool WritePng(const std::filesystem::path& file, const Pixels& pixels, std::string& error) {
  const std::string name = file.string();
  if (pixels.width <= 0 || pixels.height <= 0 ||
      pixels.rgba.size() !=
          static_cast<std::size_t>(pixels.width) * static_cast<std::size_t>(pixels.height) * 4u) {
    error = "cannot write " + name + ": the picture is empty or its size does not match";
    return false;
  }
  const int rowBytes = pixels.width * 4;
  if (stbi_write_png(name.c_str(), pixels.width, pixels.height, 4, pixels.rgba.data(), rowBytes) ==
      0) {
    error = "cannot write " + name;
    return false;
  }
  return true;
}

bool ReadPng(const std::filesystem::path& file, Pixels& pixels, std::string& error) {
  const std::string name = file.string();
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(name.c_str(), "rb"), &std::fclose);
  if (!in) {
    error = "cannot read " + name;
    return false;
  }
  int width = 0;
  int height = 0;
  int channels = 0;
  // Only PNG: the reader knows other formats, which no file of ours should be.
  constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  unsigned char start[8] = {};
  if (std::fread(start, 1, sizeof start, in.get()) != sizeof start ||
      !std::equal(start, start + sizeof start, kSignature)) {
    error = name + " is not a PNG file";
    return false;
  }
  std::rewind(in.get());
  stbi_uc* data = stbi_load_from_file(in.get(), &width, &height, &channels, 4);
  if (!data) {
    error = "cannot read " + name + " as a picture: " + stbi_failure_reason();
    return false;
  }
  pixels.width = width;
  pixels.height = height;
  pixels.rgba.assign(
      data, data + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u);
  stbi_image_free(data);
  return true;
}

}  // namespace engine
