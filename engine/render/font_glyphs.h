#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

// A set of Unicode code points, one bit each: a font that maps the whole range costs the same
// 136 KiB and a pass over its bits, where a hash set would take a second and tens of megabytes.
class CodepointSet {
 public:
  static constexpr std::uint32_t kLast = 0x10FFFF;

  CodepointSet() : words_(kLast / 64 + 1, 0) {}
  // Code points past the Unicode range are not characters and are left out.
  void insert(std::uint32_t c) {
    if (c > kLast) return;
    std::uint64_t& word = words_[c / 64];
    const std::uint64_t bit = std::uint64_t{1} << (c % 64);
    if (word & bit) return;
    word |= bit;
    ++size_;
  }
  // Every code point from `first` to `last`, a word at a time.
  void insertRange(std::uint32_t first, std::uint32_t last);
  bool contains(std::uint32_t c) const {
    return c <= kLast && (words_[c / 64] >> (c % 64) & 1u) != 0;
  }
  std::size_t size() const { return size_; }
  // Every code point of the set, in order; the empty stretches of the range cost next to nothing.
  std::vector<std::uint32_t> List() const;

 private:
  std::vector<std::uint64_t> words_;
  std::size_t size_ = 0;
};

// The characters a TrueType or OpenType font has glyphs for, read from its character map
// (format 4 and format 12 subtables of Unicode encodings). Nothing when the file cannot be read
// or holds no usable map; `error` then says what is wrong with it, without naming the file
// ("is a folder, not a font file"), so the caller can name it as its user knows it.
std::optional<CodepointSet> ReadFontCodepoints(const std::filesystem::path& file,
                                               std::string& error);

// The same, from the bytes of a font. The work is bounded by the Unicode range whatever the bytes
// say: a damaged map gives an error or fewer characters, never a read past the end or a long loop.
std::optional<CodepointSet> FontCodepoints(std::span<const unsigned char> bytes,
                                           std::string& error);

}  // namespace engine
