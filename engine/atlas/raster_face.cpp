/*
 * Opens font files through SDL_ttf and turns their characters into 8-bit coverage bitmaps and
 * pixel measures; it also decodes UTF-8 one character at a time. A face may end up with no open
 * font, and then its measures are 0 and its render calls return false. Rendering runs from the
 * library's surface, through a conversion to ARGB, to the alpha bytes copied into the caller's
 * Coverage. Text passed to the library goes through one scratch buffer per face, which const
 * methods write too, so two threads must not measure or draw lines on the same face at once.
 */
#include "engine/atlas/raster_face.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>

#include "engine/core/log.h"

namespace engine {

namespace {

constexpr std::uint32_t kReplacement = 0xFFFD;

// The surface as ARGB8888, converted when the library gave another layout; null when it
// cannot be.
SDL_Surface* AsArgb(SDL_Surface* s) {
  // Takes over the surface passed in: it comes back as it is or is freed after the conversion, so
  // the caller frees only the result. Null passes straight through, which lets a render call be
  // wrapped directly.
  if (!s || s->format->format == SDL_PIXELFORMAT_ARGB8888) return s;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  return converted;
}

std::uint8_t AlphaAt(const SDL_Surface& s, int x, int y) {
  // Rows are stepped by pitch, in bytes, since a surface may pad them beyond four bytes per pixel.
  // The pixel is read as a whole 32-bit value, so alpha is the top byte on either byte order.
  const auto* row = static_cast<const std::uint8_t*>(s.pixels) + y * s.pitch;
  std::uint32_t px = 0;
  std::memcpy(&px, row + x * 4, sizeof px);
  return static_cast<std::uint8_t>(px >> 24);
}

// Copies the alpha of `s` inside [x0, x1) x [y0, y1) into `out`.
void CopyAlpha(const SDL_Surface& s, int x0, int y0, int x1, int y1, Coverage& out) {
  out.width = x1 - x0;
  out.height = y1 - y0;
  out.alpha.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
  std::size_t i = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) out.alpha[i++] = AlphaAt(s, x, y);
  }
}

void Reset(Coverage& out) {
  out.width = out.height = out.left = out.bottom = 0;
  out.alpha.clear();
}

}  // namespace

// Needs i < s.size(). Each call moves i on by at least one byte, so a loop over a string ends even
// on malformed input. The bytes E2 82 AC start as 0x2, become 0x82, then 0x20AC, and i moves by 3.
std::uint32_t NextCodepoint(std::string_view s, std::size_t& i) {
  const auto byte = [&](std::size_t k) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(s[k]));
  };
  const std::uint32_t b0 = byte(i);
  int extra = 0;
  std::uint32_t cp = 0;
  if (b0 < 0x80u) {
    ++i;
    return b0;
  }
  if ((b0 & 0xE0u) == 0xC0u) {
    extra = 1;
    cp = b0 & 0x1Fu;
  } else if ((b0 & 0xF0u) == 0xE0u) {
    extra = 2;
    cp = b0 & 0x0Fu;
  } else if ((b0 & 0xF8u) == 0xF0u) {
    extra = 3;
    cp = b0 & 0x07u;
  } else {
    ++i;
    return kReplacement;
  }
  // i + extra is the index of the last byte needed: a three-byte lead at index 4 of a 6-byte
  // string needs index 6 and counts as cut short.
  if (i + static_cast<std::size_t>(extra) >= s.size()) {
    ++i;
    return kReplacement;
  }
  for (int k = 1; k <= extra; ++k) {
    const std::uint32_t b = byte(i + static_cast<std::size_t>(k));
    if ((b & 0xC0u) != 0x80u) {
      // Skips the lead byte alone, so the byte that broke the sequence is decoded by the next
      // call: C3 41 gives the replacement character, then 'A'.
      ++i;
      return kReplacement;
    }
    cp = (cp << 6) | (b & 0x3Fu);
  }
  i += static_cast<std::size_t>(extra) + 1;
  return cp;
}

