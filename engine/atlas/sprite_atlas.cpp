/*
 * Draws each sprite once into premultiplied RGBA pages and remembers by the sprite's address where
 * it went. Lookup is the way in: it answers from regions_, or hands the sprite's image to the one
 * method for its type and stores the result. Icons, text and radial spots are composed as floats
 * in a Picture and written out by Store, while ready pixels go straight into the page's rows. Both
 * ways reserve a place first, write the rows, then touch the page. Icons and text share the open
 * font faces, whose size is set anew at each use.
 */
#include "engine/atlas/sprite_atlas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <tuple>
#include <variant>
#include <vector>

#include "engine/atlas/raster_face.h"
#include "engine/core/log.h"
#include "engine/render/sprite.h"
#include "engine/ui/font.h"

namespace engine {

namespace {

// DrawText takes this off both sides of the largest page, so it must stay the padding that pages_
// is built with.
constexpr int kPadding = 2;
constexpr float kCornerShare = 0.18f;  // of the tile's shorter side
constexpr float kGlyphShare = 0.64f;   // of the tile's shorter side, for the glyph's ink
constexpr std::size_t kMaxOpenFaces = 16;

float Clamp01(float v) {
  // std::clamp passes NaN through, so values that are not finite become 0 first; that includes
  // positive infinity.
  return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

// A colour with its alpha, premultiplied, channels 0..1.
struct Premultiplied {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;
};

Premultiplied Premultiply(Color c) {
  // Clamping before multiplying keeps every colour channel at or below alpha. Example: (1, 0.5, 0)
  // at alpha 0.5 gives (0.5, 0.25, 0, 0.5).
  const float a = Clamp01(c.a);
  return {Clamp01(c.r) * a, Clamp01(c.g) * a, Clamp01(c.b) * a, a};
}

// `top` with coverage over `under`.
Premultiplied Over(Premultiplied top, float coverage, Premultiplied under) {
  // Both colours are premultiplied, so coverage scales all four channels of `top` alike. An opaque
  // `top` at coverage 0.25 keeps 0.75 of `under`.
  const float keep = 1.0f - top.a * coverage;
  return {top.r * coverage + under.r * keep, top.g * coverage + under.g * keep,
          top.b * coverage + under.b * keep, top.a * coverage + under.a * keep};
}

std::uint8_t Byte(float v) {
  // Adding a half before the cast rounds to the nearest step: 0.5 becomes 127.5, then 128. The
  // clamp keeps the cast within a byte.
  return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// How much of the pixel at (x, y) a rectangle of w x h with corners of radius r covers.
float RoundedCoverage(int x, int y, int w, int h, float r) {
  // The pixel's centre, measured from the rectangle's centre; abs below then folds all four
  // corners into one.
  const float px = static_cast<float>(x) + 0.5f - static_cast<float>(w) * 0.5f;
  const float py = static_cast<float>(y) + 0.5f - static_cast<float>(h) * 0.5f;
  // How far the point lies beyond the inner rectangle that remains when r is taken off every side;
  // negative means within it on that axis.
  const float qx = std::abs(px) - (static_cast<float>(w) * 0.5f - r);
  const float qy = std::abs(py) - (static_cast<float>(h) * 0.5f - r);
  const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  // Signed distance to the rounded outline, negative inside, turned into a one-pixel ramp that is
  // 0.5 on the outline. For 128 x 128 with r = 23.04, pixel (0, 64) has distance -0.5 and coverage
  // 1, while the corner pixel (0, 0) has about 8.8 and coverage 0.
  const float distance = outside + std::min(std::max(qx, qy), 0.0f) - r;
  return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

// A picture being made: premultiplied RGBA, rows top first.
struct Picture {
  int width;
  int height;
  std::vector<Premultiplied> pixels;

  // Every pixel starts as transparent black, so whatever is not painted stays empty. The sides are
  // widened before multiplying, so the product is not formed in int.
  Picture(int w, int h)
      : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) {}
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
           static_cast<std::size_t>(x);
  }
  Premultiplied& at(int x, int y) { return pixels[Index(x, y)]; }
  const Premultiplied& at(int x, int y) const { return pixels[Index(x, y)]; }
  // Coverage in `colour` with its top-left corner at (x0, y0), clipped to the picture.
  void Paint(const Coverage& c, int x0, int y0, Premultiplied colour) {
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        const int tx = x0 + x;
        const int ty = y0 + y;
        // A bitmap larger than the picture comes with a negative corner when centred, and loses
        // its overhang here.
        if (tx < 0 || ty < 0 || tx >= width || ty >= height) continue;
        const std::uint8_t a =
            c.alpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(c.width) +
                    static_cast<std::size_t>(x)];
        if (a) at(tx, ty) = Over(colour, static_cast<float>(a) / 255.0f, at(tx, ty));
      }
    }
  }
};

