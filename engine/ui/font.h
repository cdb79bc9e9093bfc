#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// A typeface read from a TrueType or OpenType file, for measuring text. An asset: it lives for
// the run, texts hold `const Font*`, and it can be neither copied nor moved.
//
// Sizes are whole canvas units: at size s the font's em is s units, and widths and line
// heights come back in those units. Glyphs are measured unhinted, so widths scale with the size
// and a layout made in canvas units holds at any screen scale. Kerning is applied.
//
// The file is opened on first use, once per size, and each size stays open (up to a handful of
// sizes; the one unused the longest is closed beyond that), so measuring a string again costs
// only the walk over its glyphs. A file that cannot be opened is reported once; such a font
// measures every string as 0 wide with lines of its size.
class Font {
 public:
  static constexpr int kMinSize = 1;
  static constexpr int kMaxSize = 1024;

  // Heights at one size, in canvas units.
  struct Metrics {
    float ascent = 0.0f;      // above the baseline
    float descent = 0.0f;     // below it, as a positive distance
    float lineHeight = 0.0f;  // from one baseline to the next, as the font advises
  };

  explicit Font(std::string path);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& path() const { return path_; }
  // False once the file has failed to open.
  bool valid() const { return !failed_; }

  // Sizes outside kMinSize..kMaxSize are clamped.
  Metrics MetricsAt(int size) const;
  // The advance width of a UTF-8 string on one line: what a line of it takes. Malformed
  // sequences count as the replacement character.
  float Width(std::string_view utf8, int size) const;

  // How many strings all fonts have measured: tests and benchmarks check that an idle frame
  // measures nothing.
  static std::uint64_t measureCount() { return measureCount_; }

 private:
  // The open faces by size; only font.cpp sees the library.
  struct Faces;

  std::string path_;
  std::unique_ptr<Faces> faces_;
  mutable bool failed_ = false;
  static inline std::uint64_t measureCount_ = 0;
};

// The face interface texts are set in unless they name another: Comfortaa Bold (rounded and
// friendly, from the fonts-comfortaa package) where it is installed, else DejaVu Sans Bold.
const Font& DefaultFont();
// Its file: the first of the candidates that exists, or an empty string when none does.
std::string FindTextFontFile();
// An installed font by its file name ("DejaVuSans-Bold.ttf"), searched for under the system's
// font folders; an empty string when there is none. It walks folders: look each name up once.
std::string FindSystemFontFile(std::string_view fileName);

}  // namespace engine
