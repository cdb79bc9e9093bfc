// The settings, the question before a reset, the pause screen, and the gears that open the
// settings from the main menu and the match.
#include <algorithm>
#include <string>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/text_size_group.h"
#include "engine/ui/translucent_image.h"
#include "game/scenes/interface_parts.h"
#include "game/scenes/interface_screens.h"
#include "game/ui/interface_style.h"
#include "game/ui/pause_menu.h"
#include "game/ui/settings_menu.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_panel.h"

using engine::SceneObject;
using engine::Vector2;
using namespace interface_parts;

namespace interface_screens {

namespace {

// A band across `parent`, `height` high, its top `top` units below the parent's top.
Box FromTop(float top, float height, float inset) {
  return {.anchor = {0.5f, 1.0f},
          .size = {0.0f, height},
          .offset = {0.0f, -top - height / 2.0f},
          .stretchX = true,
          .inset = inset};
}

// The slice `index` of `count` across the parent, `gap` apart.
void Slice(engine::RectTransform& rect, int index, int count, float gap) {
  const float n = static_cast<float>(count);
  const float i = static_cast<float>(index);
  rect.SetAnchors({i / n, 0.0f}, {(i + 1.0f) / n, 1.0f});
  rect.SetSizeDelta({-gap, 0.0f});
  rect.SetAnchoredPosition({0.0f, 0.0f});
}

engine::RectTransform& RectOf(const engine::Component& c) {
  return *c.sceneObject().GetComponent<engine::RectTransform>();
}

// A square glyph button in the top right corner of `parent`, clear of both edges by `margin`.
engine::Button& CornerGear(const std::string& name, SceneObject& parent,
                           const InterfaceStyle& style, const engine::Sprite* glyph, float size,
                           float margin) {
  const float centre = margin + size / 2.0f;
  return GlyphButton(name, parent, At(1.0f, 1.0f, {size, size}, {-centre, -centre}),
                     style.colors.secondaryButton, glyph, style);
}

// A screen on real time: it moves while the match is held.
FrostedScreen RealTimeScreen(const std::string& name, SceneObject& root, const PanelStyle& slide,
                             const InterfaceStyle& style) {
  const FrostedScreen screen = Frosted(name, root, slide, style);
  screen.panel.unscaledTime = true;
  return screen;
}

// A setting's row on the card: the whole row is the button, so a tap on the setting's name
// changes it too, and the name stands at its left.
struct SettingRow {
  engine::Button& button;
  engine::Text& label;
};
SettingRow Row(const std::string& name, SceneObject& card, float top, const Wording& text,
               const InterfaceStyle& style) {
  const auto& s = style.sizes;
  engine::Button& row = TextButton(name, card, FromTop(top, s.settingsRowHeight, s.margin / 2.0f),
                                   style.colors.card, "", style);
  row.GetComponent<engine::Image>()->shadowColor = {0.0f, 0.0f, 0.0f, 0.0f};
  engine::Text& label = Label("Label", row.sceneObject(), Fill(), text,
                              {.size = s.buttonFontSize,
                               .color = style.colors.title,
                               .horizontal = engine::HorizontalAlignment::Left});
  return {row, label};
}

SettingsMenu::Switch SwitchRow(const std::string& name, SceneObject& card, float top,
                               const Wording& text, const InterfaceStyle& style) {
  const auto& c = style.colors;
  const auto& s = style.sizes;
  const float height = s.settingsRowHeight;
  const auto [row, label] = Row(name, card, top, text, style);
  const float trackHeight = height * 0.5f;
  const float gap = s.margin / 2.0f;
  engine::RectTransform& labelRect = RectOf(label);
  const float rightPart = s.switchWidth + 2.0f * gap;
  labelRect.SetSizeDelta({-rightPart - gap, 0.0f});
  labelRect.SetAnchoredPosition({(gap - rightPart) / 2.0f, 0.0f});

  engine::Image& track =
      Picture("Track", row.sceneObject(),
              At(1.0f, 0.5f, {s.switchWidth, trackHeight}, {-gap - s.switchWidth / 2.0f, 0.0f}),
              c.switchOff);
  track.cornerRadius = trackHeight / 2.0f;
  const float knobSize = trackHeight - 16.0f;
  engine::Image& knob =
      Picture("Knob", track.sceneObject(), At(0.5f, 0.5f, {knobSize, knobSize}), c.card);
  knob.cornerRadius = knobSize / 2.0f;
  CastShadow(knob, style);
  knob.shadowOffset = {0.0f, -4.0f};
  knob.shadowSoftness = 8.0f;
  return {row, track, knob.sceneObject().GetComponent<engine::RectTransform>()};
}

// The language's row: its title at the left, and at the right a pill with the language spoken,
// named in itself. Its text is the label languageName, so a change of language renames it.
SettingsMenu::LanguageRow LanguageRow(SceneObject& card, float top, const InterfaceStyle& style) {
  const auto& c = style.colors;
  const auto& s = style.sizes;
  const auto [row, label] = Row("Language", card, top, style.labels.languageTitle, style);
  const float gap = s.margin / 2.0f;
  // The pill takes the wider part: a language's own name is longer than the word for language.
  constexpr float kSplit = 0.48f;
  engine::RectTransform& labelRect = RectOf(label);
  labelRect.SetAnchors({0.0f, 0.0f}, {kSplit, 1.0f});
  labelRect.SetSizeDelta({-2.0f * gap, 0.0f});
  labelRect.SetAnchoredPosition({0.0f, 0.0f});
  const float pillHeight = s.settingsRowHeight * 0.62f;
  engine::Image& pill = Picture("Pill", row.sceneObject(), Fill(), c.secondaryButton);
  pill.cornerRadius = pillHeight / 2.0f;
  engine::RectTransform& pillRect = RectOf(pill);
  pillRect.SetAnchors({kSplit, 0.5f}, {1.0f, 0.5f});
  pillRect.SetSizeDelta({-gap, pillHeight});
  pillRect.SetAnchoredPosition({-gap / 2.0f, 0.0f});
  engine::Text& name =
      Label("Name", pill.sceneObject(), {.stretchX = true, .stretchY = true, .inset = gap},
            style.labels.languageName, Look(s.buttonFontSize, c.buttonText));
  return {row, name};
}

void BuildSettings(SettingsMenu& menu, SceneObject& root, const InterfaceStyle& style) {
  const auto& c = style.colors;
  const auto& s = style.sizes;
  const FrostedScreen screen = RealTimeScreen("Settings", root, style.screens.settings, style);
  menu.settingsPanel = screen.panel;
  menu.settingsBackground = screen.background;

  const float gap = s.margin / 2.0f;
  const float title = 150.0f;
  const float sizeLabel = 110.0f;
  // As tall as a button, so the choices keep a finger's size when the card is scaled to fit a
  // phone turned on its side.
  const float choiceHeight = s.buttonHeight;
  const float row = s.settingsRowHeight + gap;
  const float head = s.margin + title + gap;
  const float switches = 3.0f * row;  // sound, vibration, language
  const float sizes = sizeLabel + choiceHeight + s.margin + s.buttonHeight;  // and the reset
  const float cardHeight = head + switches + sizes + s.margin;
  // On a screen wider than tall, the switches stand in a column at the left and the text sizes
  // and the reset at the right, so the card stays short enough for a phone on its side.
  const float column = s.screenFitWidth - 2.0f * s.margin;
  const engine::Vector2 wideCard{2.0f * column + s.margin,
                                 head + std::max(switches, sizes + gap) + s.margin};
  screen.FitCard(cardHeight, style);
  screen.FitWide({wideCard.x + 2.0f * s.margin, wideCard.y + s.margin});
  Box cardBox = Band(0.5f, cardHeight, s.margin);
  engine::Image& card = Card("Card", screen.object(), cardBox, c.card, style);
  PlaceByShape(card.sceneObject(), cardBox, At(0.5f, 0.5f, wideCard));
  SceneObject& k = card.sceneObject();
  // A band `top` below the card's top: across it when upright, and on a wide screen in its column
  // (0 the left, 1 the right), `wideTop` below the top.
  const auto place = [&](SceneObject& element, float top, float height, float inset, int side,
                         float wideTop) {
    const float x =
        (s.margin / 2.0f + column / 2.0f + static_cast<float>(side) * column) / wideCard.x;
    PlaceByShape(element, FromTop(top, height, inset),
                 At(x, 1.0f, {column - 2.0f * inset, height}, {0.0f, -wideTop - height / 2.0f}));
  };

  const float close = s.buttonHeight;
  menu.closeButton = CornerGear("Close", k, style, style.glyphs.close, close, gap);
  Label("Title", k, FromTop(s.margin, title, close + gap), style.labels.settings,
        Look(s.titleFontSize, c.title));

  float top = head;
  menu.sound = SwitchRow("Sound", k, top, style.labels.sound, style);
  place(menu.sound.button->sceneObject(), top, s.settingsRowHeight, s.margin / 2.0f, 0, top);
  top += row;
  menu.vibration = SwitchRow("Vibration", k, top, style.labels.vibration, style);
  place(menu.vibration.button->sceneObject(), top, s.settingsRowHeight, s.margin / 2.0f, 0, top);
  top += row;
  menu.knobTravel = (s.switchWidth - s.settingsRowHeight * 0.5f) / 2.0f;
  menu.language = LanguageRow(k, top, style);
  place(menu.language.button->sceneObject(), top, s.settingsRowHeight, s.margin / 2.0f, 0, top);
  top += row;

  float wideTop = head;
  engine::Text& sizeTitle =
      Label("TextSize", k, FromTop(top, sizeLabel, s.margin), style.labels.textSize,
            {.size = s.buttonFontSize,
             .color = c.title,
             .horizontal = engine::HorizontalAlignment::Left});
  place(sizeTitle.sceneObject(), top, sizeLabel, s.margin, 1, wideTop);
  top += sizeLabel;
  wideTop += sizeLabel;
  SceneObject& choices = Group("TextSizes", k, FromTop(top, choiceHeight, s.margin - gap / 2.0f));
  place(choices, top, choiceHeight, s.margin - gap / 2.0f, 1, wideTop);
  choices.AddComponent<engine::TextSizeGroup>();
  const Wording* names[] = {&style.labels.textNormal, &style.labels.textLarge,
                            &style.labels.textLarger};
  for (int i = 0; i < 3; ++i) {
    engine::Button& b = TextButton(names[i]->text, choices, Fill(), c.switchOff, *names[i], style);
    Slice(RectOf(b), i, 3, gap);
    menu.textSizes[static_cast<std::size_t>(i)] = {
        b, b.sceneObject().GetComponentInChildren<engine::Text>(true)};
  }
  top += choiceHeight + s.margin;
  wideTop += choiceHeight + s.margin;
  menu.resetButton = TextButton("Reset", k, FromTop(top, s.buttonHeight, s.margin), c.danger,
                                style.labels.resetProgress, style);
  place(menu.resetButton->sceneObject(), top, s.buttonHeight, s.margin, 1, wideTop);
  // Drawn last, so the rows below it leave its shadow whole.
  if (engine::Button* closing = menu.closeButton.get()) {
    closing->transform().SetSiblingIndex(k.transform().childCount() - 1);
  }

  menu.textScales = {1.0f, s.largeTextScale, s.largerTextScale};
  menu.switchOnColor = c.switchOn;
  menu.switchOffColor = c.switchOff;
  menu.chosenTextColor = c.buttonText;
  menu.otherTextColor = c.title;

  // The question, over the settings.
  const Question ask = AskFirst("ResetQuestion", root, style.labels.resetQuestion,
                                style.labels.reset, c.danger, style);
  menu.confirmPanel = ask.panel;
  menu.confirmBackground = ask.background;
  menu.cancelResetButton = ask.cancel;
  menu.confirmResetButton = ask.confirm;
}

void BuildPause(PauseMenu& pause, SceneObject& root, const InterfaceStyle& style) {
  const auto& c = style.colors;
  const auto& s = style.sizes;
  const FrostedScreen screen = RealTimeScreen("Pause", root, style.screens.pause, style);
  pause.pausePanel = screen.panel;
  pause.pauseBackground = screen.background;
  const float gap = s.margin * 0.75f;
  const float title = 150.0f;
  const float cardHeight = s.margin + title + 3.0f * s.buttonHeight + 3.0f * gap + s.margin;
  screen.FitCard(cardHeight, style);
  engine::Image& card =
      Card("Card", screen.object(), At(0.5f, 0.5f, {s.menuCardWidth, cardHeight}), c.card, style);
  SceneObject& k = card.sceneObject();
  Label("Title", k, FromTop(s.margin, title, s.margin), style.labels.paused,
        Look(s.titleFontSize, c.title));
  float top = s.margin + title + gap;
  auto button = [&](const char* name, engine::Color color, const engine::Sprite* glyph,
                    const Wording& text) -> engine::Button& {
    Box box = FromTop(top, s.buttonHeight, 0.0f);
    box.stretchX = false;
    box.size.x = s.buttonWidth;
    top += s.buttonHeight + gap;
    return IconTextButton(name, k, box, color, glyph, text, style);
  };
  pause.resumeButton = button("Resume", c.primaryButton, style.glyphs.play, style.labels.resume);
  pause.settingsButton =
      button("Settings", c.secondaryButton, style.glyphs.settings, style.labels.settings);
  pause.homeButton = button("Home", c.secondaryButton, style.glyphs.home, style.labels.home);
}

}  // namespace

void Settings(UIManager& ui, SceneObject& root, const InterfaceStyle& style) {
  const auto& s = style.sizes;
  auto& menu = root.AddComponent<SettingsMenu>();
  auto& pause = root.AddComponent<PauseMenu>();
  menu.canvas = ui.uiCanvas;
  menu.pauseMenu = pause;
  pause.settings = menu;
  if (UIPanel* mainMenu = ui.mainMenuPanel.get()) {
    menu.menuSettingsButton = CornerGear("Settings", mainMenu->sceneObject(), style,
                                         style.glyphs.settings, s.homeButtonSize, s.margin);
  }
  if (UIPanel* ingame = ui.ingamePanel.get()) {
    pause.ingameSettingsButton = CornerGear("Settings", ingame->sceneObject(), style,
                                            style.glyphs.settings, s.homeButtonSize, s.margin);
  }
  // In drawing order: the pause screen under the settings it opens, the question over both.
  BuildPause(pause, root, style);
  BuildSettings(menu, root, style);
}

Question AskFirst(const std::string& name, SceneObject& root, const Wording& question,
                  const Wording& confirmText, engine::Color confirmColor,
                  const InterfaceStyle& style) {
  const auto& c = style.colors;
  const auto& s = style.sizes;
  const float gap = s.margin / 2.0f;
  const float title = 150.0f;
  const FrostedScreen ask = RealTimeScreen(name, root, style.screens.settings, style);
  const float askHeight = s.margin + title + gap + s.buttonHeight + s.margin;
  ask.FitCard(askHeight, style);
  engine::Image& askCard =
      Card("Card", ask.object(), Band(0.5f, askHeight, 2.0f * s.margin), c.card, style);
  SceneObject& q = askCard.sceneObject();
  Label("Question", q, FromTop(s.margin, title, s.margin), question,
        Look(s.titleFontSize, c.title));
  SceneObject& answers =
      Group("Answers", q, FromTop(s.margin + title + gap, s.buttonHeight, s.margin - gap / 2.0f));
  answers.AddComponent<engine::TextSizeGroup>();  // both answers at one size
  engine::Button& cancel =
      TextButton("Cancel", answers, Fill(), c.secondaryButton, style.labels.cancel, style);
  Slice(RectOf(cancel), 0, 2, gap);
  engine::Button& confirm =
      TextButton("Confirm", answers, Fill(), confirmColor, confirmText, style);
  Slice(RectOf(confirm), 1, 2, gap);
  return {ask.panel, ask.background, cancel, confirm};
}

}  // namespace interface_screens