struct RasterFace::Impl {
  TTF_Font* face = nullptr;
  bool started = false;
  mutable std::string scratch;  // the text with the NUL the library needs

  // The font must be closed before the library is stopped. `started` pairs one TTF_Quit with one
  // successful TTF_Init.
  ~Impl() {
    if (face) TTF_CloseFont(face);
    if (started) TTF_Quit();
  }
  // The pointer holds only until the next call, which overwrites the buffer.
  const char* CString(std::string_view s) const {
    scratch.assign(s);
    return scratch.c_str();
  }
};

RasterFace::RasterFace(const std::string& path, int pixelSize, bool hinted)
    : impl_(std::make_unique<Impl>()), pixelSize_(std::max(pixelSize, 1)) {
  if (path.empty()) return;  // no file: a face that draws nothing, told elsewhere
  // The library counts its starts: each face starts it once and stops it when it goes.
  if (TTF_Init() != 0) {
    Log::Error("cannot start the font library for '", path, "': ", TTF_GetError());
    return;
  }
  // Set before the font is opened, so a failed open still gives its library start back in ~Impl.
  impl_->started = true;
  impl_->face = TTF_OpenFont(path.c_str(), pixelSize_);
  if (!impl_->face) {
    Log::Error("cannot open the font '", path, "' for drawing: ", TTF_GetError());
    return;
  }
  TTF_SetFontHinting(impl_->face, hinted ? TTF_HINTING_LIGHT : TTF_HINTING_NONE);
}

// On failure returns null and sets `error` to a phrase without a subject, for the caller to put
// the file's name before. Nothing is logged.
std::unique_ptr<RasterFace> RasterFace::OpenToCheck(const std::filesystem::path& file,
                                                    std::string& error) {
  // Larger than any font a game ships, and a sign of the wrong file.
  constexpr std::uintmax_t kMaxFontBytes = 64u << 20;
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  if (ec || !std::filesystem::exists(status)) {
    error = "cannot be opened: " + (ec ? ec.message() : std::string("there is no such file"));
    return nullptr;
  }
  if (std::filesystem::is_directory(status)) {
    error = "is a folder, not a font file";
    return nullptr;
  }
  if (!std::filesystem::is_regular_file(status)) {
    error = "is not a regular file";  // a pipe or a device could block for ever
    return nullptr;
  }
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec || size > kMaxFontBytes) {
    error = ec ? "cannot be read: " + ec.message()
               : "is " + std::to_string(size) + " bytes, too big for a font";
    return nullptr;
  }
  if (TTF_Init() != 0) {
    error = std::string("cannot be read: the font library does not start: ") + TTF_GetError();
    return nullptr;
  }
  TTF_Font* face = TTF_OpenFont(file.c_str(), 16);
  if (!face) {
    error = std::string("is not a font: ") + TTF_GetError();
    TTF_Quit();
    return nullptr;
  }
  // The empty path makes the constructor return before its own TTF_Init, so the start made above
  // is the one handed over, and ~Impl stops it once. The size repeats the one the font was opened
  // at, keeping pixelSize_ true.
  std::unique_ptr<RasterFace> opened(new RasterFace("", 16, false));
  opened->impl_->started = true;
  opened->impl_->face = face;
  return opened;
}

RasterFace::~RasterFace() = default;

bool RasterFace::valid() const {
  return impl_->face != nullptr;
}

void RasterFace::SetPixelSize(int pixelSize) {
  pixelSize = std::max(pixelSize, 1);
  if (pixelSize == pixelSize_ || !impl_->face) return;
  // The new size is recorded only if the library accepts it, so a failed change can be tried
  // again.
  if (TTF_SetFontSize(impl_->face, pixelSize) == 0) pixelSize_ = pixelSize;
}

bool RasterFace::HasGlyph(std::uint32_t codepoint) const {
  return impl_->face && TTF_GlyphIsProvided32(impl_->face, codepoint) != 0;
}

