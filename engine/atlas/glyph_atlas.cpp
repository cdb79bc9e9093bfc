#include "engine/atlas/glyph_atlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/atlas/raster_face.h"
#include "engine/ui/font.h"

namespace engine {

namespace {

constexpr int kPadding = 2;

float SaneScale(float scale) {
  return std::isfinite(scale) && scale > 0.0f ? scale : 1.0f;
}

}  // namespace

GlyphAtlas::GlyphAtlas(float scale, int pageSize)
    : scale_(SaneScale(scale)), pages_(pageSize, 1, kPadding) {}

GlyphAtlas::~GlyphAtlas() = default;

void GlyphAtlas::Regenerate(float scale) {
  scale_ = SaneScale(scale);
  faces_.clear();
  lastFace_ = nullptr;
  runCount_ = 0;
  pages_.Clear();
}

int GlyphAtlas::PixelSizeFor(int fontSize) const {
  const float pixels = std::round(static_cast<float>(std::max(fontSize, 1)) * scale_);
  return static_cast<int>(std::clamp(pixels, 1.0f, static_cast<float>(kMaxPixelSize)));
}

std::size_t GlyphAtlas::glyphCount() const {
  std::size_t n = 0;
  for (const auto& f : faces_) n += f->glyphs.size();
  return n;
}

GlyphAtlas::Face& GlyphAtlas::FaceOf(const Font& font, int fontSize) {
  if (lastFace_ && lastFace_->font == &font && lastFace_->fontSize == fontSize) return *lastFace_;
  for (const auto& f : faces_) {
    if (f->font == &font && f->fontSize == fontSize) return *(lastFace_ = f.get());
  }
  auto face = std::make_unique<Face>();
  face->font = &font;
  face->fontSize = fontSize;
  face->pixelSize = PixelSizeFor(fontSize);
  // A face that did not open logs once and draws nothing; other sizes of the same file do not
  // try again.
  const bool failedBefore = std::any_of(faces_.begin(), faces_.end(), [&](const auto& f) {
    return f->font == &font && !f->raster->valid();
  });
  face->raster = std::make_unique<RasterFace>(failedBefore ? std::string() : font.path(),
                                              face->pixelSize, true);
  lastFace_ = faces_.emplace_back(std::move(face)).get();
  return *lastFace_;
}

const GlyphAtlas::Glyph& GlyphAtlas::Add(Face& face, std::uint32_t codepoint) {
  Glyph& g = face.glyphs[codepoint];
  const float unit = static_cast<float>(face.fontSize) / static_cast<float>(face.pixelSize);
  g.advance = static_cast<float>(face.raster->Advance(codepoint)) * unit;
  Coverage c;
  if (!face.raster->RenderGlyph(codepoint, c) || c.empty()) return g;
  const AtlasPlace place = pages_.Reserve(c.width, c.height);
  if (place.page < 0) return g;
  AtlasPage& page = pages_.page(place.page);
  for (int y = 0; y < c.height; ++y) {
    std::memcpy(page.Row(place.pixels.y + y) + place.pixels.x,
                c.alpha.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(c.width),
                static_cast<std::size_t>(c.width));
  }
  pages_.Touch(place.page);
  g.page = place.page;
  g.pixels = place.pixels;
  g.uv = page.UV(place.pixels);
  g.size = Vector2{static_cast<float>(c.width), static_cast<float>(c.height)} * unit;
  g.bearing = Vector2{static_cast<float>(c.left), static_cast<float>(c.bottom)} * unit;
  return g;
}

const GlyphAtlas::Glyph& GlyphAtlas::GlyphOf(const Font& font, int fontSize,
                                             std::uint32_t codepoint) {
  Face& face = FaceOf(font, fontSize);
  const auto it = face.glyphs.find(codepoint);
  return it != face.glyphs.end() ? it->second : Add(face, codepoint);
}

void GlyphAtlas::DropOldRuns() {
  // Runs not asked for in the last half of the limit go; those of the current frames stay.
  const std::uint64_t oldest = clock_ > kMaxRuns / 2 ? clock_ - kMaxRuns / 2 : 0;
  for (const auto& f : faces_) {
    std::erase_if(f->runs, [&](const auto& entry) { return entry.second.lastUse < oldest; });
  }
  runCount_ = 0;
  for (const auto& f : faces_) runCount_ += f->runs.size();
}

const GlyphAtlas::Run& GlyphAtlas::RunOf(const Font& font, int fontSize, std::string_view utf8) {
  Face& face = FaceOf(font, fontSize);
  ++clock_;
  if (const auto it = face.runs.find(utf8); it != face.runs.end()) {
    it->second.lastUse = clock_;
    return it->second;
  }
  if (runCount_ >= kMaxRuns) DropOldRuns();

  Run& run = face.runs[std::string(utf8)];
  ++runCount_;
  run.lastUse = clock_;
  const float unit = static_cast<float>(face.fontSize) / static_cast<float>(face.pixelSize);
  const RasterFace& raster = *face.raster;
  // Pens come from the layout's own measure, unhinted at the text's size: whole raster pixels
  // at a small size round each advance and space differently, and the words of a line would
  // sit unevenly apart. A font that cannot be opened is left to the raster face, which says so.
  const auto width = [&](std::string_view part) {
    return raster.valid() && font.valid() ? font.Width(part, fontSize)
                                          : static_cast<float>(raster.LineWidth(part)) * unit;
  };
  // Each glyph ends where the line up to and including it ends, so its pen is that end less its
  // own advance: the kerning before it comes out as in the whole line (the line before it alone
  // would leave the kerning out). The first pen is moved right by as much as its glyph reaches
  // left of it, as the library does to keep it inside the box.
  std::size_t i = 0;
  while (i < utf8.size()) {
    const std::size_t start = i;
    const std::uint32_t cp = NextCodepoint(utf8, i);
    const Glyph& g = GlyphOf(font, fontSize, cp);
    if (g.page < 0) continue;
    const float pen = start == 0 ? std::max(0.0f, -g.bearing.x)
                                 : width(utf8.substr(0, i)) - width(utf8.substr(start, i - start));
    run.glyphs.push_back({&g, pen});
  }
  run.width = width(utf8);
  return run;
}

}  // namespace engine
