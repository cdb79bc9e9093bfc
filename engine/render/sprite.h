#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>

#include "engine/math/color.h"
#include "engine/render/pixels.h"

namespace engine {

// A glyph of an icon font on a rounded tile of colour.
struct IconImage {
  std::string font;  // a font file
  std::uint32_t codepoint = 0;
  Color foreground;
  Color background;
};

// A line of text set in a font.
struct TextImage {
  std::string text;
  std::string font;
  Color color;
  Color background{0.0f, 0.0f, 0.0f, 0.0f};
};

// A soft round spot, drawn rather than read: `centre` in the middle, blending to `edge` from
// `fadeFrom` (a fraction of the half-width, 0..1) out to the rim and staying `edge` beyond it,
// so a spot with a clear edge is a soft shadow and one with a clear centre darkens the corners.
// On a sprite that is not square the spot is stretched to an ellipse.
struct RadialImage {
  Color centre;
  Color edge{0.0f, 0.0f, 0.0f, 0.0f};
  float fadeFrom = 0.0f;
};

// A picture stored in a file.
struct FileImage {
  std::string path;
};

// A picture made while the game runs, such as a render of a model: premultiplied RGBA, rows from
// the top. Shared, so the sprite that holds it is cheap to make from a picture already drawn.
struct PixelImage {
  std::shared_ptr<const Pixels> pixels;
};

// A picture asset. Sprites live in the content store for the whole run, and two sprites are the
// same picture exactly when they are the same object: compare their addresses, never their
// contents. A sprite only says how its image is made; the renderer turns it into a texture.
class Sprite {
 public:
  using Image = std::variant<IconImage, TextImage, RadialImage, FileImage, PixelImage>;

  Sprite(std::string name, Image image, float aspect = 1.0f)
      : name_(std::move(name)), image_(std::move(image)), aspect_(aspect) {}
  // Identity is the point of a sprite: no copies, no moves.
  Sprite(const Sprite&) = delete;
  Sprite& operator=(const Sprite&) = delete;

  const std::string& name() const { return name_; }
  const Image& image() const { return image_; }
  // Width over height.
  float aspect() const { return aspect_; }

 private:
  std::string name_;
  Image image_;
  float aspect_;
};

}  // namespace engine
