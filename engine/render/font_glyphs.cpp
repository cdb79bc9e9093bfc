#include "engine/render/font_glyphs.h"

#include <algorithm>
#include <bit>
#include <fstream>
#include <system_error>
#include <vector>

namespace engine {
namespace {

constexpr std::uint32_t kLastCodepoint = 0x10FFFF;
// Far above any real font; a bigger file is not read into memory.
constexpr std::uintmax_t kMaxFontBytes = 64u << 20;
// A font has a Unicode table or two of each format; more are damage or a trap.
constexpr int kMaxTablesTried = 8;

// Bounds-checked big-endian reads: a damaged font must give an error, never a read past the end.
class Reader {
 public:
  explicit Reader(std::span<const unsigned char> bytes) : bytes_(bytes) {}
  bool Has(std::size_t offset, std::size_t size) const {
    return offset <= bytes_.size() && size <= bytes_.size() - offset;
  }
  std::uint16_t U16(std::size_t at) const {
    return static_cast<std::uint16_t>((bytes_[at] << 8) | bytes_[at + 1]);
  }
  std::uint32_t U32(std::size_t at) const { return (std::uint32_t{U16(at)} << 16) | U16(at + 2); }

 private:
  std::span<const unsigned char> bytes_;
};

// Segments are sorted by end code and do not overlap; each code point is taken from the first
// segment that covers it, so one table costs at most one pass over the 16-bit range. Its glyph
// slots are checked before anything is taken, so a damaged table adds nothing.
bool ReadFormat4(const Reader& r, std::size_t at, CodepointSet& out) {
  if (!r.Has(at, 14)) return false;
  const std::size_t segments = r.U16(at + 6) / 2u;
  const std::size_t ends = at + 14;
  const std::size_t starts = ends + 2 * segments + 2;
  const std::size_t deltas = starts + 2 * segments;
  const std::size_t offsets = deltas + 2 * segments;
  if (!r.Has(offsets, 2 * segments)) return false;
  struct Segment {
    std::uint32_t first, last;  // the new code points of the segment
    std::size_t slots;          // where the glyph of `first` is, or 0 for `delta` alone
    std::uint16_t delta;
  };
  std::vector<Segment> taken;
  std::uint32_t next = 0;  // the first code point no earlier segment covered
  for (std::size_t s = 0; s < segments; ++s) {
    const std::uint32_t start = r.U16(starts + 2 * s);
    const std::uint32_t first = std::max(start, next);
    const std::uint32_t last = std::min<std::uint32_t>(r.U16(ends + 2 * s), 0xFFFE);
    if (first > last) continue;
    next = last + 1;
    const std::uint16_t rangeOffset = r.U16(offsets + 2 * s);
    std::size_t slots = 0;
    if (rangeOffset != 0) {
      slots = offsets + 2 * s + rangeOffset + 2 * (first - start);
      if (!r.Has(slots, 2 * std::size_t{last - first + 1})) return false;
    }
    taken.push_back(Segment{first, last, slots, r.U16(deltas + 2 * s)});
  }
  for (const Segment& segment : taken) {
    for (std::uint32_t c = segment.first; c <= segment.last; ++c) {
      std::uint32_t glyph;
      if (segment.slots == 0) {
        glyph = (c + segment.delta) & 0xFFFFu;
      } else {
        glyph = r.U16(segment.slots + 2 * std::size_t{c - segment.first});
        if (glyph != 0) glyph = (glyph + segment.delta) & 0xFFFFu;
      }
      if (glyph != 0) out.insert(c);
    }
  }
  return true;
}

// The group count must fit the table's own length. Groups are sorted and do not overlap; one
// past the Unicode range, backwards, or covering code points an earlier group had is cut to
// what is new and in range, so one table costs at most one pass over Unicode.
bool ReadFormat12(const Reader& r, std::size_t at, CodepointSet& out) {
  if (!r.Has(at, 16)) return false;
  const std::uint32_t length = r.U32(at + 4);
  const std::uint32_t groups = r.U32(at + 12);
  if (length < 16 || !r.Has(at, length) || groups > (length - 16) / 12) return false;
  std::uint32_t next = 0;  // the first code point no earlier group covered
  for (std::uint32_t g = 0; g < groups; ++g) {
    const std::size_t group = at + 16 + std::size_t{g} * 12;
    const std::uint32_t first = r.U32(group);
    const std::uint32_t last = std::min(r.U32(group + 4), kLastCodepoint);
    const std::uint32_t glyph = r.U32(group + 8);
    const std::uint32_t from = std::max(first, next);
    if (first > last || from > last) continue;
    next = last + 1;
    // Glyph 0 is the missing-glyph box: only the group's first code point can land on it.
    out.insertRange(glyph == 0 && from == first ? from + 1 : from, last);
  }
  return true;
}

}  // namespace

void CodepointSet::insertRange(std::uint32_t first, std::uint32_t last) {
  last = std::min(last, kLast);
  if (first > last) return;
  for (std::uint32_t w = first / 64; w <= last / 64; ++w) {
    const std::uint32_t lo = std::max(first, w * 64) % 64;
    const std::uint32_t hi = std::min(last, w * 64 + 63) % 64;
    const std::uint64_t mask = (~std::uint64_t{0} >> (63 - hi)) & (~std::uint64_t{0} << lo);
    std::uint64_t& word = words_[w];
    size_ += static_cast<std::size_t>(std::popcount(mask & ~word));
    word |= mask;
  }
}

std::vector<std::uint32_t> CodepointSet::List() const {
  std::vector<std::uint32_t> all;
  all.reserve(size_);
  for (std::size_t w = 0; w < words_.size(); ++w) {
    for (std::uint64_t word = words_[w]; word != 0; word &= word - 1) {
      all.push_back(
          static_cast<std::uint32_t>(w * 64 + static_cast<std::size_t>(std::countr_zero(word))));
    }
  }
  return all;
}

std::optional<CodepointSet> ReadFontCodepoints(const std::filesystem::path& file,
                                               std::string& error) {
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  if (ec || !std::filesystem::exists(status)) {
    error = "cannot be opened: " + (ec ? ec.message() : std::string("there is no such file"));
    return std::nullopt;
  }
  if (std::filesystem::is_directory(status)) {
    error = "is a folder, not a font file";
    return std::nullopt;
  }
  if (!std::filesystem::is_regular_file(status)) {
    error = "is not a regular file";  // a pipe or a device could block for ever
    return std::nullopt;
  }
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec || size > kMaxFontBytes) {
    error = ec ? "cannot be read: " + ec.message()
               : "is " + std::to_string(size) + " bytes, too big for a font";
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
  if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
    error = "cannot be read";
    return std::nullopt;
  }
  return FontCodepoints(bytes, error);
}

