#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <unordered_set>

namespace engine {

// The characters a TrueType or OpenType font has glyphs for, read from its character map
// (format 4 and format 12 subtables of Unicode encodings). Nothing when the file cannot be read
// or holds no usable map; `error` then says what is wrong with it, without naming the file
// ("is a folder, not a font file"), so the caller can name it as its user knows it.
std::optional<std::unordered_set<std::uint32_t>> ReadFontCodepoints(
    const std::filesystem::path& file, std::string& error);

// The same, from the bytes of a font. The work is bounded by the Unicode range whatever the bytes
// say: a damaged map gives an error or fewer characters, never a read past the end or a long loop.
std::optional<std::unordered_set<std::uint32_t>> FontCodepoints(
    std::span<const unsigned char> bytes, std::string& error);

}  // namespace engine