// A sprite's aspect (width over height) within reason.
float CellAspect(float aspect) {
  // Zero, negative and non-finite aspects count as square; the limits 1:8 and 8:1 keep the shorter
  // side from vanishing.
  return std::isfinite(aspect) && aspect > 0.0f ? std::clamp(aspect, 0.125f, 8.0f) : 1.0f;
}

// The cell of a picture with the longer side `longer` at `aspect`.
std::pair<int, int> CellOf(float aspect, int longer) {
  const float a = CellAspect(aspect);
  const float l = static_cast<float>(longer);
  // The longer side stays exact and the other is rounded: 128 at aspect 2 gives 128 x 64, at 0.5
  // it gives 64 x 128. The floor of 1 matters for a tiny `longer`, where rounding could reach 0.
  if (a >= 1.0f) return {longer, std::max(1, static_cast<int>(std::lround(l / a)))};
  return {std::max(1, static_cast<int>(std::lround(l * a))), longer};
}

std::string CodepointName(std::uint32_t cp) {
  char buffer[16];
  // At least four hex digits, so 0x41 reads U+0041; the longest 32-bit value takes ten characters
  // and fits the buffer.
  std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(cp));
  return buffer;
}

// Puts the picture into a page.
SpriteAtlas::Region Store(AtlasPages& pages, const Sprite& sprite, const Picture& picture) {
  const AtlasPlace place = pages.Reserve(picture.width, picture.height);
  if (place.page < 0) {
    Log::Error("the picture of the sprite '", sprite.name(), "' (", picture.width, " x ",
               picture.height, " pixels) is larger than an atlas page");
    return {};
  }
  AtlasPage& page = pages.page(place.page);
  for (int y = 0; y < picture.height; ++y) {
    // The place is in pixels and a row is in bytes, four to a pixel, hence the factor on x alone.
    std::uint8_t* row = page.Row(place.pixels.y + y) + place.pixels.x * 4;
    for (int x = 0; x < picture.width; ++x) {
      const Premultiplied& p = picture.at(x, y);
      row[4 * x + 0] = Byte(p.r);
      row[4 * x + 1] = Byte(p.g);
      row[4 * x + 2] = Byte(p.b);
      row[4 * x + 3] = Byte(p.a);
    }
  }
  pages.Touch(place.page);
  return {place.page, place.pixels, page.UV(place.pixels)};
}

}  // namespace

SpriteAtlas::SpriteAtlas(std::filesystem::path contentFolder, SpriteAtlasSettings settings)
    : contentFolder_(std::move(contentFolder)),
      settings_(settings),
      pages_(settings.pageSize, 4, kPadding, settings.largestPage) {}

// Defined here because destroying faces_ needs the complete RasterFace, which the header only
// declares.
SpriteAtlas::~SpriteAtlas() = default;