std::optional<CodepointSet> FontCodepoints(std::span<const unsigned char> bytes,
                                           std::string& error) {
  const Reader r(bytes);
  if (!r.Has(0, 12)) {
    error = "is too short to be a font";
    return std::nullopt;
  }
  const std::size_t tables = r.U16(4);
  std::size_t cmap = 0;
  for (std::size_t t = 0; t < tables; ++t) {
    const std::size_t record = 12 + 16 * t;
    if (!r.Has(record, 16)) break;
    if (r.U32(record) == 0x636D6170u) cmap = r.U32(record + 8);  // 'cmap'
  }
  if (cmap == 0 || !r.Has(cmap, 4)) {
    error = "has no character map";
    return std::nullopt;
  }
  // Unicode encodings of one format map the same characters: the first sound table of each
  // format is read, and only the first few tables are tried, so a map repeating its records
  // cannot repeat the work.
  CodepointSet codepoints;
  bool read4 = false, read12 = false;
  int tries = 0;
  const std::size_t encodings = r.U16(cmap + 2);
  for (std::size_t e = 0; e < encodings; ++e) {
    const std::size_t record = cmap + 4 + 8 * e;
    if (!r.Has(record, 8)) break;
    const std::uint16_t platform = r.U16(record);
    const std::uint16_t encoding = r.U16(record + 2);
    const bool unicode = platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
    const std::size_t at = cmap + r.U32(record + 4);
    if (!unicode || !r.Has(at, 2)) continue;
    const std::uint16_t format = r.U16(at);
    if ((format == 4 && !read4) || (format == 12 && !read12)) {
      if (++tries > kMaxTablesTried) break;
      if (format == 4) read4 = ReadFormat4(r, at, codepoints);
      if (format == 12) read12 = ReadFormat12(r, at, codepoints);
    }
  }
  if (!read4 && !read12) {
    error = "has no Unicode character map this reader knows";
    return std::nullopt;
  }
  return codepoints;
}

}  // namespace engine
