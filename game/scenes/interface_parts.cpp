#include "game/scenes/interface_parts.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/fit_frame.h"
#include "engine/ui/image.h"
#include "engine/ui/orientation_placement.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/translucent_image.h"
#include "game/ui/interface_style.h"
#include "game/ui/ui_panel.h"
#include "game/ui/worded_text.h"

using engine::SceneObject;

namespace interface_parts {

namespace {

SceneObject& Element(const std::string& name, SceneObject& parent, const Box& box) {
  SceneObject& object = engine::CreateObject(name, &parent.transform());
  object.SetActive(false);
  Place(object.AddComponent<engine::RectTransform>(), box);
  return object;
}

UIPanel::Direction Opposite(UIPanel::Direction d) {
  switch (d) {
    case UIPanel::Direction::Up:
      return UIPanel::Direction::Down;
    case UIPanel::Direction::Down:
      return UIPanel::Direction::Up;
    case UIPanel::Direction::Left:
      return UIPanel::Direction::Right;
    case UIPanel::Direction::Right:
      return UIPanel::Direction::Left;
  }
  return UIPanel::Direction::Up;
}

// A button's label fills its face less a margin: a little above and below, and at the ends as
// much as the rounded corners take, so the longest label still leaves the face showing round it.
void ButtonLabel(SceneObject& face, const Wording& text, const InterfaceStyle& style) {
  engine::Text& label =
      Label("Label", face, Fill(), text,
            {.size = style.sizes.buttonFontSize, .color = style.colors.buttonText});
  const float ends = std::max(12.0f, style.sizes.cornerRadius);
  label.GetComponent<engine::RectTransform>()->SetSizeDelta({-2.0f * ends, -2.0f * 12.0f});
}

}  // namespace

void Place(engine::RectTransform& rect, const Box& box) {
  const engine::Vector2 min{box.stretchX ? 0.0f : box.anchor.x, box.stretchY ? 0.0f : box.anchor.y};
  const engine::Vector2 max{box.stretchX ? 1.0f : box.anchor.x, box.stretchY ? 1.0f : box.anchor.y};
  rect.SetAnchors(min, max);
  rect.SetPivot({0.5f, 0.5f});
  rect.SetSizeDelta({box.stretchX ? -2.0f * box.inset : box.size.x,
                     box.stretchY ? -2.0f * box.inset : box.size.y});
  rect.SetAnchoredPosition(box.offset);
}

void PlaceByShape(SceneObject& object, const Box& portrait, const Box& landscape) {
  engine::RectTransform& rect = *object.GetComponent<engine::RectTransform>();
  auto& shaped = object.AddComponent<engine::OrientationPlacement>();
  Place(rect, portrait);
  shaped.portrait = engine::Placement::Of(rect);
  Place(rect, landscape);
  shaped.landscape = engine::Placement::Of(rect);
  shaped.Apply();
}

SceneObject& Group(const std::string& name, SceneObject& parent, const Box& box) {
  SceneObject& object = Element(name, parent, box);
  object.SetActive(true);
  return object;
}

UIPanel& Screen(const std::string& name, SceneObject& parent, const PanelStyle& style) {
  SceneObject& object = Element(name, parent, Fill());
  auto& panel = object.AddComponent<UIPanel>();
  panel.showMovementDirection = {style.from, Opposite(style.from)};
  panel.hideDirection = style.hideTo;
  panel.transitionTime = style.transitionTime;
  panel.easingCurve = style.ease;
  object.SetActive(true);
  return panel;
}

engine::Image& Picture(const std::string& name, SceneObject& parent, const Box& box,
                       engine::Color color, const engine::Sprite* sprite) {
  SceneObject& object = Element(name, parent, box);
  auto& image = object.AddComponent<engine::Image>();
  image.color = color;
  image.sprite = sprite;
  // A picture, given now or later, shows in its own proportions; a box without one is a flat
  // rectangle of its colour.
  image.preserveAspect = true;
  image.raycastTarget = false;
  object.SetActive(true);
  return image;
}

void CastShadow(engine::Image& card, const InterfaceStyle& style) {
  card.shadowColor = style.colors.shadow;
  card.shadowOffset = {0.0f, -style.sizes.shadowDrop};
  card.shadowSoftness = style.sizes.shadowSoftness;
}

engine::Image& Card(const std::string& name, SceneObject& parent, const Box& box,
                    engine::Color color, const InterfaceStyle& style) {
  engine::Image& card = Picture(name, parent, box, color);
  card.cornerRadius = style.sizes.cornerRadius;
  CastShadow(card, style);
  return card;
}

engine::TranslucentImage& Frosted(const std::string& name, SceneObject& parent,
                                  engine::Color tint) {
  SceneObject& object = Element(name, parent, Fill());
  auto& image = object.AddComponent<engine::TranslucentImage>();
  image.color = tint;
  object.SetActive(true);
  return image;
}

void FrostedScreen::FitHeight(float height) const {
  if (auto* fit = frame.GetComponent<engine::FitFrame>()) {
    fit->minSize.y = height;
    fit->Fit();
  }
}

void FrostedScreen::FitWide(engine::Vector2 size) const {
  if (auto* fit = frame.GetComponent<engine::FitFrame>()) {
    fit->wideMinSize = size;
    fit->Fit();
  }
}

void FrostedScreen::FitCard(float height, const InterfaceStyle& style) const {
  const float framed = height + style.sizes.margin;
  // A phone's width: 360 dp.
  if (auto* fit = frame.GetComponent<engine::FitFrame>())
    fit->maxWidth = 360.0f * style.sizes.unitsPerDp;
  FitHeight(framed);
}

FrostedScreen Frosted(const std::string& name, SceneObject& parent, const PanelStyle& slide,
                      const InterfaceStyle& style) {
  UIPanel& panel = Screen(name, parent, slide);
  engine::TranslucentImage& background =
      Frosted("Background", panel.sceneObject(), style.colors.backdrop);
  SceneObject& frame = Element("Frame", panel.sceneObject(), Fill());
  auto& fit = frame.AddComponent<engine::FitFrame>();
  fit.minSize = {style.sizes.screenFitWidth, style.sizes.screenFitHeight};
  fit.maxAspect = style.sizes.screenMaxAspect;
  frame.SetActive(true);
  return {panel, background, frame};
}

engine::Text& Label(const std::string& name, SceneObject& parent, const Box& box,
                    const std::string& text, const TextLook& look) {
  SceneObject& object = Element(name, parent, box);
  auto& label = object.AddComponent<engine::Text>();
  label.color = look.color;
  label.SetText(text);
  label.SetAlignment(look.horizontal, look.vertical);
  label.SetBestFit(std::max(8, look.size / 2), look.size);
  object.SetActive(true);
  return label;
}

engine::Text& Label(const std::string& name, SceneObject& parent, const Box& box,
                    const Wording& text, const TextLook& look) {
  engine::Text& label = Label(name, parent, box, text.text, look);
  if (text.key) label.sceneObject().AddComponent<WordedText>().key = text.key;
  return label;
}

engine::Button& TextButton(const std::string& name, SceneObject& parent, const Box& box,
                           engine::Color color, const Wording& text, const InterfaceStyle& style) {
  engine::Button& button = TextButton(name, parent, box, color, "", style);
  ButtonLabel(button.sceneObject(), text, style);
  return button;
}

engine::Button& TextButton(const std::string& name, SceneObject& parent, const Box& box,
                           engine::Color color, const std::string& text,
                           const InterfaceStyle& style) {
  SceneObject& object = Element(name, parent, box);
  auto& face = object.AddComponent<engine::Image>();
  face.color = color;
  face.cornerRadius = style.sizes.cornerRadius;
  CastShadow(face, style);
  auto& button = object.AddComponent<engine::Button>();
  button.pressedColor = style.buttons.pressedTint;
  button.disabledColor = style.buttons.disabledTint;
  button.pressedScale = style.buttons.pressedScale;
  button.pressDuration = style.buttons.pressSeconds;
  object.SetActive(true);
  if (!text.empty()) ButtonLabel(object, Wording{nullptr, text}, style);
  return button;
}

engine::Button& IconTextButton(const std::string& name, SceneObject& parent, const Box& box,
                               engine::Color color, const engine::Sprite* glyph,
                               const Wording& text, const InterfaceStyle& style) {
  engine::Button& button = TextButton(name, parent, box, color, "", style);
  SceneObject& face = button.sceneObject();
  // The glyph leads, in a square at the left end; the label takes the rest.
  const float icon = box.size.y * 0.42f;
  const float lead = box.size.y * 0.62f;
  Picture("Glyph", face, At(0.0f, 0.5f, {icon, icon}, {lead * 0.75f, 0.0f}), engine::colors::white,
          glyph);
  SceneObject& rest = Group("Rest", face, Fill());
  if (auto* r = rest.GetComponent<engine::RectTransform>()) {
    r->SetSizeDelta({-lead * 1.1f, 0.0f});
    r->SetAnchoredPosition({lead * 0.45f, 0.0f});
  }
  ButtonLabel(rest, text, style);
  return button;
}

engine::Button& WideButton(const std::string& name, SceneObject& parent, float y,
                           engine::Color color, const Wording& text, const InterfaceStyle& style) {
  return TextButton(name, parent, At(0.5f, y, {style.sizes.buttonWidth, style.sizes.buttonHeight}),
                    color, text, style);
}

engine::Button& GlyphButton(const std::string& name, SceneObject& parent, const Box& box,
                            engine::Color color, const engine::Sprite* glyph,
                            const InterfaceStyle& style) {
  engine::Button& button = TextButton(name, parent, box, color, "", style);
  const float inner = std::min(box.size.x, box.size.y) * 0.6f;
  Picture("Glyph", button.sceneObject(), At(0.5f, 0.5f, {inner, inner}), engine::colors::white,
          glyph);
  return button;
}

}  // namespace interface_parts