// Regions point into the pages, so the two are emptied together, and references handed out by
// Lookup end here. Open faces and resolved text font names stay, so a name that fell back to the
// default face keeps that answer.
void SpriteAtlas::Clear() {
  regions_.clear();
  pages_.Clear();
}

// The reference stays good until Clear, since an unordered_map does not move its elements when it
// grows.
const SpriteAtlas::Region& SpriteAtlas::Lookup(const Sprite* sprite) {
  // Null shares this one invalid region and is not entered in regions_, so it does not count in
  // size().
  static const Region kNone;
  if (!sprite) return kNone;
  if (const auto it = regions_.find(sprite); it != regions_.end()) return it->second;
  Region region = std::visit(
      [&](const auto& image) -> Region {
        using T = std::decay_t<decltype(image)>;
        // The branch is chosen at compile time for each type the image can hold. The last branch
        // reads `path`, so a new type without that member will not compile until it gets a branch
        // of its own.
        if constexpr (std::is_same_v<T, IconImage>) {
          return DrawIcon(*sprite, image);
        } else if constexpr (std::is_same_v<T, TextImage>) {
          return DrawText(*sprite, image);
        } else if constexpr (std::is_same_v<T, PixelImage>) {
          return CopyPixels(*sprite, image);
        } else if constexpr (std::is_same_v<T, RadialImage>) {
          return DrawRadial(*sprite, image);
        } else {
          Log::Warning("the sprite '", sprite->name(), "' is a picture file ('", image.path,
                       "'), which is not drawn yet");
          return {};
        }
      },
      sprite->image());
  // A failed drawing is stored as well: its message is not repeated at every lookup, and it is not
  // tried again until Clear.
  return regions_.emplace(sprite, region).first->second;
}

// Faces are kept by path alone, so callers wanting different sizes share one, and the size must be
// set on every call. The reference lasts only until a call with a new path finds the map full.
RasterFace& SpriteAtlas::FaceAt(const std::string& path, int pixelSize) {
  auto it = faces_.find(path);
  if (it == faces_.end()) {
    // No order of use is kept: at the limit all faces are closed, and those needed again are
    // reopened.
    if (faces_.size() >= kMaxOpenFaces) faces_.clear();
    it = faces_.emplace(path, std::make_unique<RasterFace>(path, pixelSize, false)).first;
  }
  it->second->SetPixelSize(pixelSize);
  return *it->second;
}

std::string SpriteAtlas::IconFontPath(const std::string& font) const {
  // With an error code the file tests answer false on failure instead of throwing. The content
  // folder is asked first, so its file wins over one that `font` names by itself.
  std::error_code ec;
  const std::filesystem::path inContent = contentFolder_ / font;
  if (std::filesystem::is_regular_file(inContent, ec)) return inContent.string();
  // A path the content store already joined to its folder.
  if (std::filesystem::is_regular_file(font, ec)) return font;
  return {};
}

std::string SpriteAtlas::TextFontPath(const std::string& font) {
  // The answer is remembered per name, the fallback included, so the warning below comes once for
  // each name.
  if (const auto it = textFonts_.find(font); it != textFonts_.end()) return it->second;
  std::string path = IconFontPath(font);
  if (path.empty()) path = FindSystemFontFile(font);
  if (path.empty()) {
    path = FindTextFontFile();
    Log::Warning("the text font '", font, "' is not installed; pictures of text use '", path, "'");
  }
  textFonts_.emplace(font, path);
  return path;
}

