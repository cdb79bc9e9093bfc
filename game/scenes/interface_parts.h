#pragma once

// The building blocks of the first scene's canvas. Each makes one element under `parent`, with
// its components set up before they wake (the object is made inactive, then switched on).
#include <string>

#include "engine/core/scene_object.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/render/sprite.h"
#include "engine/ui/text_layout.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
class TranslucentImage;
}  // namespace engine

struct InterfaceStyle;
struct PanelStyle;
struct Wording;
class UIPanel;

namespace interface_parts {

// Where an element sits in its parent: its centre at `anchor` (0 to 1 across and up the
// parent), moved by `offset`, and `size` canvas units large. A zero size along an axis with
// `stretch` set fills the parent along it instead, less `inset` on each side.
struct Box {
  engine::Vector2 anchor{0.5f, 0.5f};
  engine::Vector2 size{0.0f, 0.0f};
  engine::Vector2 offset{0.0f, 0.0f};
  bool stretchX = false;
  bool stretchY = false;
  float inset = 0.0f;
};

inline Box Fill() {
  return {.stretchX = true, .stretchY = true};
}
// A band across the whole width, `height` high, centred at `y`.
inline Box Band(float y, float height, float inset = 0.0f) {
  return {.anchor = {0.5f, y}, .size = {0.0f, height}, .stretchX = true, .inset = inset};
}
inline Box At(float x, float y, engine::Vector2 size, engine::Vector2 offset = {0.0f, 0.0f}) {
  return {.anchor = {x, y}, .size = size, .offset = offset};
}
// A square of `size` in the top left corner, clear of both edges by `margin`.
inline Box TopLeft(float size, float margin) {
  const float centre = margin + size / 2.0f;
  return At(0.0f, 1.0f, {size, size}, {centre, -centre});
}

void Place(engine::RectTransform& rect, const Box& box);
// Places `object` at `portrait` on an upright screen and at `landscape` on a wide one.
void PlaceByShape(engine::SceneObject& object, const Box& portrait, const Box& landscape);

// An element with nothing to draw: a group of other elements.
engine::SceneObject& Group(const std::string& name, engine::SceneObject& parent, const Box& box);
// A screen that fills the canvas and slides as `style` says.
UIPanel& Screen(const std::string& name, engine::SceneObject& parent, const PanelStyle& style);
// A flat, rounded rectangle of colour (no sprite) or a picture. Pictures take no taps.
engine::Image& Picture(const std::string& name, engine::SceneObject& parent, const Box& box,
                       engine::Color color, const engine::Sprite* sprite = nullptr);
// A rounded card of colour that casts the style's soft shadow on what lies behind it.
engine::Image& Card(const std::string& name, engine::SceneObject& parent, const Box& box,
                    engine::Color color, const InterfaceStyle& style);
// Gives `card` the style's soft shadow.
void CastShadow(engine::Image& card, const InterfaceStyle& style);
// The frosted background of a screen: it fills it and takes the taps that would fall through.
engine::TranslucentImage& Frosted(const std::string& name, engine::SceneObject& parent,
                                  engine::Color tint);
// A screen over a frosted background of the style's backdrop. Its elements go in `object()`, a
// frame that keeps them laid out on at least the style's screen fit size (engine::FitFrame).
struct FrostedScreen {
  UIPanel& panel;
  engine::TranslucentImage& background;
  engine::SceneObject& frame;
  engine::SceneObject& object() const { return frame; }
  // Lays the screen out on at least `height` canvas units (the style's fit height by default).
  void FitHeight(float height) const;
  // On a screen wider than tall, for a screen arranged differently there: laid out on at least
  // `size`.
  void FitWide(engine::Vector2 size) const;
  // For a screen whose elements keep to one card across it: laid out on at least the card's
  // `height` and half a margin above and below, and no wider than a phone, so on a wide window the
  // card keeps the shape it has on a phone.
  void FitCard(float height, const InterfaceStyle& style) const;
};
FrostedScreen Frosted(const std::string& name, engine::SceneObject& parent, const PanelStyle& slide,
                      const InterfaceStyle& style);

struct TextLook {
  int size = 56;
  engine::Color color;
  engine::HorizontalAlignment horizontal = engine::HorizontalAlignment::Center;
  engine::VerticalAlignment vertical = engine::VerticalAlignment::Middle;
};
inline TextLook Look(int size, engine::Color color) {
  return {.size = size, .color = color};
}
// A text that shrinks to fit its box (down to half its size) rather than overflow it.
engine::Text& Label(const std::string& name, engine::SceneObject& parent, const Box& box,
                    const std::string& text, const TextLook& look);
// The builders below that take a Wording (a label of the style) mark its text with the label's
// key, so a change of language says it again.
engine::Text& Label(const std::string& name, engine::SceneObject& parent, const Box& box,
                    const Wording& text, const TextLook& look);

// A rounded button of colour `color` with a soft shadow and the style's pressed and disabled
// looks, with a centred label (when `text` is not empty).
engine::Button& TextButton(const std::string& name, engine::SceneObject& parent, const Box& box,
                           engine::Color color, const std::string& text,
                           const InterfaceStyle& style);
engine::Button& TextButton(const std::string& name, engine::SceneObject& parent, const Box& box,
                           engine::Color color, const Wording& text, const InterfaceStyle& style);
// A text button led by a glyph at its left end.
engine::Button& IconTextButton(const std::string& name, engine::SceneObject& parent, const Box& box,
                               engine::Color color, const engine::Sprite* glyph,
                               const Wording& text, const InterfaceStyle& style);
// A button of the style's full width and height, centred across at height `y` of its parent.
engine::Button& WideButton(const std::string& name, engine::SceneObject& parent, float y,
                           engine::Color color, const Wording& text, const InterfaceStyle& style);
// A square button that shows a glyph.
engine::Button& GlyphButton(const std::string& name, engine::SceneObject& parent, const Box& box,
                            engine::Color color, const engine::Sprite* glyph,
                            const InterfaceStyle& style);

}  // namespace interface_parts
