#include "engine/render/png.h"

#include <stb_image_write.h>

#include <cstddef>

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

}  // namespace engine