// A missing font gives no picture at all, whereas a missing glyph is logged and the tile is still
// stored with its background.
SpriteAtlas::Region SpriteAtlas::DrawIcon(const Sprite& sprite, const IconImage& icon) {
  const std::string path = IconFontPath(icon.font);
  if (path.empty()) {
    Log::Error("the sprite '", sprite.name(), "' needs the icon font '", icon.font,
               "', which is not in the content folder '", contentFolder_.string(), "'");
    return {};
  }
  const auto [width, height] = CellOf(sprite.aspect(), std::max(settings_.iconPixels, 1));
  Picture picture(width, height);

  const Premultiplied back = Premultiply(icon.background);
  if (back.a > 0.0f) {
    const float radius = kCornerShare * static_cast<float>(std::min(width, height));
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        // Coverage multiplies alpha together with the colour, which keeps the corner pixels
        // premultiplied.
        const float c = RoundedCoverage(x, y, width, height, radius);
        picture.at(x, y) = {back.r * c, back.g * c, back.b * c, back.a * c};
      }
    }
  }

  // Drawn once at a first guess, then at the size that makes its ink fill the glyph's box.
  const float box = kGlyphShare * static_cast<float>(std::min(width, height));
  int size = std::max(1, static_cast<int>(std::lround(box)));
  Coverage glyph;
  RasterFace& face = FaceAt(path, size);
  if (!face.valid()) return {};
  if (!face.RenderGlyph(icon.codepoint, glyph)) {
    Log::Error("the icon font '", path, "' has no glyph ", CodepointName(icon.codepoint),
               " for the sprite '", sprite.name(), "'");
  }
  // An absent or blank glyph has no ink to divide by and leaves the tile as it is.
  if (!glyph.empty()) {
    const float ink = static_cast<float>(std::max(glyph.width, glyph.height));
    // Ink is taken to grow in step with the size. On a 128 x 128 tile the box is 81.92 and the
    // first size 82; ink of 60 pixels gives floor(82 * 81.92 / 60) = 111, at which the ink is
    // about 81. Rounding down keeps it from outgrowing the box, and the upper limit, 512 here,
    // holds back glyphs with very little ink, such as a dot.
    const int fitted =
        std::clamp(static_cast<int>(std::floor(static_cast<float>(size) * box / ink)), 1,
                   4 * std::max(settings_.iconPixels, 1));
    if (fitted != size) {
      size = fitted;
      face.SetPixelSize(size);
      face.RenderGlyph(icon.codepoint, glyph);
    }
    // Centred by the ink's own bitmap; `left` and `bottom` are not used, so the font's bearings do
    // not shift the icon.
    picture.Paint(glyph, (width - glyph.width) / 2, (height - glyph.height) / 2,
                  Premultiply(icon.foreground));
  }

  return Store(pages_, sprite, picture);
}

SpriteAtlas::Region SpriteAtlas::DrawText(const Sprite& sprite, const TextImage& text) {
  const std::string path = TextFontPath(text.font);
  int size = std::max(settings_.textPixels, 1);
  Coverage line;
  // Empty text skips the font and leaves `line` empty; the cell is then about one pixel high and
  // holds just the background.
  if (!text.text.empty()) {
    if (!FaceAt(path, size).RenderLine(text.text, line)) return {};
  }
  // The line centred in a cell of the sprite's aspect, a little room on its sides; a line too
  // long for a page is drawn smaller.
  const float aspect = CellAspect(sprite.aspect());
  const auto cellFor = [&](const Coverage& c) {
    const float margin = 0.1f * static_cast<float>(c.height);
    // The width takes the larger of two needs, so the line fits both ways. At aspect 2, a 200 x 40
    // line needs 208 with margins and gets 208 x 104; a 30 x 40 line needs 80 for its height and
    // gets 80 x 40.
    const float w = std::max(static_cast<float>(c.width) + 2.0f * margin,
                             aspect * static_cast<float>(std::max(c.height, 1)));
    return std::make_pair(std::max(1, static_cast<int>(std::ceil(w))),
                          std::max(1, static_cast<int>(std::ceil(w / aspect))));
  };
  auto [width, height] = cellFor(line);
  const int room = pages_.largestPage() - 2 * kPadding;
  if (width > room || height > room) {
    // Scales the size by how far the longer side overshoots: with room for 2044, a cell of 4088 at
    // size 64 gives 32 - 1 = 31. The extra step down leaves slack for widths that do not shrink
    // exactly with the size. A cell still too large is refused by Store.
    size = std::max(1, size * room / std::max(width, height) - 1);
    FaceAt(path, size).RenderLine(text.text, line);
    std::tie(width, height) = cellFor(line);
  }
  Picture picture(width, height);
  const Premultiplied back = Premultiply(text.background);
  // Fills the whole cell, without the rounded corners of an icon tile.
  if (back.a > 0.0f) std::fill(picture.pixels.begin(), picture.pixels.end(), back);
  picture.Paint(line, (width - line.width) / 2, (height - line.height) / 2,
                Premultiply(text.color));
  return Store(pages_, sprite, picture);
}

