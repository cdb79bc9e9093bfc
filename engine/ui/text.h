#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/ui/text_layout.h"

namespace engine {

class Font;
class TextSizeGroup;

// A string set in its element's rectangle, on an object with a RectTransform; the renderer
// draws its lines.
//
// The box is the element's own size (RectTransform::size(), before scale: a scaled element
// scales its text with it), in canvas units like the font size. How the string is broken,
// sized and placed is told in text_layout.h: wrapping at spaces, explicit '\n', best fit
// between a minimum and a maximum size, horizontal and vertical alignment.
//
// The layout is worked out when it is first read and kept: only a change of the string, of a
// setting, of the font or of the box's size lays it out again, so reading it every frame costs
// a comparison. Without a RectTransform the box is empty and nothing fits.
class Text : public Component {
 public:
  Text() = default;
  explicit Text(std::string_view text) : text_(text) {}
  // Copies the string and settings; the copy lays itself out when first read.
  Text(const Text& other);

  // Only drawing reads the colour; its alpha fades the text.
  Color color{0.0f, 0.0f, 0.0f, 1.0f};
  float alpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }

  const std::string& text() const { return text_; }
  void SetText(std::string_view text);
  // The font it is set in: DefaultFont() unless another was given.
  const Font& font() const;
  // An asset that outlives the text; null goes back to the default.
  void SetFont(const Font* font);

  const TextSettings& settings() const { return settings_; }
  void SetSettings(const TextSettings& settings);
  void SetFontSize(int size);
  void SetAlignment(HorizontalAlignment horizontal, VerticalAlignment vertical);
  void SetWrap(bool wrap);
  // Best fit between the two sizes; SetFontSize leaves it on.
  void SetBestFit(int minSize, int maxSize);
  void ClearBestFit();

  // The canvas's text scale (Canvas::SetTextScale), taken when the text wakes under one. The
  // font size and best fit's largest size are multiplied by it; best fit's smallest stays, so
  // a text that fits its box at the sizes it asks for still fits, shrinking where it must.
  float scale() const { return scale_; }
  void SetScale(float scale);

  // The size it fits at on its own, before a TextSizeGroup above it (found as it wakes) sets
  // it at the group's smaller size.
  int fittedSize() const;

  // The laid-out text, in the element's own units from its lower-left corner.
  const TextLayout& layout() const;
  std::span<const TextLine> lines() const { return layout().lines; }
  int usedFontSize() const { return layout().fontSize; }
  float lineHeight() const { return layout().lineHeight; }
  float totalHeight() const { return layout().height; }
  bool fits() const { return layout().fits; }

  // How many times any text has been laid out: tests and benchmarks check that a frame where
  // nothing changed lays out nothing.
  static std::uint64_t layoutCount() { return layoutCount_; }

 protected:
  void Awake() override;

 private:
  void Change() { dirty_ = true; }
  // Lays the text out on its own when its string, settings or box changed.
  void LayOutAlone() const;

  std::string text_;
  const Font* font_ = nullptr;
  TextSettings settings_;
  float scale_ = 1.0f;
  Ref<TextSizeGroup> group_;

  mutable bool dirty_ = true;
  mutable Vector2 laidOutBox_{0.0f, 0.0f};
  mutable int fittedSize_ = 0;
  mutable TextLayout layout_;
  static inline std::uint64_t layoutCount_ = 0;
};

}  // namespace engine
