// The bytes of a font file through the reader of its character map: an error or a set of
// characters, never a read past the end or a long loop.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "engine/render/font_glyphs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto codepoints = engine::FontCodepoints(std::span<const unsigned char>(data, size), error);
  if (!codepoints) {
    if (error.empty()) {
      std::fprintf(stderr, "font refused without saying why\n");
      std::abort();
    }
    return 0;
  }
  const std::vector<std::uint32_t> all = codepoints->List();
  if (all.size() != codepoints->size() || (!all.empty() && all.back() > 0x10FFFF)) {
    std::fprintf(stderr, "font read as %zu characters, listed as %zu, the last %x\n",
                 codepoints->size(), all.size(), all.empty() ? 0u : all.back());
    std::abort();
  }
  return 0;
}
