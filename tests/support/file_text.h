#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace support {

// The whole of `file` as bytes; empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Replaces `file` with `text`, byte for byte, as a test's fixture (not the way the game saves).
inline void WriteFile(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

}  // namespace support