SpriteAtlas::Region SpriteAtlas::CopyPixels(const Sprite& sprite, const PixelImage& image) {
  const Pixels* pixels = image.pixels.get();
  // The signs are tested before the casts, where a negative side would turn into a huge number.
  // The exact byte count, 1024 for 16 x 16, keeps the row copies below within the source.
  if (!pixels || pixels->width <= 0 || pixels->height <= 0 ||
      pixels->rgba.size() !=
          static_cast<std::size_t>(pixels->width) * static_cast<std::size_t>(pixels->height) * 4u) {
    Log::Error("the sprite '", sprite.name(), "' holds no picture, or one whose size does not ",
               "match its pixels");
    return {};
  }
  const AtlasPlace place = pages_.Reserve(pixels->width, pixels->height);
  if (place.page < 0) {
    Log::Error("the picture of the sprite '", sprite.name(), "' (", pixels->width, " x ",
               pixels->height, " pixels) is larger than an atlas page");
    return {};
  }
  AtlasPage& page = pages_.page(place.page);
  // Source rows are packed without gaps but page rows are not this wide, so each row is copied on
  // its own.
  const auto row = static_cast<std::size_t>(pixels->width) * 4u;
  for (int y = 0; y < pixels->height; ++y) {
    std::copy_n(
        pixels->rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * row), row,
        page.Row(place.pixels.y + y) + place.pixels.x * 4);
  }
  pages_.Touch(place.page);
  return {place.page, place.pixels, page.UV(place.pixels)};
}

// Distance is measured in half-widths of each axis, so on a tile that is not square the spot is an
// ellipse.
SpriteAtlas::Region SpriteAtlas::DrawRadial(const Sprite& sprite, const RadialImage& spot) {
  const auto [width, height] = CellOf(sprite.aspect(), std::max(settings_.iconPixels, 1));
  Picture picture(width, height);
  const Premultiplied centre = Premultiply(spot.centre);
  const Premultiplied edge = Premultiply(spot.edge);
  // Staying below 1 keeps the divisor 1 - from above zero.
  const float from = std::isfinite(spot.fadeFrom) ? std::clamp(spot.fadeFrom, 0.0f, 0.999f) : 0.0f;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // From the middle, in half-widths along each axis: 1 on the rim.
      const float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(width) * 2.0f - 1.0f;
      const float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(height) * 2.0f - 1.0f;
      // 0 up to `from`, 1 on the rim; the tile's corners lie beyond the rim, at up to about 1.41,
      // and are held at the edge colour. With `from` 0.5, a distance of 0.75 gives 0.5.
      const float t = std::clamp((std::hypot(dx, dy) - from) / (1.0f - from), 0.0f, 1.0f);
      // Flat at both ends: 0.25 becomes about 0.16 and 0.5 stays 0.5.
      const float s = t * t * (3.0f - 2.0f * t);
      picture.at(x, y) = {centre.r + (edge.r - centre.r) * s, centre.g + (edge.g - centre.g) * s,
                          centre.b + (edge.b - centre.b) * s, centre.a + (edge.a - centre.a) * s};
    }
  }
  return Store(pages_, sprite, picture);
}

}  // namespace engine
