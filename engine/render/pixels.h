#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// An RGBA picture, 8 bits a channel, rows from the top.
struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

}  // namespace engine
