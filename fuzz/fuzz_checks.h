#pragma once

// What the targets share: stopping on a broken promise, so libFuzzer keeps the input, and
// reading back what a reader left on disk.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fuzz_checks {

// Names the target and the broken promise, with a cut of the detail, and aborts.
[[noreturn]] inline void Fail(const char* target, const char* what,
                              const std::string& detail = {}) {
  std::fprintf(stderr, "%s: %s %s\n", target, what, detail.substr(0, 300).c_str());
  std::abort();
}

inline std::string Contents(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return std::move(text).str();
}

}  // namespace fuzz_checks