int RasterFace::Advance(std::uint32_t codepoint) const {
  int advance = 0;
  if (!HasGlyph(codepoint) ||
      TTF_GlyphMetrics32(impl_->face, codepoint, nullptr, nullptr, nullptr, nullptr, &advance) != 0)
    return 0;
  return advance;
}

int RasterFace::LineWidth(std::string_view utf8) const {
  if (!impl_->face) return 0;
  // A NUL would end the library's C string: the parts around one are measured apart.
  int total = 0;
  while (!utf8.empty()) {
    // With no NUL left, find gives npos and min turns it into the whole rest. "ab\0cd" is measured
    // as "ab", three bytes are dropped, then "cd" is measured.
    const std::size_t nul = std::min(utf8.find('\0'), utf8.size());
    if (nul > 0) {
      int w = 0;
      int h = 0;
      if (TTF_SizeUTF8(impl_->face, impl_->CString(utf8.substr(0, nul)), &w, &h) == 0) total += w;
    }
    utf8.remove_prefix(std::min(nul + 1, utf8.size()));
  }
  return total;
}

// False means no glyph could be looked up; true with an empty `out` means a glyph without ink.
// Otherwise `out` is trimmed to the inked pixels, with left and bottom relative to the pen and
// baseline.
bool RasterFace::RenderGlyph(std::uint32_t codepoint, Coverage& out) const {
  Reset(out);
  if (!HasGlyph(codepoint)) return false;
  int minx = 0;
  int maxx = 0;
  int miny = 0;
  int maxy = 0;
  int advance = 0;
  if (TTF_GlyphMetrics32(impl_->face, codepoint, &minx, &maxx, &miny, &maxy, &advance) != 0)
    return false;
  SDL_Surface* s =
      AsArgb(TTF_RenderGlyph32_Blended(impl_->face, codepoint, SDL_Color{255, 255, 255, 255}));
  if (!s) return true;  // a blank glyph (a space) renders nothing
  // The library puts the pen where a glyph reaching left of it still fits, and the baseline
  // where the font's ascent or a glyph rising above it still fits.
  const int originX = std::max(0, -minx);
  const int baselineRow = std::max(TTF_FontAscent(impl_->face), maxy);
  // The box starts inside out, so a surface with no ink leaves x0 >= x1 and `out` stays empty. x1
  // and y1 are exclusive.
  int x0 = s->w;
  int x1 = 0;
  int y0 = s->h;
  int y1 = 0;
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    for (int x = 0; x < s->w; ++x) {
      if (AlphaAt(*s, x, y) == 0) continue;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x + 1);
      y0 = std::min(y0, y);
      y1 = std::max(y1, y + 1);
    }
  }
  if (x0 < x1) {
    CopyAlpha(*s, x0, y0, x1, y1, out);
    out.left = x0 - originX;
    // Surface rows run down while bottom is measured upwards: with the baseline at row 20, ink
    // ending at y1 = 24 gives -4, four pixels below it.
    out.bottom = baselineRow - y1;
  }
  SDL_UnlockSurface(s);
  SDL_FreeSurface(s);
  return true;
}

bool RasterFace::RenderLine(std::string_view utf8, Coverage& out) const {
  Reset(out);
  if (!impl_->face || utf8.empty()) return false;
  SDL_Surface* s = AsArgb(
      TTF_RenderUTF8_Blended(impl_->face, impl_->CString(utf8), SDL_Color{255, 255, 255, 255}));
  if (!s) {
    Log::Error("cannot draw the text '", utf8, "': ", TTF_GetError());
    return false;
  }
  SDL_LockSurface(s);
  // Unlike a single glyph, a line keeps the whole surface, empty margins included, so its bottom
  // is the font's descent and not the lowest ink.
  CopyAlpha(*s, 0, 0, s->w, s->h, out);
  out.bottom = TTF_FontDescent(impl_->face);
  SDL_UnlockSurface(s);
  SDL_FreeSurface(s);
  return true;
}

}  // namespace engine
