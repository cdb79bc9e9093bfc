/*
 * Keeps a string with its settings and turns them into placed lines only when a getter asks.
 * Setters that alter something mark the layout dirty; a read first lays the text out on its own,
 * then repeats the work at a smaller size if the group above asks for one. Both passes write the
 * same cached layout, so the size the text fits at alone is stored separately.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_size_group.h"

namespace engine {

// The group is not copied: the copy looks for its own when it wakes.
Text::Text(const Text& other)
    : Component(other),
      color(other.color),
      text_(other.text_),
      font_(other.font_),
      settings_(other.settings_),
      scale_(other.scale_) {}

void Text::Awake() {
  if (const Canvas* canvas = sceneObject().GetComponentInParent<Canvas>()) {
    SetScale(canvas->textScale());
  }
  group_ = sceneObject().GetComponentInParent<TextSizeGroup>();
  if (TextSizeGroup* group = group_.get()) group->Join(*this);
}

void Text::SetScale(float scale) {
  // Written as a negation so that NaN, like zero and negative scales, falls back to 1.
  if (!(scale > 0.0f)) scale = 1.0f;
  if (scale == scale_) return;
  scale_ = scale;
  Change();
}

void Text::SetText(std::string_view text) {
  if (text == text_) return;
  text_.assign(text);
  Change();
}

const Font& Text::font() const {
  return font_ ? *font_ : DefaultFont();
}

void Text::SetFont(const Font* font) {
  if (font == font_) return;
  font_ = font;
  Change();
}

void Text::SetSettings(const TextSettings& settings) {
  if (settings == settings_) return;
  settings_ = settings;
  Change();
}

void Text::SetFontSize(int size) {
  TextSettings s = settings_;
  s.fontSize = size;
  SetSettings(s);
}

void Text::SetAlignment(HorizontalAlignment horizontal, VerticalAlignment vertical) {
  TextSettings s = settings_;
  s.horizontal = horizontal;
  s.vertical = vertical;
  SetSettings(s);
}

void Text::SetWrap(bool wrap) {
  TextSettings s = settings_;
  s.wrap = wrap;
  SetSettings(s);
}

void Text::SetBestFit(int minSize, int maxSize) {
  TextSettings s = settings_;
  s.bestFit = true;
  s.minSize = minSize;
  s.maxSize = maxSize;
  SetSettings(s);
}

void Text::ClearBestFit() {
  TextSettings s = settings_;
  s.bestFit = false;
  SetSettings(s);
}

void Text::LayOutAlone() const {
  const RectTransform* rect = GetComponent<RectTransform>();
  const Vector2 box = rect ? rect->size() : Vector2{0.0f, 0.0f};
  // Resizing the rectangle does not set dirty_, so the box is compared on every read.
  if (!dirty_ && box == laidOutBox_) return;
  ++layoutCount_;
  TextSettings scaled = settings_;
  if (scale_ != 1.0f) {
    auto times = [this](int size) {
      return static_cast<int>(std::lround(static_cast<float>(size) * scale_));
    };
    scaled.fontSize = times(settings_.fontSize);
    // Keeps the range from inverting: at scale 0.5 a range of 30 to 40 would get a maximum of 20,
    // so it is raised to 30.
    scaled.maxSize = std::max(times(settings_.maxSize), settings_.minSize);
  }
  LayOutText(font(), text_, scaled, box, layout_);
  fittedSize_ = layout_.fontSize;
  laidOutBox_ = box;
  dirty_ = false;
}

int Text::fittedSize() const {
  LayOutAlone();
  return fittedSize_;
}

const TextLayout& Text::layout() const {
  LayOutAlone();
  const TextSizeGroup* group = group_.get();
  const int shared = group ? group->SharedSize() : 0;
  // The group can only shrink the text: fitted at 40 with a shared 32 it is set at 32, with a
  // shared 50 it stays at 40, as it does when the shared size is 0.
  const int size = shared > 0 ? std::min(shared, fittedSize_) : fittedSize_;
  if (size != layout_.fontSize) {
    // Smaller type never needs more lines, so the text still fits at the group's size.
    ++layoutCount_;
    // Starts from the unscaled settings because size already includes the scale.
    TextSettings fixed = settings_;
    fixed.bestFit = false;
    fixed.fontSize = size;
    LayOutText(font(), text_, fixed, laidOutBox_, layout_);
  }
  return layout_;
}

}  // namespace engine
